#pragma once

// What the families of fluids share in tracing the lines of a property diagram.

#include <cmath>
#include <optional>

#include "engine/core/unit_system.h"
#include "engine/properties/framework/plot_codes.h"

namespace zor {

// The value `step` of `steps` along the way from `from` to `to`, in equal differences or equal ratios.
inline Real Linear(Real from, Real to, Real step, Real steps) { return from + (to - from) * step / steps; }
inline Real Geometric(Real from, Real to, Real step, Real steps) {
  return from * std::pow(to / from, step / steps);
}

struct DiagramAxes {
  PropertyKind X;
  PropertyKind Y;
};

// Nothing for the psychrometric chart, and for a number that is no diagram.
constexpr std::optional<DiagramAxes> AxesOf(PropertyDiagram diagram) {
  switch (diagram) {
    case PropertyDiagram::Ts:
      return DiagramAxes{PropertyKind::Entropy, PropertyKind::Temperature};
    case PropertyDiagram::Tv:
      return DiagramAxes{PropertyKind::Volume, PropertyKind::Temperature};
    case PropertyDiagram::Pv:
      return DiagramAxes{PropertyKind::Volume, PropertyKind::Pressure};
    case PropertyDiagram::Ph:
      return DiagramAxes{PropertyKind::Enthalpy, PropertyKind::Pressure};
    case PropertyDiagram::hs:
      return DiagramAxes{PropertyKind::Entropy, PropertyKind::Enthalpy};
    case PropertyDiagram::Th:
      return DiagramAxes{PropertyKind::Enthalpy, PropertyKind::Temperature};
    default:
      return {};
  }
}

}  // namespace zor
