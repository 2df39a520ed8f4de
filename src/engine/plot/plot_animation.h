#pragma once

// A plot played as a time sequence. Each curve, text item and drawn object carries a frame number: 0 shows
// in every frame, n only in frame n, and -n in frame n and every later one. Showing a frame hides the
// others' items in their stored fields (a curve by negative line style and marker, an object by
// HiddenInFrame, a text by a negative Visibility), so a plot must be shown whole again before it is saved.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/plot/plot.h"

namespace zor {

inline constexpr size_t kMostAnimationFrames = 200;

// The frame numbers that the plot's items name, ascending, at most 200 of them. None without items.
std::vector<int> AnimationFrameNumbers(const MPRRec& plot);

// Whether an item with that frame number shows in the frame numbered `frame`.
bool ShownInFrame(int item_frame, int frame);

// Hides what frame `frame` does not show, and shows the rest.
void ShowAnimationFrame(MPRRec& plot, int frame);
// Every item as it is stored, after a play.
void ShowWholePlot(MPRRec& plot);
// Whether a frame has hidden anything of the plot.
bool IsShowingFrame(const MPRRec& plot);

// How long a frame stays at the plot's speed: 5 s at 1, 20 ms at 100; 0 and below take 27.41 s.
int AnimationDelayMs(int speed);

// The file of frame `k` when the frames are saved as `file`: "plot.jpg" gives "plot_1.jpg".
std::filesystem::path AnimationFrameFile(const std::filesystem::path& file, int k);

}  // namespace zor
