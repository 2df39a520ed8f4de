#include "engine/diagram/print_fit.h"

#include <algorithm>
#include <cmath>

namespace zor {

PrintFit FitToPage(double width, double height, double room_width, double room_height, double line_height) {
  PrintFit fit;
  const double fx = width / std::max(room_width, 1.0);
  const double fy = height / std::max(room_height, 1.0);
  if (fx > 1 || fy > 1) fit.Scale = 1 / std::max(fx, fy);
  fit.Left = (room_width - std::nearbyint(width * fit.Scale)) / 2;
  // Whole lines only: what is left of the last one goes into the three that follow the diagram.
  fit.Lines = line_height > 0 ? static_cast<int>(std::nearbyint(height * fit.Scale) / line_height) : 0;
  return fit;
}

}  // namespace zor
