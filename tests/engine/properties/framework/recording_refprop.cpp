// Appends each call to calls.txt in the current folder, and answers with numbers that show their position.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

extern "C" void REFP32(char* text, int32_t length, int32_t* mode, int32_t* input_count, double* inputs,
                       int32_t* /*output_count*/, double* outputs) {
  const std::string_view files(text, length);
  std::ofstream log("calls.txt", std::ios::app);
  log << (*mode == -1 ? files.substr(files.find("FLUIDS")) : "") << *mode << ':';
  for (int i = 0; i < *input_count; ++i) log << ' ' << inputs[i];
  log << '\n';
  if (*mode == -1) return;

  for (int i = 0; i < 200; ++i) outputs[i] = 100 + i;
  if (inputs[0] == 19.01) {
    for (int i = 1; i <= 5; ++i) outputs[i] = inputs[1];
  } else if (inputs[0] == 16.01) {
    outputs[10] = inputs[2];
  } else if (inputs[1] < 0) {
    *mode = inputs[1] == -1 ? -7 : 7;
    std::strcpy(text, "Too cold.   ");
  }
}
