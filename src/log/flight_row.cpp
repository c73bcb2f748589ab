/*
 * Builds one 77-character flight log row: a blank string into which each field's formatted text is
 * written at its screen column, shifted by the row's start column 2. Each Column pairs a screen
 * column with a picture string. picture() parses every picture once into function-local statics
 * and picks one by the Column's address. flightRow formats the date, company, from, to, miles,
 * bonus and their sum, and writes the tag mark at column 75 only when the row is tagged.
 */
#include <cstring>

#include "log/flight_log.h"
#include "runtime/screen/picture.h"
#include "runtime/store/fields.h"
#include "tables/tag_table.h"

namespace wb::log {
namespace {

using screen::Picture;

// Columns within the row, which starts at screen column 2.
struct Column {
  int at;  // screen column
  const char* picture;
};
constexpr Column kDateColumn{3, "@d"};
constexpr Column kCompanyColumn{13, "@s15"};
constexpr Column kFromColumn{30, "@s3"};
constexpr Column kToColumn{37, "@s3"};
constexpr Column kMilesColumn{43, "@n9,"};
constexpr Column kBonusColumn{53, "@n6,"};
// Miles and bonus together reach eight digits: one column wider than Miles, to the left, so
// that it still ends under the heading's column.
constexpr Column kTotal{62, "@n10,"};
constexpr int kTagAt = 75;
constexpr int kRowStart = 2;
constexpr int kRowWidth = 77;

void put(std::string& row, int at, std::string_view text) {
  // A screen column maps to index at - 2, so the company at column 13 lands at index 11. The text
  // overwrites as many blanks as it has characters, which keeps the row at 77 when a field fits
  // its column.
  row.replace(static_cast<size_t>(at - kRowStart), text.size(), text);
}

const Picture& picture(const Column& c) {
  // Parsed once per column; the pictures are constants.
  static const Picture date = *Picture::parse(kDateColumn.picture);
  static const Picture text15 = *Picture::parse(kCompanyColumn.picture);
  static const Picture text3 = *Picture::parse(kFromColumn.picture);
  static const Picture miles = *Picture::parse(kMilesColumn.picture);
  static const Picture bonus = *Picture::parse(kBonusColumn.picture);
  static const Picture total = *Picture::parse(kTotal.picture);
  // The match is by address, not by value. From and To share one parsed "@s3", and any other
  // Column falls through to the miles picture.
  if (&c == &kDateColumn) return date;
  if (&c == &kCompanyColumn) return text15;
  if (&c == &kFromColumn || &c == &kToColumn) return text3;
  if (&c == &kBonusColumn) return bonus;
  if (&c == &kTotal) return total;
  return miles;
}

}  // namespace

std::string flightRow(const decl::FlightsRecord& r, bool tagged) {
  std::string row(kRowWidth, ' ');
  const int32_t miles = r.MILES, bonus = r.BONUS;
  put(row, kDateColumn.at,
      screen::format(picture(kDateColumn), {.text = {}, .number = double(int32_t(r.FLIGHTDATE))}));
  put(row, kCompanyColumn.at, screen::formatText(picture(kCompanyColumn), store::raw(r.COMPANY)));
  put(row, kFromColumn.at, screen::formatText(picture(kFromColumn), store::raw(r.FROM)));
  put(row, kToColumn.at, screen::formatText(picture(kToColumn), store::raw(r.DESTINATION)));
  put(row, kMilesColumn.at, screen::formatNumber(picture(kMilesColumn), miles));
  put(row, kBonusColumn.at, screen::formatNumber(picture(kBonusColumn), bonus));
  // The sum is formed in double, so two large int32 values add without wrapping.
  put(row, kTotal.at, screen::formatNumber(picture(kTotal), double(miles) + double(bonus)));
  // Column 75 is index 73, inside the 77-wide row; untagged rows keep a blank there.
  if (tagged) put(row, kTagAt, std::string(1, tables::kTagMark));
  return row;
}

}  // namespace wb::log
