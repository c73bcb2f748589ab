// Cells written into a report line show what the screens' pictures show, byte for byte.
#include "tablix/cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/pc/dates.h"

namespace wb::tablix {
namespace {

TEST(Cells, NumbersAsThePicturesShowThem) {
  const char* pictures[] = {"@n-12,",   "@n12",   "@n6,",     "@n9,",   "@n-6.2",
                            "@n8.3b",   "@n-5b",  "@n3",      "@n-4",   "@n1",
                            "@n-20,.4", "@n40,",  "@n-40,.6", "@n25.6", "@n-30,.2b",
                            "@n4.2",    "@n-7.3", "@n-7,b",   "@n5,",   "@n-8,"};
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {
      0,          -0.0,          1,           -1,        7.5,      -7.5,
      0.004,      -0.004,        0.005,       -0.005,    999,      1000,
      -1000,      12345.678,     99999999,    100000000, -9999999, -10000000,
      2147483647, -2147483648.0, 1e16,        1e17,      -1e17,    123456789012345.0,
      99999,      -99999,        999999,      -999999,   1000000,  -1000000,
      inf,        -inf,          std::nan("")};
  for (const char* text : pictures) {
    const auto picture = screen::Picture::parse(text);
    ASSERT_TRUE(picture) << text;
    for (double v : values) {
      // An entry's value (a double) and a total's (a long double) show alike.
      std::string cell(static_cast<size_t>(picture->width), '?');
      NumberPicture(*picture).format(v, cell.data());
      EXPECT_EQ(cell, screen::formatNumber(*picture, v)) << text << " " << v;
      std::string total(static_cast<size_t>(picture->width), '?');
      NumberPicture(*picture).format(static_cast<long double>(v), total.data());
      EXPECT_EQ(total, cell) << text << " " << v;
      // And a whole number, as a sum of LONG fields gives it.
      if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 0x1p62) {
        std::string whole(static_cast<size_t>(picture->width), '?');
        NumberPicture(*picture).format(static_cast<int64_t>(v), whole.data());
        EXPECT_EQ(whole, screen::formatNumber(*picture, v)) << text << " " << v << " (whole)";
      }
    }
  }
}

TEST(Cells, ColumnsPutTextNumbersAndDatesInTheirPlaces) {
  // A record of a date, a text and a number, little-endian as the store keeps them.
  uint8_t record[12] = {0};
  const auto term = [](store::FieldType type, uint16_t offset, uint16_t length) {
    Expr::Term t;
    t.kind = Expr::Term::Kind::kField;
    t.type = type;
    t.offset = offset;
    t.length = length;
    return t;
  };
  Column date{"When", *screen::Picture::parse("@d"), false, false, 10, 2, {}, {}};
  date.value.terms = {term(store::FieldType::Long, 0, 4)};
  Column name{"Name", *screen::Picture::parse("@s3"), false, false, 5, 13, {}, {}};
  name.value.terms = {term(store::FieldType::String, 4, 4)};
  name.value.textValue = true;
  Column miles{"Miles", *screen::Picture::parse("@n-7,"), true, true, 9, 19, {}, {}};
  miles.value.terms = {term(store::FieldType::Long, 8, 4)};
  CellWriter cells[] = {CellWriter(date), CellWriter(name), CellWriter(miles)};

  const auto lineOf = [&](int32_t day, const char* text, int32_t number) {
    std::memcpy(record, &day, 4);
    std::memcpy(record + 4, text, 4);
    std::memcpy(record + 8, &number, 4);
    std::string line(28, ' ');
    for (CellWriter& c : cells) c.put(record, line);
    return line;
  };
  EXPECT_EQ(lineOf(0, "Bost", 1234), "             Bos       1,234");
  // A day and one 4096 days later share a place among the known dates.
  const auto shown = [&](int32_t d) { return screen::format(date.picture, {"", double(d)}); };
  const int32_t day = pc::dateOf(1, 2, 2003);
  ASSERT_EQ(shown(day), "01/02/03");
  EXPECT_EQ(lineOf(day, "ab  ", -5), "  " + shown(day) + "   ab" + std::string(11, ' ') + "-5");
  EXPECT_EQ(lineOf(day + 4096, "x\x82  ", 0),
            "  " + shown(day + 4096) + "   x\x82" + std::string(12, ' ') + "0");
  EXPECT_EQ(lineOf(day, "    ", 99999999), "  " + shown(day) + std::string(11, ' ') + "*******");
  // A line too short for a cell is lengthened to hold it.
  lineOf(day, "ab  ", -5);
  std::string shortLine(4, ' ');
  cells[1].put(record, shortLine);
  EXPECT_EQ(shortLine, std::string(13, ' ') + "ab");
  shortLine.assign(4, ' ');
  cells[2].put(record, shortLine);
  EXPECT_EQ(shortLine, std::string(21, ' ') + "     -5");
}

}  // namespace
}  // namespace wb::tablix
