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
constexpr Column kDate{3, "@d"};
constexpr Column kCompany{13, "@s15"};
constexpr Column kFrom{30, "@s3"};
constexpr Column kTo{37, "@s3"};
constexpr Column kMiles{43, "@n9,"};
constexpr Column kBonus{53, "@n6,"};
// Miles and bonus together reach eight digits: one column wider than Miles, to the left, so
// that it still ends under the heading's column.
constexpr Column kTotal{62, "@n10,"};
constexpr int kTagAt = 75;
constexpr int kRowStart = 2;
constexpr int kRowWidth = 77;

void put(std::string& row, int at, std::string_view text) {
  row.replace(static_cast<size_t>(at - kRowStart), text.size(), text);
}

const Picture& picture(const Column& c) {
  // Parsed once per column; the pictures are constants.
  static const Picture date = *Picture::parse(kDate.picture);
  static const Picture text15 = *Picture::parse(kCompany.picture);
  static const Picture text3 = *Picture::parse(kFrom.picture);
  static const Picture miles = *Picture::parse(kMiles.picture);
  static const Picture bonus = *Picture::parse(kBonus.picture);
  static const Picture total = *Picture::parse(kTotal.picture);
  if (&c == &kDate) return date;
  if (&c == &kCompany) return text15;
  if (&c == &kFrom || &c == &kTo) return text3;
  if (&c == &kBonus) return bonus;
  if (&c == &kTotal) return total;
  return miles;
}

}  // namespace

std::string flightRow(const decl::FlightsRecord& r, bool tagged) {
  std::string row(kRowWidth, ' ');
  const int32_t miles = r.MILES, bonus = r.BONUS;
  put(row, kDate.at,
      screen::format(picture(kDate), {.text = {}, .number = double(int32_t(r.FLIGHTDATE))}));
  put(row, kCompany.at, screen::formatText(picture(kCompany), store::raw(r.COMPANY)));
  put(row, kFrom.at, screen::formatText(picture(kFrom), store::raw(r.FROM)));
  put(row, kTo.at, screen::formatText(picture(kTo), store::raw(r.DESTINATION)));
  put(row, kMiles.at, screen::formatNumber(picture(kMiles), miles));
  put(row, kBonus.at, screen::formatNumber(picture(kBonus), bonus));
  put(row, kTotal.at, screen::formatNumber(picture(kTotal), double(miles) + double(bonus)));
  if (tagged) put(row, kTagAt, std::string(1, tables::kTagMark));
  return row;
}

}  // namespace wb::log
