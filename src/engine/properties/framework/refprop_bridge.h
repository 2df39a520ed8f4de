#pragma once

// The external procedure ZORREFP6, which hands a calculation to the REFPROP library if the user has it.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zor {

inline constexpr std::string_view kRefpropProcedureName = "ZORREFP6";

struct RefpropState {
  std::filesystem::path RefpropDirectory;  // empty until the library has been found
  bool RefpropNoticeShown = false;
};
inline RefpropState g_refprop;

// As any procedure of the array convention: `text` names the fluids and comes back as the error message, and
// the mode that is returned is 0 for success. Mode -1 only asks for the call's template, in `text`.
int CallRefprop(std::string& text, int mode, std::span<const double> inputs, std::span<double> outputs);

}  // namespace zor
