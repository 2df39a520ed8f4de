#pragma once

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/properties/realfluids/real_fluids.h"
#include "tests/support/engine_test.h"

namespace zor {

inline const RealFluidModel& ModelNamed(std::string_view name) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    if (model->Constants().Name == name) return *model;
  }
  throw std::invalid_argument("no real fluid " + std::string(name));
}

// The rows below the heading of a file of figures in this folder, or in one beside it.
inline std::vector<std::vector<std::string>> ReadFigures(std::string_view name,
                                                         std::string_view folder = "realfluids") {
  std::ifstream file(SourceFolder() / "tests/engine/properties" / folder / name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(file, line);
  while (std::getline(file, line)) {
    std::istringstream cells(line);
    rows.emplace_back();
    for (std::string cell; std::getline(cells, cell, ',');) rows.back().push_back(cell);
  }
  return rows;
}

inline Real PressureSlope(const RealFluidModel& model, Real t, Real density) {
  const Real step = 1e-6L * density;
  return (model.Pressure(t, density + step) - model.Pressure(t, density - step)) / (2 * step);
}

// By Newton's method, so that these tests do not depend on the flashes.
inline Real DensityNear(Real density, const RealFluidModel& model, Real t, Real p) {
  for (int i = 0; i < 20; ++i) density -= (model.Pressure(t, density) - p) / PressureSlope(model, t, density);
  return density;
}

MATCHER_P2(IsWithin, tolerance, expected,
           "is within the given share of " + testing::PrintToString(expected)) {
  return std::abs(arg - expected) <= tolerance * std::abs(expected);
}

}  // namespace zor
