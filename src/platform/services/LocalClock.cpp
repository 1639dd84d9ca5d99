/*
 * Gives the local date and time, either from the system or from an override that starts at a set
 * moment and advances with the engine's unscaled game time. Overrides are parsed from text,
 * checked, and kept in one process-wide state that Now reads. Calendar arithmetic goes through
 * seconds since 1970-01-01, counted on the local calendar without any time zone conversion.
 */
#include "platform/services/LocalClock.h"

#include <cstdio>
#include <ctime>

#include "platform/engine/Engine.h"

namespace dv {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. The adjustment makes the division round down for negative
  // years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and the day within it 135080: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days counted so far, so that dividing by 365 gives the year within the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March: 0 is March, 9 December, 10 January and 11 February, and the last two
  // move the year on by one.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

struct Override {
  bool active = false;
  LocalDateTime start;
  double setAt = 0;  // unscaled game time when it was set
};
Override& State() {
  static Override state;
  return state;
}

double GameSeconds() {
  Engine* engine = Engine::Current();
  // Without an engine, game time reads 0, so an override set then does not advance.
  return engine ? engine->clock().unscaledTime() : 0.0;
}

LocalDateTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

bool ParseDate(const std::string& text, LocalDateTime& out) {
  int y = 0, m = 0, d = 0;
  char rest = 0;
  // The trailing %c matches any leftover character and makes the count 4, so "2024-05-01x" is
  // refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3) return false;
  if (m < 1 || m > 12 || d < 1) return false;
  LocalDateTime probe{y, m, d};
  // An impossible day comes back changed: 31 April returns as 1 May.
  if (LocalDateTime::FromSeconds(probe.Seconds()).day != d) return false;  // 31 April and the like
  out.year = y;
  out.month = m;
  out.day = d;
  return true;
}

bool ParseTime(const std::string& text, LocalDateTime& out) {
  int h = 0, mi = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%2d:%2d%c", &h, &mi, &rest) != 2) return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59) return false;
  out.hour = h;
  out.minute = mi;
  out.second = 0;
  return true;
}

}  // namespace

int64_t LocalDateTime::Seconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t seconds) {
  // Rounds down before 1970 too: -1 gives day -1 and a rest of 86399, which is 23:59:59 on
  // 1969-12-31.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t rest = seconds - days * 86400;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

LocalDateTime LocalClock::Now() {
  const Override& o = State();
  if (!o.active) return SystemNow();
  double elapsed = GameSeconds() - o.setAt;
  // Set at game time 100 and read at 160.7, the clock is 60 seconds past its start. A game time
  // below setAt holds it at the start.
  return o.start.AddSeconds(elapsed > 0 ? static_cast<int64_t>(elapsed) : 0);
}

bool LocalClock::SetOverride(const std::string& date, const std::string& time) {
  if (date.empty() && time.empty()) {
    ClearOverride();
    return true;
  }
  // Missing parts fall back to today's date and to noon. Parsing fills this local copy, so a bad
  // date or time returns false and leaves the current override as it was.
  LocalDateTime start = SystemNow();
  start.hour = 12;
  start.minute = 0;
  start.second = 0;
  if (!date.empty() && !ParseDate(date, start)) return false;
  if (!time.empty() && !ParseTime(time, start)) return false;
  SetOverride(start);
  return true;
}

void LocalClock::SetOverride(const LocalDateTime& start) {
  State() = {true, start, GameSeconds()};
}

void LocalClock::ClearOverride() { State() = {}; }

bool LocalClock::overridden() { return State().active; }

}  // namespace dv
