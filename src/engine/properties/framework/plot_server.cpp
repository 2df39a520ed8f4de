/*
 * Decides whether a family draws an item of a diagram, and sends an accepted item to the one
 * virtual method that draws it. Covers has to pass first, because the constructor of PlotLines
 * dereferences the axes that it checks here.
 */
#include "engine/properties/framework/plot_server.h"

namespace zor {

bool Covers(const PlotCoverage& coverage, PropertyDiagram diagram, PlotItem item) {
  // A code's units run to 9 but the items only to 6: code 47 gives item 7 and is refused.
  if (!AxesOf(diagram) || item < PlotItem::FirstFamilyValues || item > PlotItem::SecondFamilyLine)
    return false;
  if (!coverage.QualityLines && item == PlotItem::QualityLine) return false;
  if (diagram == PropertyDiagram::Th) return coverage.ThDiagram && item != PlotItem::SecondFamilyValues;
  // Compares item numbers: the default, 4, admits 0 to 4 and refuses the second family's 5 and 6.
  if (diagram == PropertyDiagram::hs) return item <= coverage.LastOnHs;
  return true;
}

void PlotLines::Serve(PlotItem item) {
  const bool ts = diagram_ == PropertyDiagram::Ts;
  switch (item) {
    case PlotItem::FirstFamilyValues:
      return HasPressureAxis() ? OfferIsotherms() : OfferIsobars();
    case PlotItem::SaturatedLiquid:
      return TraceSaturatedLiquid();
    case PlotItem::SaturatedVapor:
      return TraceSaturatedVapor();
    case PlotItem::FirstFamilyLine:
      return HasPressureAxis() ? TraceIsotherm(Line(PropertyKind::Temperature))
                               : TraceIsobar(Line(PropertyKind::Pressure));
    case PlotItem::QualityLine:
      return TraceQualityLine(Line(PropertyKind::Quality));
    case PlotItem::SecondFamilyValues:
      return ts ? OfferIsochores() : OfferIsentropes();
    case PlotItem::SecondFamilyLine:
      return ts ? TraceIsochore(Line(PropertyKind::Volume)) : TraceIsentrope(Line(PropertyKind::Entropy));
  }
}

}  // namespace zor
