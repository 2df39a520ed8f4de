#pragma once

// How a diagram of W x H fits the printed page: scaled down only when it is larger, centred across, and
// followed by the lines that it takes.

namespace zor {

struct PrintFit {
  double Scale = 1;  // k: 1, or less for a diagram larger than the page
  double Left = 0;   // L: of the diagram, from the left margin
  int Lines = 0;     // K: whole print lines that the diagram covers
};

// The room is what the page has between its margins and below its header.
PrintFit FitToPage(double width, double height, double room_width, double room_height, double line_height);

}  // namespace zor
