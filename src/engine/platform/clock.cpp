#include "engine/platform/clock.h"

#include <algorithm>
#include <cmath>

namespace zor {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kStartOf1970 = 25569;
constexpr double kEndOf9999 = 2958465;

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A fuzzer must do the same with the same inputs every time, so there the clocks count their readings: each
// is 10 microseconds after the one before, however long the work between them took, from the start of 2000.
// A poll for a stop, or a time limit, then comes after the same work on every run.
constexpr int64_t kFuzzingStart = 946'684'800;  // s since 1970

int64_t Nanoseconds(clockid_t /*clock*/) {
  static int64_t readings = 0;
  return kFuzzingStart * 1'000'000'000 + ++readings * 10'000;
}

std::timespec Now(clockid_t clock) {
  const int64_t nanoseconds = Nanoseconds(clock);
  return {.tv_sec = nanoseconds / 1'000'000'000, .tv_nsec = nanoseconds % 1'000'000'000};
}
#else
std::timespec Now(clockid_t clock) {
  std::timespec now{};
  clock_gettime(clock, &now);
  return now;
}

int64_t Nanoseconds(clockid_t clock) {
  const std::timespec now = Now(clock);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}
#endif

}  // namespace

int64_t TickCount() { return Nanoseconds(CLOCK_MONOTONIC_COARSE) / 1'000'000; }

int64_t PreciseTickCount() { return Nanoseconds(CLOCK_MONOTONIC) / 1'000'000; }

void Stopwatch::Restart() { start_nanoseconds_ = Nanoseconds(CLOCK_MONOTONIC); }

double Stopwatch::Seconds() const {
  return static_cast<double>(Nanoseconds(CLOCK_MONOTONIC) - start_nanoseconds_) * 1e-9;
}

double CurrentDateTime() { return ToDateTime(Now(CLOCK_REALTIME)); }

double ToDateTime(const std::timespec& moment) {
  std::tm local{};
  localtime_r(&moment.tv_sec, &local);
  const double seconds =
      static_cast<double>(moment.tv_sec + local.tm_gmtoff) + static_cast<double>(moment.tv_nsec) * 1e-9;
  return kStartOf1970 + seconds / kSecondsPerDay;
}

CalendarTime ToCalendarTime(double date_time) {
  if (std::isnan(date_time)) return {};
  const double days = std::clamp(date_time, 0.0, kEndOf9999) - kStartOf1970;
  // Half a millisecond keeps a whole second from falling just short of itself.
  const auto seconds = static_cast<std::time_t>(std::floor(days * kSecondsPerDay + 0.0005));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

double ToDateTime(const CalendarTime& time) {
  std::tm parts{.tm_sec = time.Second,
                .tm_min = time.Minute,
                .tm_hour = time.Hour,
                .tm_mday = time.Day,
                .tm_mon = time.Month - 1,
                .tm_year = time.Year - 1900};
  return kStartOf1970 + static_cast<double>(timegm(&parts)) / kSecondsPerDay;
}

}  // namespace zor
