/*
 * Checks two steps of serving a plot request. Covers tells from a coverage, a diagram and an item
 * whether a family draws that item, and ServePlotRequest takes a request's code apart, has the
 * family's PlotLines built for the diagram and calls the method that fits the item. A recording
 * family takes the place of a real one: it traces no points and only writes down which method was
 * called and with what value.
 */
#include "engine/properties/framework/plot_server.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using enum PropertyDiagram;
using enum PlotItem;

constexpr PlotCoverage kWithDome = {};
// With ThDiagram set, a T-h diagram takes a SecondFamilyLine, yet SecondFamilyValues stay refused.
constexpr PlotCoverage kWithTh = {.ThDiagram = true};
constexpr PlotCoverage kWithoutDome = {.LastOnHs = FirstFamilyLine, .QualityLines = false};

// Which items each kind of family is asked for: what the dialog may request of it.
TEST(PlotCoverageTest, SaysWhichItemsAFamilyDraws) {
  const struct {
    // Held by reference so that the failure message can tell the coverages apart by address; a
    // copy would never equal &kWithoutDome.
    const PlotCoverage& Coverage;
    PropertyDiagram Diagram;
    PlotItem Item;
    bool Drawn;
  } kCases[] = {
      {kWithDome, Ts, SecondFamilyLine, true},
      {kWithDome, Th, FirstFamilyValues, false},
      {kWithDome, hs, QualityLine, true},
      {kWithDome, hs, SecondFamilyValues, false},
      {kWithTh, Th, SecondFamilyLine, true},
      {kWithTh, Th, SecondFamilyValues, false},
      {kWithoutDome, Pv, QualityLine, false},
      {kWithoutDome, Pv, SaturatedLiquid, true},
      {kWithoutDome, hs, FirstFamilyLine, true},
      {kWithoutDome, hs, QualityLine, false},
      {kWithDome, Psychrometric, FirstFamilyValues, false},
      {kWithDome, Ph, static_cast<PlotItem>(7), false},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(Covers(test.Coverage, test.Diagram, test.Item), test.Drawn)
        << PlotCode(test.Diagram, test.Item) << (&test.Coverage == &kWithoutDome ? " without a dome" : "");
  }
}

// Records what it is asked, with the line's value as the family would read it.
class RecordingLines final : public PlotLines {
 public:
  RecordingLines(PropertyDiagram diagram, PlotRequest& request, std::string& asked)
      : PlotLines(diagram, request), asked_(asked) {}

 private:
  // The string belongs to the test, which reads it after the request is served, so it must outlive
  // this object.
  std::string& asked_;
  // Ten times the value shows that a line's value passes through here before it is traced: 3 in
  // the request is recorded as 30.
  StateInput LineFromUser(PropertyKind kind, Real value) const override { return {kind, 10 * value}; }
  void OfferIsobars() override { asked_ = "isobars"; }
  void OfferIsotherms() override { asked_ = "isotherms"; }
  void OfferIsochores() override { asked_ = "isochores"; }
  void OfferIsentropes() override { asked_ = "isentropes"; }
  void TraceSaturatedLiquid() override { asked_ = "liquid"; }
  void TraceIsobar(StateInput p) override { asked_ = "isobar " + Value(p); }
  void TraceIsotherm(StateInput t) override { asked_ = "isotherm " + Value(t); }
  void TraceQualityLine(StateInput x) override { asked_ = "quality " + Value(x); }
  void TraceIsochore(StateInput v) override { asked_ = "isochore " + Value(v); }
  void TraceIsentrope(StateInput s) override { asked_ = "isentrope " + Value(s); }
  // Both parts are cast to int, so kind 2 with value 30 reads 2:30, without the decimals
  // std::to_string gives a floating-point value.
  static std::string Value(StateInput line) {
    return std::to_string(static_cast<int>(line.Kind)) + ":" + std::to_string(static_cast<int>(line.Value));
  }
};

// The first family is isobars, or isotherms where the pressure is an axis; the second is isochores on a T-s
// diagram and isentropes elsewhere. A line is the last of the request's values.
TEST(PlotServerTest, AsksTheFamilyForTheItemOfTheCode) {
  const struct {
    PropertyDiagram Diagram;
    PlotItem Item;
    const char* Asked;
  } kCases[] = {
      {Ts, FirstFamilyValues, "isobars"},      {Ph, FirstFamilyValues, "isotherms"},
      {Ts, SecondFamilyValues, "isochores"},   {Tv, SecondFamilyValues, "isentropes"},
      {hs, FirstFamilyLine, "isobar 2:30"},    {Pv, FirstFamilyLine, "isotherm 1:30"},
      {Ts, SecondFamilyLine, "isochore 6:30"}, {Ph, SecondFamilyLine, "isentrope 5:30"},
      {Ts, QualityLine, "quality 7:30"},       {Ts, SaturatedLiquid, "liquid"},
  };
  for (const auto& test : kCases) {
    PlotRequest request = {
        .Code = PlotCode(test.Diagram, test.Item), .LineCount = 3, .LineValues = {1, 2, 3}};
    // A leftover point: no override of RecordingLines touches Xs, so it vanishes only if serving
    // the request clears it.
    request.Xs = {1};
    std::string asked;
    ServePlotRequest(request, kWithTh, [&](PropertyDiagram diagram) {
      return std::make_unique<RecordingLines>(diagram, request, asked);
    });
    EXPECT_EQ(asked, test.Asked) << request.Code;
    EXPECT_TRUE(request.Xs.empty()) << "the points of the request before";
  }
}

}  // namespace
}  // namespace zor
