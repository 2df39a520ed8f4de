#pragma once

#include <cstdint>
#include <ctime>

namespace zor {

// Milliseconds since some moment in the past. Never runs backwards, and is cheap enough for inner loops
// at the price of advancing in steps of a few milliseconds.
int64_t TickCount();
// The same clock to the millisecond, for waits that must not overshoot by one of those steps.
int64_t PreciseTickCount();

// Measures elapsed time precisely.
class Stopwatch {
 public:
  Stopwatch() { Restart(); }
  void Restart();
  double Seconds() const;

 private:
  int64_t start_nanoseconds_ = 0;
};

// A date-time is local time in days since 30 December 1899, the form that stored files use.
double CurrentDateTime();
double ToDateTime(const std::timespec& moment);

struct CalendarTime {
  int Year = 1899;
  int Month = 12;  // 1 to 12
  int Day = 30;    // 1 to 31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

CalendarTime ToCalendarTime(double date_time);
double ToDateTime(const CalendarTime& time);

}  // namespace zor
