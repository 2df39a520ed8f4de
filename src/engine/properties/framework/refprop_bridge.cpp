/*
 * Answers a ZORREFP6 call by loading REFP32.DLL, translating the inputs into the library's
 * numbering and rearranging its result array into the caller's outputs. One RefpropCall object
 * serves one call: it settles the folder, loads the library, chooses the components, makes a
 * set-up call and then the calculation itself. Each step uses members filled by the earlier ones,
 * so their order is fixed. Only the REFPROP folder and the flag for the revision notice outlive
 * the call, in g_refprop.
 */
#include "engine/properties/framework/refprop_bridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/native_consent.h"
#include "engine/core/notify.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/shared_library.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/refprop_mixtures.h"

namespace zor {
namespace {

constexpr std::string_view kLibraryFile = "REFP32.DLL";
constexpr std::string_view kTemplate =
    "Call ZORREFP6('fluid1+fluid2+...' or 'mixture',Code,V1,V2 : T,P,rho,v,h,s,Q,Cv,Cp,w)  {Press Info to "
    "see other calling options.}";
constexpr std::string_view kRevisionNotice =
    "ZORREFP6 has been revised.  The new interface is ZOR_REFPROP and it is compatible with the latest "
    "version of REFPROP.  Contact Tavorin Software for the update.";
constexpr double kNoOutput = -999;
constexpr double kMolarMassMode = 19.01;

// The caller can also receive a mode that is not listed here, because CallLibrary passes on the
// library's own number. The value -1 has two uses: from the caller it asks for the template,
// towards the library it marks the set-up call.
enum Mode : int {
  kTemplateMode = -1,
  kSetUpMode = -1,
  kSuccess = 0,
  kWrongInputCount = 1,
  kBadFractions = 2,
  kWrongComponentCount = 3,
  kTooManyOutputs = 4,
  kUnknownFluid = 5,
  kCannotCall = 99,
};

using RefpropEntry = void(char* text, int32_t length, int32_t* mode, int32_t* input_count, double* inputs,
                          int32_t* output_count, double* outputs);
using WorkArray = std::array<double, 200>;

// How the library's results become the procedure's outputs.
enum class Layout { Flash, SaturationA, SaturationB, Leading };
enum class Group { First, Second };

// One row ties a caller's code to the library's. {25, 3.01, 2} means that code 25 takes two state
// values, P and h, is sent as 3.01 and returns the flash layout.
struct Calculation {
  int Code;
  double LibraryMode;
  int StateValues;
  Layout Outputs = Layout::Flash;
  Group Composition = Group::First;  // of the saturation layouts
  int LeadingOutputs = 0;            // 0 for one for each component
};

constexpr int kMolarMassCode = 0;
// Shares the library mode 2.01 with code 13, which takes density, so PrepareInputs sends the
// reciprocal of the volume.
constexpr int kTemperatureVolumeCode = 14;

// The digits of a two-digit code are 1 T, 2 P, 3 rho, 4 v, 5 h, 6 s and 7 Q.
constexpr Calculation kCalculations[] = {
    {12, 1.01, 2},
    {13, 2.01, 2},
    {kTemperatureVolumeCode, 2.01, 2},
    {17, 16.01, 2},
    {25, 3.01, 2},
    {26, 4.01, 2},
    {27, 17.01, 2},
    {kMolarMassCode, 18.01, 0, Layout::Leading, {}, 1},
    {1, 12.01, 1, Layout::SaturationA, Group::Second},
    {2, 13.01, 1, Layout::SaturationA, Group::First},
    {3, 14.01, 1, Layout::SaturationB, Group::Second},
    {4, 15.01, 1, Layout::SaturationB, Group::First},
    {80, 10.01, 2, Layout::Leading},
    {90, 9.01, 2, Layout::Leading, {}, 2},
    {100, 8.01, 0, Layout::Leading, {}, 3},
};

Path FindRefpropDirectory() {
  // A reference, so a folder found or chosen here is remembered for later calls. The first usual
  // folder holding the library wins, and the user is asked only if none does. A cancelled dialog
  // leaves it empty, and the next call searches and asks again.
  Path& directory = g_refprop.RefpropDirectory;
  for (const Path usual : {"/opt/REFPROP", "/usr/local/REFPROP7", "/usr/local/REFPROP"}) {
    if (directory.empty() && FileExists(usual / kLibraryFile)) directory = usual;
  }
  if (directory.empty())
    directory = TheHost().ChooseFolder({.Title = "Select REFPROP directory"}).value_or(Path());
  return directory;
}

// One call of the procedure. A step that fails leaves its mode and message here and returns false.
class RefpropCall {
 public:
  RefpropCall(std::span<const double> inputs, std::span<double> outputs)
      : inputs_(inputs), outputs_(outputs) {}

  void Run(std::string_view fluids);
  int ResultMode() const { return mode_; }
  const std::string& Text() const { return text_; }

 private:
  bool Stop(Mode mode, std::string text);
  bool LoadRefpropLibrary();
  bool ChooseComponents(std::string_view fluids);
  bool PrepareInputs();
  bool AppendMoleFractions();
  void Deliver(const WorkArray& results);

  std::optional<WorkArray> CallLibrary(Mode mode, const std::vector<double>& values);
  bool HasFluidFile(const std::string& name) const;
  int ComponentCount() const { return static_cast<int>(mixture_.Components.size()); }
  int AllowedOutputs() const;
  std::span<const double> Composition(const WorkArray& results, Group group) const;
  std::optional<double> MassQuality(const WorkArray& results, double molar_quality);

  // Both spans only borrow the caller's arrays, which must outlive this object.
  std::span<const double> inputs_;
  std::span<double> outputs_;
  int mode_ = kSuccess;
  std::string text_;

  std::string folder_;  // with its closing separator
  bool folder_named_by_call_ = false;
  SharedLibrary library_;
  // Points into library_, which is therefore kept as a member until the call is over.
  RefpropEntry* entry_ = nullptr;
  MixtureRecord mixture_;  // with fractions only when they come from a file
  std::string file_list_;
  const Calculation* calculation_ = nullptr;
  // The library mode, then the state values, then one mole fraction for each component.
  std::vector<double> sent_;
};

void RefpropCall::Run(std::string_view fluids) {
  // A path before the names selects the folder: "D:\Props\CO2+N2" gives the folder "D:\Props\" and
  // the fluids "CO2+N2".
  const size_t separator = fluids.find_last_of("\\/");
  if (separator != fluids.npos) {
    folder_ = fluids.substr(0, separator + 1);
    folder_named_by_call_ = true;
    fluids.remove_prefix(separator + 1);
  } else {
    // Appending an empty name adds the closing separator that later concatenations rely on. An
    // empty path stays empty, which LoadRefpropLibrary then refuses.
    folder_ = TextFromPath(FindRefpropDirectory() / "");
  }
  if (!LoadRefpropLibrary() || !ChooseComponents(fluids)) return;
  // Tells the library the number of components and the files to use. Its results are dropped; a
  // positive mode ends the run here.
  if (!CallLibrary(kSetUpMode, {static_cast<double>(ComponentCount()), 3, 1})) return;
  if (!PrepareInputs() || !AppendMoleFractions()) return;
  if (const std::optional<WorkArray> results = CallLibrary(kSuccess, sent_)) Deliver(*results);
}

bool RefpropCall::Stop(Mode mode, std::string text) {
  mode_ = mode;
  text_ = std::move(text);
  return false;
}

bool RefpropCall::LoadRefpropLibrary() {
  const std::string name = folder_ + std::string(kLibraryFile);
  // Without a folder, whatever file of this name lies about would be run.
  const std::optional<Path> file = folder_.empty() ? std::nullopt : FindFile(PathFromText(name));
  // A folder in the call is the document's choice, not the user's.
  if (file && folder_named_by_call_ && !MayLoadNamedLibrary(*file)) {
    // The text is taken before ClearError discards it. The refusal then reaches the caller as this
    // procedure's mode and message and not as a pending error.
    std::string refused = PendingErrorText();
    ClearError();
    return Stop(kCannotCall, std::move(refused));
  }
  if (file) library_ = SharedLibrary(*file);
  if (!library_.IsLoaded()) return Stop(kCannotCall, "Error 0 while reading " + name + ".");
  entry_ = library_.FindFunction<RefpropEntry>("REFP32");
  if (!entry_) return Stop(kCannotCall, "GetProcAddress failed while reading " + name + ".");

  // The exchange sets the flag and returns its old value, so the notice appears once, after the
  // first successful load.
  if (!std::exchange(g_refprop.RefpropNoticeShown, true))
    ShowMessageBox(kRevisionNotice, MessageKind::Warning);
  return true;
}

bool RefpropCall::HasFluidFile(const std::string& name) const {
  return FileExists(PathFromText(folder_ + "FLUIDS/" + name + ".FLD"));
}

bool RefpropCall::ChooseComponents(std::string_view fluids) {
  mixture_.Components = Split(fluids, '+');
  // If the first name has no fluid file, the whole text is looked up as the name of a mixture.
  // When that finds nothing, the split names stay and the loop below reports the unknown one.
  if (!HasFluidFile(mixture_.Components.front())) {
    mixture_ = FindMixtureFile(PathFromText(folder_ + "MIXTURES"), fluids).value_or(mixture_);
  }
  file_list_ = folder_ + "FLUIDS\\|HMX.BNC|";
  for (const std::string& name : mixture_.Components) {
    if (!HasFluidFile(name)) return Stop(kUnknownFluid, name + " is not a recognized fluid name.");
    file_list_ += name + ".FLD|";
  }
  // Also catches a mixture file whose count is out of range: it yields a record without
  // components, which passes the loop above untouched.
  if (ComponentCount() < 1 || ComponentCount() > kMaxRefpropComponents) {
    return Stop(kWrongComponentCount,
                "ZORREFP6 expects 1 to 5 components to be specified in the first calling parameter.");
  }
  return true;
}

bool RefpropCall::PrepareInputs() {
  int code = inputs_.empty() ? kMolarMassCode : RoundToInt(inputs_[0]);
  // Accepts the two state digits in either order by putting the smaller first: 21 becomes 12.
  // Codes ending in 0 and one-digit codes do not match the test and stay as they are.
  const bool swapped = code % 10 > 0 && code % 10 < code / 10;
  if (swapped) code = 10 * (code % 10) + code / 10;
  calculation_ = std::find_if(std::begin(kCalculations), std::end(kCalculations),
                              [&](const Calculation& calculation) { return calculation.Code == code; });
  if (calculation_ == std::end(kCalculations)) {
    return Stop(kCannotCall, fmt::format("ZORREFP6 does not recognize a calculation code of {}.", code));
  }

  // The caller gives all fractions but the last, unless a mixture file supplied them. Two
  // components with code 12 need 1 + 2 + 1 = 4 inputs. Empty inputs are refused by the count check
  // too, so sent_ has an element 0 below.
  const int given_fractions = mixture_.MoleFractions.empty() ? ComponentCount() - 1 : 0;
  const int expected = 1 + calculation_->StateValues + given_fractions;
  if (std::ssize(inputs_) != expected) {
    return Stop(kWrongInputCount, fmt::format("ZORREFP6 expects {} inputs.", expected));
  }
  sent_.assign(inputs_.begin(), inputs_.end() - given_fractions);
  sent_[0] = calculation_->LibraryMode;
  if (swapped) std::swap(sent_[1], sent_[2]);
  // Must follow the swap, since only then is the volume in the second place. The inputs 41, 0.5,
  // 300 are sent as 2.01, 300, 2.
  if (code == kTemperatureVolumeCode) sent_[2] = 1 / sent_[2];
  return true;
}

// The last fraction is whatever the others leave.
bool RefpropCall::AppendMoleFractions() {
  const size_t others = ComponentCount() - 1;
  const std::span<const double> fractions =
      mixture_.MoleFractions.empty() ? inputs_.last(others)
                                     : std::span<const double>(mixture_.MoleFractions).first(others);
  const double sum = std::accumulate(fractions.begin(), fractions.end(), 0.0);
  // Written as a negation so that a NaN sum is refused too. For three components, 0.2 and 0.3 pass
  // and leave 0.5 for the last; a file's own last fraction is recomputed in the same way.
  if (!(sum <= 1) || std::any_of(fractions.begin(), fractions.end(), [](double x) { return x < 0; })) {
    return Stop(kBadFractions, "Mole fractions must be greater than 0 and sum to unity.");
  }
  sent_.insert(sent_.end(), fractions.begin(), fractions.end());
  sent_.push_back(1 - sum);
  return true;
}

// A positive mode is the library's refusal. A negative one comes with results and a remark.
std::optional<WorkArray> RefpropCall::CallLibrary(Mode mode, const std::vector<double>& values) {
  constexpr size_t kRoomForMessage = 256;
  // The buffer carries the file list in and the library's message out, hence the spare zero bytes.
  // The length passed on covers the file list alone.
  std::string buffer = file_list_ + std::string(kRoomForMessage, '\0');
  WorkArray in{};
  WorkArray out{};
  std::copy(values.begin(), values.end(), in.begin());
  int32_t library_mode = mode;
  auto input_count = static_cast<int32_t>(values.size());
  int32_t output_count = 0;
  entry_(buffer.data(), static_cast<int32_t>(file_list_.size()), &library_mode, &input_count, in.data(),
         &output_count, out.data());

  // A remark on the set-up call is ignored. Success does not reset mode_ or text_, so a remark
  // from the main calculation survives the molar mass calls that follow it.
  if (library_mode > 0 || (library_mode < 0 && mode != kSetUpMode)) {
    mode_ = library_mode;
    text_ = TrimRight(buffer.c_str());
  }
  return library_mode > 0 ? std::nullopt : std::optional(out);
}

int RefpropCall::AllowedOutputs() const {
  switch (calculation_->Outputs) {
    case Layout::Flash:
      // Ten properties, the mass quality and two compositions: 15 outputs for two components.
      return 2 * ComponentCount() + 11;
    case Layout::Leading:
      return calculation_->LeadingOutputs > 0 ? calculation_->LeadingOutputs : ComponentCount();
    default:
      return 2 * ComponentCount() + 4;
  }
}

// After a flash the first is the liquid's and the second the vapour's.
std::span<const double> RefpropCall::Composition(const WorkArray& results, Group group) const {
  // The results lie in blocks of 15 values plus one fraction for each component. With two
  // components a block is 17 long, so the first group's fractions start at 17 + 15 = 32 and the
  // second's at 34 + 15 = 49.
  const int block = ComponentCount() + 15;
  return std::span(results).subspan((group == Group::First ? block : 2 * block) + 15, ComponentCount());
}

std::optional<double> RefpropCall::MassQuality(const WorkArray& results, double molar_quality) {
  // Outside 0 to 1 the quality is no share of vapour, so it is passed on unconverted.
  if (molar_quality < 0 || molar_quality > 1) return molar_quality;
  const auto molar_mass = [&](Group group) -> std::optional<double> {
    // Starts from a copy of sent_ to keep its length, then overwrites it from position 1 with the
    // phase's composition. The answer stands just after as many values as there are components.
    std::vector<double> values = sent_;
    values[0] = kMolarMassMode;
    const std::span<const double> composition = Composition(results, group);
    std::copy(composition.begin(), composition.end(), values.begin() + 1);
    const std::optional<WorkArray> answer = CallLibrary(kSuccess, values);
    return answer ? std::optional((*answer)[ComponentCount()]) : std::nullopt;
  };
  const std::optional<double> liquid = molar_mass(Group::First);
  const std::optional<double> vapor = liquid ? molar_mass(Group::Second) : std::nullopt;
  if (!vapor) return {};
  // Weights each phase by its molar mass. A molar quality of 0.5 with 20 for the vapour and 40 for
  // the liquid gives 10 / (10 + 20), a third.
  return molar_quality * *vapor / (molar_quality * *vapor + (1 - molar_quality) * *liquid);
}

void RefpropCall::Deliver(const WorkArray& results) {
  const int allowed = AllowedOutputs();
  // The molar mass code is exempt from the limit: it fills one output, and any others keep the
  // value set by CallRefprop.
  if (calculation_->Code != kMolarMassCode && std::ssize(outputs_) > allowed) {
    Stop(kTooManyOutputs, fmt::format("ZORREFP6 expects to return{} (or fewer) outputs.", allowed));
    return;
  }

  std::vector<double> values;
  const auto append = [&](std::span<const double> more) {
    values.insert(values.end(), more.begin(), more.end());
  };
  if (calculation_->Outputs == Layout::Flash) {
    constexpr int kQuality = 10;
    const std::optional<double> mass_quality = MassQuality(results, results[kQuality]);
    // A failed molar mass call withholds the whole result, so nothing is copied to the outputs.
    if (!mass_quality) return;
    // T, P, rho, v, h, s, Q, Cv, Cp and w.
    for (const int position : {0, 1, 2, 3, 5, 6, kQuality, 7, 8, 9}) values.push_back(results[position]);
    values.push_back(*mass_quality);
    append(Composition(results, Group::First));
    append(Composition(results, Group::Second));
  } else if (calculation_->Outputs == Layout::Leading) {
    append(std::span(results).first(allowed));
  } else {
    const int block = ComponentCount() + 15;
    const int found = calculation_->Outputs == Layout::SaturationA ? 1 : 0;
    values = {results[block + found], results[block + 2], results[2 * block + found], results[2 * block + 2]};
    append(Composition(results, calculation_->Composition));
  }
  // A caller with fewer outputs gets the leading values; surplus outputs are left as they were.
  std::copy_n(values.begin(), std::min(values.size(), outputs_.size()), outputs_.begin());
}

}  // namespace

int CallRefprop(std::string& text, int mode, std::span<const double> inputs, std::span<double> outputs) {
  if (mode == kTemplateMode) {
    text = kTemplate;
    return mode;
  }
  // Done before the run, so that after a failure, or where a calculation has no value to give, the
  // outputs hold -999.
  std::fill(outputs.begin(), outputs.end(), kNoOutput);
  RefpropCall call(inputs, outputs);
  // Run reads the names through a view of `text`, so `text` may be replaced only after it returns.
  call.Run(text);
  text = call.Text();
  return call.ResultMode();
}

}  // namespace zor
