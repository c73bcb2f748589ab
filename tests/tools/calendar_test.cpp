#include "tools/calendar.h"

#include <gtest/gtest.h>

#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/picture.h"

namespace wb::tools {
namespace {

using Outcome = Calendar::Outcome;
namespace key = pc::key;

struct Ymd {
  int month, day, year;
  friend bool operator==(const Ymd&, const Ymd&) = default;
};
std::ostream& operator<<(std::ostream& os, const Ymd& d) {
  return os << d.month << '/' << d.day << '/' << d.year;
}
Ymd ymd(int32_t n) {
  return {pc::monthOf(n), pc::dayOf(n), pc::yearOf(n)};
}
int32_t day(Ymd d) {
  return pc::dateOf(d.month, d.day, d.year);
}

constexpr Ymd kToday{6, 15, 2026};

Calendar openedOn(Ymd d) {
  Calendar cal;
  cal.open("", day(d));
  return cal;
}

TEST(Calendar, Opening) {
  struct Case {
    const char* field;
    Ymd opens;
  };
  const Case cases[] = {
      {"122595", {12, 25, 1995}},
      {"73412", {12, 26, 2001}},  // 34 is no day of a month: a day number
      {"71219", {7, 12, 2019}},   // MMDDYY before day number; 19 is 2019 as date fields read it
      {"011524", {1, 15, 2024}},  // a date field's contents
      {"01/15/24", {1, 15, 2024}},
      {"7/4/1950", {7, 4, 1950}},
      {"010169", {1, 1, 1969}},
      {"123168", {12, 31, 2068}},
      {"", kToday},
      {"   ", kToday},
      {"13/45/99", kToday},  // no date
      {"-122595", kToday},
      {"999999", kToday},  // neither MMDDYY nor a day number
      {"3", kToday},       // before the first day number
  };
  for (const Case& c : cases) {
    Calendar cal;
    cal.open(c.field, day(kToday));
    EXPECT_EQ(ymd(cal.date()), c.opens) << '"' << c.field << '"';
  }
}

TEST(Calendar, OpensOnTheDateLastShown) {
  Calendar cal;
  cal.open("122595", day(kToday));
  cal.key(key::kRight);
  cal.leave();  // Esc leaves this way too
  cal.open("", day(kToday));
  EXPECT_EQ(ymd(cal.date()), (Ymd{12, 26, 1995}));
  cal.open("070405", day(kToday));  // a date in the field still wins
  EXPECT_EQ(ymd(cal.date()), (Ymd{7, 4, 2005}));
}

// A key, or (key 0) a clicked word, pressed on a calendar opened on `from`.
struct Move {
  const char* name;
  Ymd from;
  int key;
  const char* word;
  Ymd to = {};

  Outcome apply(Calendar& cal) const { return key ? cal.key(key) : cal.word(word, 1000); }
};

TEST(Calendar, KeysAndButtonsMoveTheChosenDay) {
  const Move cases[] = {
      {"PgDn", {3, 10, 1995}, key::kPgDn, "", {4, 10, 1995}},
      {"NEXT MONTH in December", {12, 25, 1995}, 0, "NEXT MONTH", {1, 25, 1996}},
      {"PgUp in January", {1, 5, 1996}, key::kPgUp, "", {12, 5, 1995}},
      {"LAST MONTH", {1, 5, 1996}, 0, "LAST MONTH", {12, 5, 1995}},
      {"NEXT YEAR", {3, 10, 1995}, 0, "NEXT YEAR", {3, 10, 1996}},
      {"LAST YEAR", {3, 10, 1995}, 0, "LAST YEAR ", {3, 10, 1994}},
      {"Home", {8, 20, 1995}, key::kHome, "", {1, 20, 1995}},
      {"End", {8, 20, 1995}, key::kEnd, "", {12, 20, 1995}},
      {"Right on the last day", {1, 31, 1995}, key::kRight, "", {2, 1, 1995}},
      {"Left on the first day", {3, 1, 1996}, key::kLeft, "", {2, 29, 1996}},
      {"Up on the 3rd", {3, 3, 1995}, key::kUp, "", {2, 24, 1995}},
      {"Down", {12, 28, 1995}, key::kDown, "", {1, 4, 1996}},
      {"a day the next month lacks", {1, 31, 1995}, 0, "NEXT MONTH", {2, 28, 1995}},
      {"February 29, next year", {2, 29, 2024}, 0, "NEXT YEAR", {2, 28, 2025}},
      {"PgDn from a 31st", {10, 31, 1995}, key::kPgDn, "", {11, 30, 1995}},
      {"a day cell", {3, 10, 1995}, 0, "7   ", {3, 7, 1995}},
      {"a day the month lacks", {2, 10, 1995}, 0, "30", {2, 10, 1995}},
      {"an unknown key", {3, 10, 1995}, key::kTab, "", {3, 10, 1995}},
      {"an unknown word", {3, 10, 1995}, 0, "F9_KEY", {3, 10, 1995}},
  };
  for (const Move& c : cases) {
    SCOPED_TRACE(c.name);
    Calendar cal = openedOn(c.from);
    EXPECT_EQ(c.apply(cal), Outcome::kNextPass);
    EXPECT_EQ(ymd(cal.date()), c.to);
    const MonthPage page = cal.page();
    EXPECT_EQ(page.month, c.to.month);
    EXPECT_EQ(page.year, c.to.year);
    EXPECT_EQ(page.days[size_t(page.chosenWeek)][size_t(page.chosenWeekday)], c.to.day);
  }
}

TEST(Calendar, StopsAtTheEndsOfTheDayNumbers) {
  const Move cases[] = {
      {"PgUp in January 1801", {1, 20, 1801}, key::kPgUp, ""},
      {"LAST MONTH in January 1801", {1, 20, 1801}, 0, "LAST MONTH"},
      {"LAST YEAR in 1801", {11, 20, 1801}, 0, "LAST YEAR"},
      {"Left on January 1, 1801", {1, 1, 1801}, key::kLeft, ""},
      {"Up in the first week", {1, 6, 1801}, key::kUp, ""},
      {"PgDn in December 2099", {12, 20, 2099}, key::kPgDn, ""},
      {"NEXT YEAR in 2099", {2, 20, 2099}, 0, "NEXT YEAR"},
      {"Right on December 31, 2099", {12, 31, 2099}, key::kRight, ""},
      {"Down in the last week", {12, 26, 2099}, key::kDown, ""},
  };
  for (const Move& c : cases) {
    SCOPED_TRACE(c.name);
    Calendar cal = openedOn(c.from);
    EXPECT_EQ(c.apply(cal), Outcome::kRefused);
    EXPECT_EQ(ymd(cal.date()), c.from);
  }
  // Up to the limits is fine.
  Calendar cal = openedOn({2, 20, 1801});
  EXPECT_EQ(cal.key(key::kPgUp), Outcome::kNextPass);
  EXPECT_EQ(cal.key(key::kHome), Outcome::kNextPass);
  cal = openedOn({12, 30, 2099});
  EXPECT_EQ(cal.key(key::kRight), Outcome::kNextPass);
  EXPECT_EQ(cal.page().days[4][4], 31);  // December 31, 2099: a Thursday
}

TEST(Calendar, Jumps) {
  Calendar cal = openedOn({3, 1, 1995});
  cal.setJumpDays(100);
  EXPECT_EQ(cal.jump(-1), Outcome::kNextPass);
  EXPECT_EQ(ymd(cal.date()), (Ymd{11, 21, 1994}));
  EXPECT_EQ(cal.page().month, 11);
  EXPECT_EQ(cal.jump(1), Outcome::kNextPass);
  EXPECT_EQ(ymd(cal.date()), (Ymd{3, 1, 1995}));
  cal.setJumpDays(0);
  EXPECT_EQ(cal.jump(1), Outcome::kNextPass);
  EXPECT_EQ(ymd(cal.date()), (Ymd{3, 1, 1995}));

  cal = openedOn({12, 1, 2099});
  cal.setJumpDays(999);
  EXPECT_EQ(cal.jump(1), Outcome::kRefused);
  EXPECT_EQ(ymd(cal.date()), (Ymd{12, 1, 2099}));
  EXPECT_EQ(cal.jumpDays(), 999);  // kept for the next jump

  EXPECT_EQ(cal.word("+", 0), Outcome::kJumpAhead);
  EXPECT_EQ(cal.word("\xC4", 0), Outcome::kJumpBack);
}

TEST(Calendar, DoubleClickWithinHalfASecond) {
  // 18.2 ticks a second: 9 ticks are 0.49 s, 10 ticks 0.55 s.
  EXPECT_TRUE(isDoubleClick(1000, 1009));
  EXPECT_FALSE(isDoubleClick(1000, 1010));
  EXPECT_TRUE(isDoubleClick(1009, 1000));
  EXPECT_TRUE(isDoubleClick(5, 5));

  Calendar cal = openedOn({3, 10, 1995});
  EXPECT_EQ(cal.word("5", 1000), Outcome::kNextPass);
  EXPECT_EQ(cal.word("9", 1009), Outcome::kPaste);  // the day of the first click is pasted
  EXPECT_EQ(cal.pasteText(), "030595");

  cal = openedOn({3, 10, 1995});
  EXPECT_EQ(cal.word("5", 1000), Outcome::kNextPass);
  EXPECT_EQ(cal.word("9", 1010), Outcome::kNextPass);
  EXPECT_EQ(ymd(cal.date()), (Ymd{3, 9, 1995}));

  // A new opening forgets the last click.
  cal.open("", 0);
  EXPECT_EQ(cal.word("9", 1011), Outcome::kNextPass);
}

TEST(Calendar, RefusesAClickOnNothing) {
  Calendar cal = openedOn({3, 10, 1995});
  EXPECT_EQ(cal.word("", 0), Outcome::kRefused);
  EXPECT_EQ(cal.word("    ", 0), Outcome::kRefused);
}

// Opened from a date field, the calendar stops at the years that field reads two digits as, so
// that the date pasted comes back as the date shown; from elsewhere it goes on.
TEST(Calendar, FromADateFieldItStaysWithinTheYearsThePasteReadsBackAs) {
  const Years window = twoDigitYears();
  ASSERT_EQ(window.first, 1969);
  ASSERT_EQ(window.last, 2068);
  struct Case {
    const char* field;
    int key;
    const char* word;
  };
  const Case cases[] = {
      {"123168", key::kPgDn, ""}, {"121568", 0, "NEXT YEAR"}, {"123168", key::kRight, ""},
      {"010169", key::kPgUp, ""}, {"011569", 0, "LAST YEAR"}, {"010169", key::kLeft, ""},
  };
  const auto datePicture = *screen::Picture::parse("@d");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.word);
    Calendar cal;
    cal.open(c.field, day(kToday), window);
    const int32_t opened = cal.date();
    EXPECT_EQ(c.key != 0 ? cal.key(c.key) : cal.word(c.word, 0), Outcome::kRefused);
    EXPECT_EQ(cal.date(), opened);
    const auto readBack = screen::parse(datePicture, cal.pasteText());
    ASSERT_TRUE(readBack);
    EXPECT_EQ(static_cast<int32_t>(readBack->number), cal.date());
    Calendar fromTools;
    fromTools.open(c.field, day(kToday));
    EXPECT_EQ(c.key != 0 ? fromTools.key(c.key) : fromTools.word(c.word, 0), Outcome::kNextPass);
  }
  // A date last shown outside the years is passed over for today.
  Calendar cal = openedOn({7, 4, 1850});
  cal.leave();
  cal.open("", day(kToday), window);
  EXPECT_EQ(ymd(cal.date()), kToday);
}

TEST(Calendar, EnterPastesSixDigitsThenEnter) {
  struct Case {
    Ymd date;
    const char* text;
  };
  const Case cases[] = {{{12, 25, 1995}, "122595"},
                        {{7, 4, 2005}, "070405"},
                        {{1, 1, 1900}, "010100"},
                        {{1, 1, 2000}, "010100"}};
  for (const Case& c : cases) {
    Calendar cal = openedOn(c.date);
    EXPECT_EQ(cal.key(key::kEnter), Outcome::kPaste);
    EXPECT_EQ(cal.pasteText(), c.text);
  }
  const Calendar cal = openedOn({7, 4, 2005});
  const std::vector<uint16_t> keys = {'0', '7', '0', '4', '0', '5', pc::word::kEnter};
  EXPECT_EQ(cal.pasteKeys(), keys);
}

TEST(MonthPage, CellsOfTheMonth) {
  // January 1995 starts on a Sunday: the 1st in the top-left cell, five rows used.
  MonthPage page = monthPage(day({1, 17, 1995}));
  EXPECT_EQ(page.monthName(), "  January");
  EXPECT_EQ(page.days[0][0], 1);
  EXPECT_EQ(page.days[4][2], 31);
  EXPECT_EQ(page.days[5][0], 0);
  EXPECT_EQ(page.chosenWeek, 2);
  EXPECT_EQ(page.chosenWeekday, 2);
  // A 31-day month starting on a Friday or a Saturday needs the sixth row.
  page = monthPage(day({12, 1, 1995}));
  EXPECT_EQ(page.monthName(), " December");
  EXPECT_EQ(page.days[0][4], 0);
  EXPECT_EQ(page.days[0][5], 1);
  EXPECT_EQ(page.days[5][0], 31);
  page = monthPage(day({1, 1, 2000}));
  EXPECT_EQ(page.days[0][6], 1);
  EXPECT_EQ(page.days[5][1], 31);
  // February of a year that is not a leap year, starting on a Sunday, fills four rows exactly.
  page = monthPage(day({2, 1, 2015}));
  EXPECT_EQ(page.days[3][6], 28);
  EXPECT_EQ(page.days[4][0], 0);
  // The first month of the day numbers.
  page = monthPage(day({1, 1, 1801}));
  EXPECT_EQ(page.days[0][4], 1);
}

}  // namespace
}  // namespace wb::tools
