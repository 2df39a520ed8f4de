#pragma once

#include <filesystem>
#include <functional>

// What the driver needs of the parts of the program that are built on it. Each part fills in its own entries
// at start-up.

namespace zor {

struct ModuleRec;

// $INCLUDE refuses a kind of file that has no loader. A loader leaves its error pending, or Msg::Cancelled
// when it has shown it.
struct IncludeLoaders {
  using Loader = std::function<void(const std::filesystem::path&)>;

  Loader Library;       // .LIB, .DLF, .DLP, .FDL and .DLL
  Loader VariableInfo;  // .VAR
  Loader Macro;         // .EMF
};

// The controls of a diagram that solves its problem over and over.
class AnimationLoop {
 public:
  virtual ~AnimationLoop() = default;
  virtual void ShowLoopCounter(int counter) = 0;
  virtual bool IsLooping() = 0;
  virtual void StopLooping() = 0;
};

struct Attachments {
  IncludeLoaders Include;

  // Takes the place of the block solver in Min/Max mode, given the number of unknowns without an equation.
  // False when no search was started; one that fails leaves its error pending.
  std::function<bool(int degrees_of_freedom)> FindMinMax;

  // Opens the Debug window on a set that has more or fewer equations than unknowns. The sets are blocked.
  std::function<void(const ModuleRec&)> ShowDiagnosis;

  AnimationLoop* Animation = nullptr;

  // A distributable program hides the tables that its author has withheld.
  std::function<void()> HideWithheldTables;
  // Whether its author has withheld the equations of the running document.
  std::function<bool()> HidesEquations;
};
inline Attachments g_attachments;

}  // namespace zor
