#pragma once

#include <vector>

#include "engine/properties/framework/real_fluid_model.h"

namespace zor {

// The model behind a row of the substance table, or null where the row is not a real fluid. An alias (R717,
// R744, R290, R600) gives the model of its main fluid. Models live as long as the program.
const RealFluidModel* FindRealFluidModel(int substance_row);

// Each real fluid once, in the order of their rows.
std::vector<const RealFluidModel*> AllRealFluidModels();

}  // namespace zor
