#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/FieldTypes.h"

namespace dv {

// A local calendar date and time of day, without a time zone.
struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  // Seconds since 1970-01-01 00:00 of the same calendar, for differences.
  int64_t Seconds() const;
  static LocalDateTime FromSeconds(int64_t seconds);
  LocalDateTime AddSeconds(int64_t seconds) const { return FromSeconds(Seconds() + seconds); }
  // b - a in seconds.
  friend double operator-(const LocalDateTime& b, const LocalDateTime& a) {
    return static_cast<double>(b.Seconds() - a.Seconds());
  }
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;

  static void Describe(RecordBuilder<LocalDateTime>& r) {
    r.Field("year", &LocalDateTime::year).Field("month", &LocalDateTime::month).Field("day", &LocalDateTime::day);
    r.Field("hour", &LocalDateTime::hour).Field("minute", &LocalDateTime::minute).Field("second", &LocalDateTime::second);
  }
};

// The local wall clock. The command line may set it to a given date and time
// (daily gift, ad pacing); it then runs on with the game's unscaled time from
// that moment, so a headless run sees the same clock every time.
class LocalClock {
 public:
  static LocalDateTime Now();
  // "YYYY-MM-DD" and "HH:MM", either may be empty (today / 12:00); both empty
  // is the system clock. Returns false, leaving the clock as it was, when a text
  // is not a valid date or time.
  static bool SetOverride(const std::string& date, const std::string& time);
  static void SetOverride(const LocalDateTime& start);
  static void ClearOverride();
  static bool overridden();
};

}  // namespace dv
