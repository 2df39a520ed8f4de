/*
 * Calls routines in outside libraries through three conventions, and turns their numbers, texts
 * and crashes into the engine's own values and errors. A LibraryRoutine holds the library, the
 * folder and the entry point; a call narrows the values to double, passes them as linked lists or
 * as arrays, and copies the results back. Its calls go through Run, which switches the current
 * folder and tells of a crash. The Function and ListProcedure conventions report an error by
 * changing the text, ArrayProcedure by a status. CallPropertyLibrary follows the array pattern
 * without a LibraryRoutine.
 */
#include "engine/solver/outside/conventions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/core/settings.h"
#include "engine/platform/guarded_call.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/refprop_bridge.h"
#include "engine/solver/outside/zor_library.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Shorter lists are padded to this many cells, so that a routine which touches a few cells beyond
// its count stays inside the array.
constexpr size_t kLeastArraySize = 20;

// What stands for the marks of "not set" and infinity, which double cannot hold.
constexpr double kHugeInput = 1E99;

double AsDouble(Real value) {
  const auto narrowed = static_cast<double>(value);
  // 1E400 overflows to infinity and is sent as 1E99, and -1E400 as -1E99. A NaN is replaced in the
  // same way.
  return std::isfinite(narrowed) ? narrowed : std::copysign(kHugeInput, narrowed);
}

std::vector<double> AsArray(std::span<const Real> values, double filler) {
  // Three values give 20 cells, 17 of them filler. The filler is not copied back, as the callers
  // take only their own count.
  std::vector<double> array(std::max(values.size(), kLeastArraySize), filler);
  std::transform(values.begin(), values.end(), array.begin(), AsDouble);
  return array;
}

// A routine may be called at every evaluation, and the folder is nearly always listed by then.
void JoinSearchPath(const fs::path& folder) {
  const std::vector<fs::path>& listed = g_folders.SearchFolders;
  if (std::find(listed.begin(), listed.end(), folder) == listed.end()) AddSearchDirectory(folder);
}

class ValueList {
 public:
  // The cells are allocated at full size before any link is set, so their addresses hold. A copied
  // list would still link into the cells of the first, so a list has to be used in place.
  explicit ValueList(std::span<const Real> values) : cells_(values.size()) {
    for (size_t at = 0; at < values.size(); ++at) {
      cells_[at] = {AsDouble(values[at]), at + 1 < values.size() ? &cells_[at + 1] : nullptr};
    }
  }
  ZorValue* First() { return cells_.empty() ? nullptr : cells_.data(); }
  void CopyTo(std::span<Real> values) const {
    // Reads the cells in storage order, whatever the routine did to the links. The target needs
    // room for as many values as the list has.
    std::transform(cells_.begin(), cells_.end(), values.begin(),
                   [](const ZorValue& cell) { return cell.value; });
  }

 private:
  std::vector<ZorValue> cells_;
};

class TextBuffer {
 public:
  // One byte is left for the closing zero, which bytes_ already holds. sent_ is only a view, so
  // the caller's text must outlive the buffer.
  explicit TextBuffer(std::string_view text) : sent_(text.substr(0, ZOR_TEXT_SIZE - 1)) {
    sent_.copy(bytes_, sent_.size());
  }
  char* Bytes() { return bytes_; }
  int32_t Length() const { return static_cast<int32_t>(sent_.size()); }

  // What the routine wrote in place of the text that it was sent.
  std::string Message() const {
    // strnlen stays within the buffer even if the routine left no closing zero.
    const std::string_view text(bytes_, strnlen(bytes_, ZOR_TEXT_SIZE));
    // A text that comes back unchanged, or emptied, counts as no message.
    return std::string(text == sent_ ? "" : text);
  }

 private:
  std::string_view sent_;
  char bytes_[ZOR_TEXT_SIZE] = {};
};

void ReportStatus(int status, const std::string& message, std::string_view name) {
  // A status of 0 means success, even if the text was changed.
  if (status == 0) return;
  if (message.empty()) return void(Fail(Msg::ExternalRoutineError, status, name));
  FailWithText(message);
}

class LibraryRoutine {
 public:
  LibraryRoutine(std::shared_ptr<SharedLibrary> library, fs::path folder, std::string name,
                 Convention convention)
      : library_(std::move(library)),
        folder_(std::move(folder)),
        name_(std::move(name)),
        convention_(convention),
        entry_(library_->FindSymbol(name_)) {}

  bool operator()(std::string_view text, std::span<const Real> inputs, std::span<Real> outputs) const {
    TextBuffer buffer(text);
    if (convention_ == Convention::ArrayProcedure) return CallWithArrays(buffer, inputs, outputs);
    return CallWithLists(buffer, inputs, outputs);
  }

  std::optional<std::string> Example() const {
    TextBuffer buffer("");
    const bool returned = Run([&] {
      switch (convention_) {
        case Convention::Function:
          reinterpret_cast<ZorFunction*>(entry_)(buffer.Bytes(), ZOR_MODE_EXAMPLE, nullptr);
          break;
        case Convention::ListProcedure:
          reinterpret_cast<ZorProcedure*>(entry_)(buffer.Bytes(), ZOR_MODE_EXAMPLE, nullptr, nullptr);
          break;
        case Convention::ArrayProcedure: {
          std::vector<double> inputs(kLeastArraySize, 0);
          std::vector<double> outputs(kLeastArraySize, 0);
          // This convention has no argument for the mode, which goes in through the status. The
          // arrays have their cells although both counts are 0, for a routine that touches them
          // all the same.
          int32_t status = ZOR_MODE_EXAMPLE;
          int32_t input_count = 0;
          int32_t output_count = 0;
          reinterpret_cast<ZorArrayProcedure*>(entry_)(buffer.Bytes(), buffer.Length(), &status, &input_count,
                                                       inputs.data(), &output_count, outputs.data());
          break;
        }
      }
    });
    if (!returned) {
      ReportCrash();
      return std::nullopt;
    }
    return buffer.Message();
  }

 private:
  bool CallWithLists(TextBuffer& buffer, std::span<const Real> inputs, std::span<Real> outputs) const {
    ValueList input_list(inputs);
    ValueList output_list(outputs);
    const bool returned = Run([&] {
      if (convention_ == Convention::Function) {
        // Needs at least one output. The result is the return value, so a crash leaves the old
        // number in place.
        outputs[0] =
            reinterpret_cast<ZorFunction*>(entry_)(buffer.Bytes(), ZOR_MODE_EVALUATE, input_list.First());
      } else {
        reinterpret_cast<ZorProcedure*>(entry_)(buffer.Bytes(), ZOR_MODE_EVALUATE, input_list.First(),
                                                output_list.First());
        output_list.CopyTo(outputs);
      }
    });
    if (!returned) {
      ReportCrash();
    } else if (!buffer.Message().empty()) {
      FailWithText(buffer.Message());
    }
    // True even after a message: that failure is in the error state, and false is kept for a
    // crash.
    return returned;
  }

  bool CallWithArrays(TextBuffer& buffer, std::span<const Real> inputs, std::span<Real> outputs) const {
    std::vector<double> input_array = AsArray(inputs, 0);
    std::vector<double> output_array = AsArray(outputs, kFailedValue);
    auto input_count = static_cast<int32_t>(inputs.size());
    auto output_count = static_cast<int32_t>(outputs.size());
    int32_t status = 0;
    const bool returned = Run([&] {
      reinterpret_cast<ZorArrayProcedure*>(entry_)(buffer.Bytes(), buffer.Length(), &status, &input_count,
                                                   input_array.data(), &output_count, output_array.data());
    });
    if (!returned) {
      StopAfterCrash();
      return false;
    }
    // The counts went out by address and may have been changed, so the caller's own size decides
    // how much is copied.
    std::copy_n(output_array.begin(), outputs.size(), outputs.begin());
    ReportStatus(status, buffer.Message(), ToUpper(name_));
    return true;
  }

  // False when the routine crashed. The folder that the call leaves is searched for files from now on, as
  // those that a document names may lie there.
  bool Run(const std::function<void()>& call) const {
    std::error_code ignored;
    const fs::path previous_folder = fs::current_path(ignored);
    JoinSearchPath(previous_folder);
    // The current folder belongs to the whole process, so it is put back after a crash as well.
    // Errors are ignored: if the folder cannot be entered, the call is made all the same.
    fs::current_path(folder_, ignored);
    const bool returned = CallGuarded(call);
    fs::current_path(previous_folder, ignored);
    return returned;
  }

  // A table run or an optimisation that goes on after errors takes a crash quietly.
  static bool CrashIsQuiet() { return (g_run.MinMaxMode || g_run.TableRunNumber > 0) && !g_run.StopOnError; }

  std::string CrashText() const { return MessageText(Msg::ExternalAccessFailed, ToUpper(name_)); }

  void ReportCrash() const {
    // Nothing is recorded in a quiet run, where the failed return of the call is the only sign.
    if (CrashIsQuiet()) return;
    std::string text = CrashText();
    if (convention_ == Convention::Function) text += "  ";
    if (convention_ != Convention::ArrayProcedure) text += MessageText(Msg::ExternalInterfaceChanged);
    FailWithText(text);
  }

  // The crash of an array routine in a calculation is told at once, and ends it as a user's stop does.
  void StopAfterCrash() const {
    if (CrashIsQuiet()) return;
    ShowMessageBox(CrashText());
    Fail(Msg::Cancelled);
  }

  // entry_ must stay declared after library_ and name_, from which it is initialised, and it is
  // valid only while the library stays loaded.
  std::shared_ptr<SharedLibrary> library_;
  fs::path folder_;
  std::string name_;
  Convention convention_;
  void* entry_;
};

}  // namespace

OutsideCall BindRoutine(std::shared_ptr<SharedLibrary> library, const fs::path& folder,
                        const std::string& name, Convention convention) {
  // Has to come before the move in the next statement, which empties the pointer.
  if (!library->FindSymbol(name)) return {};
  return LibraryRoutine(std::move(library), folder, name, convention);
}

OutsideExample BindExample(std::shared_ptr<SharedLibrary> library, const fs::path& folder,
                           const std::string& name, Convention convention) {
  // The lambda owns its own routine, and with it a share in the library, independent of what
  // BindRoutine returned.
  return
      [routine = LibraryRoutine(std::move(library), folder, name, convention)] { return routine.Example(); };
}

void CallPropertyLibrary(std::string_view text, std::span<const Real> inputs, std::span<Real> outputs) {
  const std::vector<double> input_array = AsArray(inputs, 0);
  std::vector<double> output_array = AsArray(outputs, kFailedValue);
  // The text goes in and a message may come out through the same string, so afterwards it is
  // compared with what was sent.
  std::string message(text);
  // The bridge is shown only the real counts, without the padding.
  const int status = CallRefprop(message, 0, std::span(input_array).first(inputs.size()),
                                 std::span(output_array).first(outputs.size()));
  std::copy_n(output_array.begin(), outputs.size(), outputs.begin());
  ReportStatus(status, message == text ? "" : message, kRefpropProcedureName);
}

}  // namespace zor
