#pragma once

#include <cstdint>

#include "engine/language/attachments.h"

namespace zor {

// The diagram that drives a table run and shows its runs one after another. ShowLoopCounter comes at the
// first run of each cycle, and StopLooping after the last run of all.
class TableAnimation : public AnimationLoop {
 public:
  // The speed, from 1 to 12. The user may change it between runs.
  virtual int AnimationInterval() = 0;

  // After every run: marks it in the table and the plots, and repaints the solution.
  virtual void MarkRun(int run) = 0;
  // After those that are drawn. It may pause, and leaves an error pending to end the animation.
  virtual void DrawRun(int run) = 0;
  // Lets the windows work until TickCount reaches `tick`, an error is pending or the user steps on.
  virtual void WaitUntil(int64_t tick) = 0;
};

struct AnimationPace {
  int Delay = 0;   // ms from one drawn run to the next
  int Stride = 1;  // only multiples of it are drawn
};

// Speeds below 8 wait after each run; from 8 on, every 2^(speed - 8)-th run is drawn without a wait.
AnimationPace PaceOfAnimation(int speed);

}  // namespace zor
