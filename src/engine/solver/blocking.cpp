#include "engine/solver/blocking.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/solver/block_partition.h"
#include "engine/solver/equation_structure.h"

namespace zor {
namespace {

// A row for each equation that is still to be solved, a column for each unknown.
struct Incidence {
  std::vector<EquationRec*> Equations;
  std::span<const int> Variables;
  SparsePattern Pattern;
};

Incidence BuildRows(ModuleRec& module) {
  Incidence incidence{.Variables = Unknowns(module)};
  DependencyFinder dependencies(module);
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchEquationsAhead<4>(module.Equations, place);
    const auto& equation = module.Equations[place];
    if (equation->SolvedDirectly) continue;
    for (int number : dependencies.VariablesOf(*equation)) {
      VariableRec& variable = module.Variables[number];
      // A known variable keeps the lowest block of the equations that use it, as they were numbered last;
      // an unknown's is numbered afresh when the blocks are gathered.
      variable.BlockIndex =
          variable.BlockIndex == 0 ? equation->Block : std::min(variable.BlockIndex, equation->Block);
      if (variable.IsUnknown() && variable.AppearanceIndex >= 0)
        incidence.Pattern.Columns.push_back(variable.State - 1);
    }
    incidence.Pattern.EndRow();
    incidence.Equations.push_back(equation.get());
  }
  return incidence;
}

// The records that GatherBlocks numbers at `position`, asked for before it comes to them: the blocks' order
// is not the order made.
void PrefetchPlace(const ModuleRec& module, const Incidence& incidence, const BlockPartition& partition,
                   int position) {
  if (position >= std::ssize(partition.Rows)) return;
  module.Variables.Prefetch(incidence.Variables[partition.Columns[position]]);
  if (const int row = partition.Rows[position]; row != BlockPartition::kNoRow)
    PrefetchRecord(incidence.Equations[row]);
}

// Room for the block that holds the positions `first` .. `end` - 1, made at once: a large block would grow
// its lists many times over.
void Reserve(EquationBlock& block, const Incidence& incidence, const BlockPartition& partition, int first,
             int end) {
  size_t most_entries = 0;
  for (int position = first; position < end; ++position) {
    if (const int row = partition.Rows[position]; row != BlockPartition::kNoRow)
      most_entries += incidence.Pattern.Row(row).size();
  }
  const auto size = static_cast<size_t>(end - first);
  block.Variables.reserve(size);
  block.Equations.reserve(size);
  block.Pattern.RowStarts.reserve(size + 1);
  block.Pattern.Columns.reserve(most_entries);
}

// Entries in the columns of earlier blocks are dropped: those variables are known by the time a block is
// solved.
std::vector<EquationBlock> GatherBlocks(ModuleRec& module, const Incidence& incidence,
                                        const BlockPartition& partition) {
  std::vector<int> position_of(partition.Columns.size());
  for (int position = 0; position < std::ssize(position_of); ++position) {
    position_of[partition.Columns[position]] = position;
  }

  std::vector<EquationBlock> blocks(partition.BlockEnds.size() - 1);
  std::vector<char> is_numbered(position_of.size());
  for (int number = 1; number <= std::ssize(blocks); ++number) {
    EquationBlock& block = blocks[number - 1];
    const int first = partition.BlockEnds[number - 1];
    Reserve(block, incidence, partition, first, partition.BlockEnds[number]);
    for (int position = first; position < partition.BlockEnds[number]; ++position) {
      PrefetchPlace(module, incidence, partition, position + static_cast<int>(kRecordsAhead));
      const int row = partition.Rows[position];
      const bool has_row = row != BlockPartition::kNoRow;
      block.Variables.push_back(incidence.Variables[partition.Columns[position]]);
      block.Equations.push_back(has_row ? incidence.Equations[row] : nullptr);
      for (int column : has_row ? incidence.Pattern.Row(row) : std::span<const int>()) {
        incidence.Equations[row]->Block = number;
        if (!std::exchange(is_numbered[column], true))
          module.Variables[incidence.Variables[column]].BlockIndex = number;
        if (position_of[column] >= first) block.Pattern.Columns.push_back(position_of[column] - first);
      }
      block.Pattern.EndRow();
    }
  }
  return blocks;
}

}  // namespace

bool BlockEquations(ModuleRec& module) {
  module.Structure.reset();
  module.BlockCount = 0;
  for (VariableRec& variable : module.Variables) {
    const bool solved_on_its_own = variable.IsKnown() && variable.BlockIndex < 0;
    if (!solved_on_its_own) variable.BlockIndex = 0;
  }

  try {
    const Incidence incidence = BuildRows(module);
    if (std::max(incidence.Variables.size(), incidence.Equations.size()) > kVariableCapacity) {
      Fail(Msg::TooManyEquations);
      ShowPendingError();
      return false;
    }
    const BlockPartition partition =
        PartitionIntoBlocks(incidence.Pattern, static_cast<int>(incidence.Variables.size()));

    auto structure = std::make_shared<EquationStructure>();
    structure->Blocks = GatherBlocks(module, incidence, partition);
    if (!module.IsMain()) structure->CommonVariables = ReachOfModule(module).CommonVariables;
    module.Structure = std::move(structure);
  } catch (const std::bad_alloc&) {
    // What was taken has gone with the stack; the set stays without blocks.
    return Fail(Msg::NotEnoughMemoryForProcess);
  }
  module.BlockCount = static_cast<int>(module.Structure->Blocks.size());
  CheckUserInterrupt();
  return !Failed();
}

bool BlockAllEquations(bool keep_main_blocks) {
  g_problem.CurrentModule = &MainModule();
  for (const auto& module : g_problem.ModuleList) {
    if (keep_main_blocks && module->IsMain() && module->Structure) {
      CheckUserInterrupt();
      if (Failed()) return false;
      continue;
    }
    module->Structure.reset();
    const bool solved_alone = module->IsMain() || (module->Active && !module->ExpandedInline);
    if (solved_alone && !BlockEquations(*module)) return false;
  }
  return true;
}

}  // namespace zor
