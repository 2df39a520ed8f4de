/*
 * Stores what the user has set for the variables of modules and the locals of functions and
 * procedures, and reads it back. Writing first gathers what is worth keeping, as the count stands
 * ahead of the entries. Reading only returns the entries; AdoptModules later joins the modules to
 * the problem. Bytes without a known meaning go through g_kept_bytes, found by upper-case names,
 * so that they return to the file unchanged.
 */
#include "engine/documents/sections/routine_info.h"

#include <utility>

#include "engine/core/stored_settings.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/sections/variable_list.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kModuleHeadSize = 133;
// The name takes a length byte and its full capacity, whatever its actual length. The offsets
// below count from behind it.
constexpr size_t kHeadSizeAfterName = kModuleHeadSize - (kMaxNameLength + 1);
constexpr size_t kHeaderColonOffset = 2;  // behind the name
constexpr size_t kExpandedInlineOffset = 3;
constexpr size_t kLocalImageSize = 170;

// After a compile that failed or never ran, the text is the only witness of what is in use.
bool MayStandInText(std::string_view name) {
  return !g_problem.EquationsCompiled && ContainsNoCase(g_source.Text, name);
}

std::string NewHead() {
  constexpr size_t kValuesOffset = 44;
  constexpr int kValueCount = 6;  // the head ends inside the last
  ByteWriter head;
  head.Reserved(kValuesOffset);
  for (int value = 0; value < kValueCount; ++value) head.Extended(kNotSet);
  return head.Bytes();
}

// Starts from the head that the module came with, or a new one, and overwrites the two bytes that
// are understood. They therefore follow the module even if the kept head says otherwise.
std::string HeadOf(const ModuleRec& module) {
  const auto kept = g_kept_bytes.ModuleHeads.find(module.UpperName);
  std::string head = kept != g_kept_bytes.ModuleHeads.end() ? kept->second : NewHead();
  head[kHeaderColonOffset] = static_cast<char>(module.HeaderColon);
  head[kExpandedInlineOffset] = static_cast<char>(module.ExpandedInline);
  return head;
}

template <class Stream>
void TransferLocal(Stream& stream, Stored<Stream, LocalVariableRec>& local) {
  stream.ShortString(local.Name, kMaxNameLength);
  stream.ShortString(local.UpperName, kMaxNameLength);
  // Both names have to be transferred before this line, since on reading they are not known
  // earlier. The three KeepReserved calls below share this entry.
  ReservedBytes& reserved = g_kept_bytes.Locals[{ToUpper(local.UpperName), ToUpper(local.Name)}];
  stream.Extended(local.Value);
  KeepReserved(stream, reserved, 2 * kExtendedSize);
  stream.ShortString(local.Units, kMaxUnitsLength);
  Transfer(stream, local.Format);
  stream.Int16(local.ShowInSolution);
  stream.Int32(local.SlotNumber);
  stream.Reserved(4);
  stream.Int32(local.RoutineNumber);
  KeepReserved(stream, reserved, 4);
  stream.Byte(local.IsString);
  stream.Byte(local.UnitsAuto);
  stream.Byte(local.InfoSet);
  stream.Reserved(1);
  KeepReserved(stream, reserved, 18);
  stream.Reserved(4);
}

std::vector<LocalVariableRec> LocalsToStore() {
  std::vector<LocalVariableRec> locals;
  const auto add = [&](LocalVariableRec local, const std::string& routine) {
    // Units that were set automatically are not the user's and are dropped. A local with nothing
    // else set is then skipped by the next line, while one with InfoSet is stored with blank
    // units.
    if (std::exchange(local.UnitsAuto, false)) local.Units.clear();
    if (local.Units.empty() && !local.InfoSet) return;
    // Changes a copy, as the parameter is taken by value; the problem keeps its own name and
    // value.
    local.UpperName = routine;
    local.Value = kNotDefined;
    local.InfoSet = true;
    locals.push_back(std::move(local));
  };
  for (const RoutineRec& routine : g_problem.Routines) {
    if (routine.FromLibrary || (routine.BodyStart < 0 && !MayStandInText(routine.Name))) continue;
    for (const LocalVariableRec& local : routine.Locals) add(local, routine.Name);
  }
  // Information still waiting for its routine is written back as long as the text may contain that
  // routine, so saving before a successful compile does not lose it.
  for (const LocalVariableRec& local : g_problem.PendingLocalInfo) {
    if (MayStandInText(local.UpperName)) add(local, local.UpperName);
  }
  return locals;
}

}  // namespace

void WriteModulesSection(WriteContext& context) {
  std::vector<const ModuleRec*> modules;
  for (const auto& module : g_problem.ModuleList) {
    if (module->IsMain() || module->FromLibrary) continue;
    if (module->InUse || MayStandInText(module->Name)) modules.push_back(module.get());
  }
  context.File.Int16(modules.size());
  for (const ModuleRec* module : modules) {
    context.File.ShortString(module->Name, kMaxNameLength);
    // The size is given because NewHead makes a few bytes more than the head has.
    context.File.Raw(HeadOf(*module), kHeadSizeAfterName);
    WriteVariables(context.File, *module);
  }
}

std::vector<StoredModule> ReadModulesSection(ReadContext& context) {
  ByteReader& file = context.File;
  std::vector<StoredModule> modules;
  const int count = file.ReadInt16();
  if (!file.CanHold(count, kModuleHeadSize)) return modules;
  while (std::ssize(modules) < count) {
    StoredModule module;
    file.ShortString(module.Name, kMaxNameLength);
    file.Raw(module.Head, kHeadSizeAfterName);
    module.Variables = ReadVariables(context);
    // A module that was cut short is dropped, and the complete ones before it are returned. Each
    // returned head thus has the full length that AdoptModules indexes into.
    if (!file.Ok()) break;
    modules.push_back(std::move(module));
  }
  return modules;
}

void AdoptModules(std::vector<StoredModule> modules) {
  for (StoredModule& stored : modules) {
    ModuleRec* existing = FindModule(stored.Name);
    ModuleRec& module = existing ? *existing : FindOrAddModule(stored.Name);
    // A module that the problem already has keeps its own two settings; only a new one takes them
    // from the head.
    if (!existing) {
      module.HeaderColon = stored.Head[kHeaderColonOffset] != 0;
      module.ExpandedInline = stored.Head[kExpandedInlineOffset] != 0;
    }
    // The head is moved away here, so its bytes must be looked at before.
    g_kept_bytes.ModuleHeads[module.UpperName] = std::move(stored.Head);
    AdoptVariables(module, std::move(stored.Variables));
  }
}

void WriteFunctionLocalsSection(WriteContext& context) {
  const std::vector<LocalVariableRec> locals = LocalsToStore();
  context.File.Int32(locals.size());
  for (const LocalVariableRec& local : locals) {
    ByteWriter image;
    TransferLocal(image, local);
    context.File.Raw(image.Bytes());
  }
}

std::vector<LocalVariableRec> ReadFunctionLocalsSection(ReadContext& context) {
  const int count = context.File.ReadInt32();
  if (!context.File.CanHold(count, kLocalImageSize)) return {};
  std::vector<LocalVariableRec> locals(count);
  for (LocalVariableRec& local : locals) {
    // Each local is read from its own 170 bytes, so the next one starts at the right place
    // whatever TransferLocal consumes.
    ByteReader image(context.File.ReadRaw(kLocalImageSize));
    TransferLocal(image, local);
    local.Name = NameInPresentConvention(context, std::move(local.Name));
    // Only names with a $ may have the string format; others fall back to Auto.
    if (local.Format.Style == NumberStyle::String && !Contains(local.Name, '$'))
      local.Format.Style = NumberStyle::Auto;
  }
  return locals;
}

}  // namespace zor
