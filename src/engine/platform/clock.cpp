#include "engine/platform/clock.h"

#include <algorithm>
#include <cmath>

namespace zor {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kStartOf1970 = 25569;
constexpr double kEndOf9999 = 2958465;

int64_t Nanoseconds(clockid_t clock) {
  std::timespec now{};
  clock_gettime(clock, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

int64_t TickCount() { return Nanoseconds(CLOCK_MONOTONIC_COARSE) / 1'000'000; }

int64_t PreciseTickCount() { return Nanoseconds(CLOCK_MONOTONIC) / 1'000'000; }

void Stopwatch::Restart() { start_nanoseconds_ = Nanoseconds(CLOCK_MONOTONIC); }

double Stopwatch::Seconds() const {
  return static_cast<double>(Nanoseconds(CLOCK_MONOTONIC) - start_nanoseconds_) * 1e-9;
}

double CurrentDateTime() {
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ToDateTime(now);
}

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
