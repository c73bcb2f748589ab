/*
 * Holds the calendar's chosen day and moves it in answer to keys, clicked words and jumps. open()
 * picks the starting day, and key() and word() turn input into moves through the two tables. Every
 * move ends in turnMonths(), toMonth() or moveDays(); each refuses, with date_ unchanged, a day
 * outside the span that firstDay() and lastDay() give for years_. clickDay() keeps the tick of the
 * last valid day click, and open() clears it. pasteText() formats date_ for typing back.
 */
#include "tools/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "mouse/fixed_text.h"
#include "runtime/pc/clock.h"
#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/numbers.h"
#include "runtime/screen/picture.h"
#include "tools/typed_keys.h"

namespace wb::tools {
namespace {

namespace key = pc::key;
using Outcome = Calendar::Outcome;

constexpr int kMonthsPerYear = 12;
constexpr int kSecondsPerDay = 86'400;

// How the keys and the page-turning buttons move the chosen day.
struct Move {
  // kMonthOfYear's amount is an absolute month number in the shown year; the other two are
  // relative counts.
  enum class By { kMonths, kMonthOfYear, kDays };
  By by;
  int amount;
};
struct KeyMove {
  int code;
  Move move;
};
constexpr std::array<KeyMove, 8> kKeyMoves = {{
    {key::kPgDn, {Move::By::kMonths, 1}},
    {key::kPgUp, {Move::By::kMonths, -1}},
    {key::kHome, {Move::By::kMonthOfYear, 1}},
    {key::kEnd, {Move::By::kMonthOfYear, 12}},
    {key::kLeft, {Move::By::kDays, -1}},
    {key::kRight, {Move::By::kDays, 1}},
    {key::kUp, {Move::By::kDays, -7}},
    {key::kDown, {Move::By::kDays, 7}},
}};
struct WordMove {
  std::string_view word;
  Move move;
};
constexpr std::array<WordMove, 4> kWordMoves = {{
    {"NEXT MONTH", {Move::By::kMonths, 1}},
    {"LAST MONTH", {Move::By::kMonths, -1}},
    {"NEXT YEAR", {Move::By::kMonths, kMonthsPerYear}},
    {"LAST YEAR", {Move::By::kMonths, -kMonthsPerYear}},
}};

// The day that the calling field's text names, or 0.
int32_t dateInField(std::string_view text) {
  if (text.find('/') != std::string_view::npos) {
    // Text with a slash is read through the "@d" date picture; a failed parse gives 0.
    const auto typed = screen::parse(*screen::Picture::parse("@d"), text);
    return typed ? static_cast<int32_t>(typed->number) : 0;
  }
  const int32_t n = pc::textToLong(text);
  // Digits read as MMDDYY; leading zeros are lost, so "010200" gives n = 10200, month 1, day 2,
  // two-digit year 0.
  const int32_t month = n / 10000, day = n % 10000 / 100;
  if (month >= 1 && month <= 12 && day >= 1 && day <= 31) {
    return pc::dateOf(month, day, screen::fullYear(n % 100));
  }
  // Otherwise the number counts as a day number only when monthOf finds a month in it.
  return pc::monthOf(n) != 0 ? n : 0;
}

// A day cell's word: its number, or nullopt for any other word.
std::optional<int> dayNumber(std::string_view word) {
  // A "0" passes here as day 0, which clickDay then ignores.
  if (word.empty() || word.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

bool isDoubleClick(int64_t firstTick, int64_t secondTick) {
  // Below half a second: ticks * seconds-per-day / ticks-per-day < 1/2, kept in whole numbers.
  const int64_t apart = secondTick > firstTick ? secondTick - firstTick : firstTick - secondTick;
  return 2 * apart * kSecondsPerDay < pc::kTicksPerDay;
}

Years twoDigitYears() {
  constexpr int kTwoDigitYears = 100;
  // Scans every two-digit year and keeps the lowest and highest full year that fullYear maps any
  // of them to.
  Years years{screen::fullYear(0), screen::fullYear(0)};
  for (int y = 1; y < kTwoDigitYears; ++y) {
    years.first = std::min(years.first, screen::fullYear(y));
    years.last = std::max(years.last, screen::fullYear(y));
  }
  return years;
}

void Calendar::open(std::string_view fieldText, int32_t today, Years years) {
  years_ = years;
  date_ = dateInField(fieldText);
  // Fallback order: field text, then the date last left, then today clamped into range.
  if (!within(date_)) date_ = lastDate_;
  if (!within(date_)) date_ = std::clamp(today, firstDay(), lastDay());
  // Cleared so that a click from an earlier visit cannot complete a double click.
  lastDayClick_.reset();
}

Outcome Calendar::key(int keyCode) {
  if (keyCode == key::kEnter) return Outcome::kPaste;
  for (const KeyMove& k : kKeyMoves) {
    if (k.code != keyCode) continue;
    switch (k.move.by) {
      case Move::By::kMonths:
        return turnMonths(k.move.amount);
      case Move::By::kMonthOfYear:
        return toMonth(k.move.amount, pc::yearOf(date_));
      case Move::By::kDays:
        return moveDays(k.move.amount);
    }
  }
  return Outcome::kNextPass;
}

Outcome Calendar::word(std::string_view commandWord, int64_t nowTicks) {
  const std::string_view word = mouse::trimmedRight(commandWord);
  if (word.empty()) return Outcome::kRefused;
  if (word == kJumpAheadWord) return Outcome::kJumpAhead;
  if (word == kJumpBackWord) return Outcome::kJumpBack;
  for (const WordMove& w : kWordMoves) {
    if (w.word == word) return turnMonths(w.move.amount);
  }
  if (const auto day = dayNumber(word)) return clickDay(*day, nowTicks);
  return Outcome::kNextPass;
}

Outcome Calendar::jump(int direction) {
  return moveDays(int64_t{jumpDays_} * direction);
}

std::string Calendar::pasteText() const {
  char text[16];
  // Each part is padded to two digits: July 4 1999 becomes "070499".
  std::snprintf(text, sizeof text, "%02d%02d%02d", pc::monthOf(date_), pc::dayOf(date_),
                pc::yearOf(date_) % 100);
  return text;
}

std::vector<uint16_t> Calendar::pasteKeys() const {
  return keysTyping(pasteText());
}

Outcome Calendar::turnMonths(int months) {
  // Counts months from year 0 so that one division handles year carry. December 2024 + 1 gives
  // 24300, which is month 1 of 2025; January 2025 − 1 gives 24299, which is month 12 of 2024.
  const int index = pc::yearOf(date_) * kMonthsPerYear + pc::monthOf(date_) - 1 + months;
  return toMonth(index % kMonthsPerYear + 1, index / kMonthsPerYear);
}

Outcome Calendar::toMonth(int month, int year) {
  if (year < years_.first || year > years_.last) return Outcome::kRefused;
  // Keeps the day within the target month: January 31 turned to February 2024 gives the 29th.
  const int day = std::min(pc::dayOf(date_), pc::daysInMonth(month, year));
  date_ = pc::dateOf(month, day, year);
  return Outcome::kNextPass;
}

Outcome Calendar::moveDays(int64_t days) {
  // Summed in int64 and range-checked before narrowing, since jump() passes jumpDays_ times the
  // direction.
  const int64_t moved = date_ + days;
  if (moved < firstDay() || moved > lastDay()) return Outcome::kRefused;
  date_ = static_cast<int32_t>(moved);
  return Outcome::kNextPass;
}

int32_t Calendar::firstDay() const {
  // The allowed span is where years_ overlaps the day-number range.
  return std::max(pc::dateOf(1, 1, years_.first), pc::kFirstDay);
}

int32_t Calendar::lastDay() const {
  return std::min(pc::dateOf(12, 31, years_.last), pc::kLastDay);
}

Outcome Calendar::clickDay(int day, int64_t nowTicks) {
  // The second click pastes the day the first click chose, whichever cell it lands on.
  if (lastDayClick_ && isDoubleClick(*lastDayClick_, nowTicks)) return Outcome::kPaste;
  const int month = pc::monthOf(date_), year = pc::yearOf(date_);
  // A number beyond the month's length changes nothing and records no tick.
  if (day < 1 || day > pc::daysInMonth(month, year)) return Outcome::kNextPass;
  date_ = pc::dateOf(month, day, year);
  lastDayClick_ = nowTicks;
  return Outcome::kNextPass;
}

}  // namespace wb::tools
