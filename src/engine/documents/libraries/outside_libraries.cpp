#include "engine/documents/libraries/outside_libraries.h"

#include <algorithm>
#include <cstring>

#include "engine/analysis/curve_fit.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/equations/problem.h"
#include "engine/equations/variable.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/guarded_call.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/refprop_bridge.h"
#include "engine/solver/outside/conventions.h"
#include "engine/solver/outside/janaf.h"
#include "engine/solver/outside/zor_library.h"

namespace zor {
namespace {

constexpr std::string_view kMultiRoutineExtension = ".DLL";

struct RoutineForm {
  Convention Calls;
  std::string_view Extension;  // of a library with one such routine
  const char* NameList;        // the entry that lists them in a library of several
};

constexpr RoutineForm kForms[] = {
    {Convention::Function, ".DLF", "DLFNames"},
    {Convention::ListProcedure, ".DLP", "DLPNames"},
    {Convention::ArrayProcedure, ".FDL", "FDLNames"},
};

const RoutineForm* FormOf(const Path& file) {
  for (const RoutineForm& form : kForms) {
    if (HasExtension(file, form.Extension)) return &form;
  }
  return nullptr;
}

bool IsRegistered(std::string_view name, Convention convention) {
  name = name.substr(0, kMaxNameLength);
  return convention == Convention::Function ? FindOutsideFunction(name) : FindOutsideProcedure(name);
}

Path HelpFileOf(const Path& library) { return FindHelpFile(library, {".CHM", ".HTM", ".HLP"}); }

void NoteLoaded(const Path& file) {
  if (std::ranges::none_of(g_outside_libraries, [&](const LoadedOutsideLibrary& loaded) {
        return SameNameIgnoringCase(loaded.File, file);
      }))
    g_outside_libraries.push_back({.File = file, .HelpFile = HelpFileOf(file)});
}

// The procedures that the program answers itself cannot crash.
template <void (*procedure)(std::string_view, std::span<const Real>, std::span<Real>)>
bool BuiltIn(std::string_view text, std::span<const Real> inputs, std::span<Real> outputs) {
  procedure(text, inputs, outputs);
  return true;
}

std::function<std::optional<std::string>()> FixedExample(std::string example) {
  return [example = std::move(example)] { return example; };
}

bool RegisterRoutine(const std::shared_ptr<SharedLibrary>& library, const Path& file, const std::string& name,
                     Convention convention) {
  const bool is_function = convention == Convention::Function;
  OutsideCall call = BindRoutine(library, file.parent_path(), name, convention);
  if (!call) return Fail(is_function ? Msg::DidNotFindFunction : Msg::DidNotFindProcedure, name);
  (is_function ? g_outside_routines.Functions : g_outside_routines.Procedures)
      .Add({.Name = ToUpper(name.substr(0, kMaxNameLength)),
            .Path = file,
            .HelpFile = HelpFileOf(file),
            .Call = std::move(call),
            .Example = BindExample(library, file.parent_path(), name, convention)});
  NoteLoaded(file);
  return true;
}

std::vector<std::string> ListedNames(const SharedLibrary& library, const RoutineForm& form) {
  ZorNameList* list_names = library.FindFunction<ZorNameList>(form.NameList);
  char names[ZOR_NAME_LIST_SIZE] = {};
  if (!list_names || !CallGuarded([&] { list_names(names); })) return {};
  return Split({names, strnlen(names, sizeof names)}, ',');
}

// A name that the library lists but lacks does not cost it its other routines.
bool RegisterListedRoutines(const std::shared_ptr<SharedLibrary>& library, const Path& file) {
  bool all_found = true;
  for (const RoutineForm& form : kForms) {
    for (const std::string& name : ListedNames(*library, form)) {
      if (!name.empty() && !IsRegistered(name, form.Calls))
        all_found &= RegisterRoutine(library, file, name, form.Calls);
    }
  }
  return all_found;
}

}  // namespace

void RegisterBuiltInProcedures() {
  g_outside_routines = {};
  g_outside_libraries.clear();
  Numbered<OutsideRoutineRec>& procedures = g_outside_routines.Procedures;
  procedures.Add(
      {.Name = "JANAF", .Call = BuiltIn<CallJanaf>, .Example = FixedExample(std::string(kJanafTemplate))});
  procedures.Add({.Name = "CURVEFIT1D",
                  .Call = BuiltIn<CallCurveFit1D>,
                  .Example = FixedExample(MessageText(Msg::CurveFit1DUsage)),
                  .NoCache = true});
  procedures.Add({.Name = std::string(kRefpropProcedureName),
                  .Call = BuiltIn<CallPropertyLibrary>,
                  .Example = FixedExample("")});
}

bool IsOutsideLibraryLoaded(const Path& file) {
  for (const Numbered<OutsideRoutineRec>* list :
       {&g_outside_routines.Functions, &g_outside_routines.Procedures}) {
    for (const OutsideRoutineRec& routine : *list)
      if (SameNameIgnoringCase(routine.Path, file)) return true;
  }
  return false;
}

void UnloadOutsideLibrary(const Path& file) {
  const auto of_file = [&](const OutsideRoutineRec& routine) {
    return SameNameIgnoringCase(routine.Path, file);
  };
  g_outside_routines.Functions.RemoveIf(of_file);
  g_outside_routines.Procedures.RemoveIf(of_file);
  std::erase_if(g_outside_libraries,
                [&](const LoadedOutsideLibrary& loaded) { return SameNameIgnoringCase(loaded.File, file); });
  g_problem.EquationsCompiled = false;
}

bool IsOutsideLibrary(const Path& file) { return FormOf(file) || HasExtension(file, kMultiRoutineExtension); }

bool LoadOutsideLibrary(const Path& named_file) {
  const Path file = std::filesystem::absolute(FindFile(named_file).value_or(named_file));
  const RoutineForm* form = FormOf(file);
  const std::string name = ToUpper(TextFromPath(file.stem()));
  if (form && IsRegistered(name, form->Calls)) return true;

  const auto library = std::make_shared<SharedLibrary>(file);
  if (!library->IsLoaded()) {
    const IOError error = FileExists(file) ? IOError::InvalidFormat : IOError::NotFound;
    return Fail(Msg::UnexpectedReadError, static_cast<int>(error), TextFromPath(file.filename()));
  }
  AddSearchDirectory(file.parent_path());
  return form ? RegisterRoutine(library, file, name, form->Calls) : RegisterListedRoutines(library, file);
}

Path FindHelpFile(Path library, std::initializer_list<std::string_view> extensions) {
  for (const std::string_view extension : extensions) {
    if (const std::optional<Path> help = FindFile(library.replace_extension(extension))) return *help;
  }
  return {};
}

}  // namespace zor
