#include "import/flight_row.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "import/blanks.h"
#include "import/flight_columns.h"
#include "runtime/pc/cp437.h"
#include "runtime/screen/picture.h"
#include "runtime/store/fields.h"

namespace wb::importer {

namespace {

using screen::Picture;

constexpr std::string_view kDateForms = "mm/dd/yy, mm/dd/yyyy or yyyy-mm-dd";

// A column with what checking it needs: its picture and where its field lies in the record.
struct ColumnCheck {
  const FlightColumn* column;
  Picture picture;
  const store::FieldDecl* field;
  std::string numberRange;  // "from 0 to 9,999,999" for number pictures
};

const store::FieldDecl* fieldNamed(std::string_view name) {
  for (const store::FieldDecl& f : decl::FLIGHTS_DECL.fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const std::vector<ColumnCheck>& columnChecks() {
  static const std::vector<ColumnCheck> checks = [] {
    std::vector<ColumnCheck> out;
    for (const FlightColumn& c : flightColumns()) {
      ColumnCheck check{&c, Picture::parse(c.picture).value_or(Picture{}), fieldNamed(c.field), {}};
      if (check.picture.kind == Picture::Kind::kNumber) {
        const double largest = std::pow(10.0, check.picture.integerDigits()) - 1;
        std::string shown = screen::formatNumber(check.picture, largest);
        shown.erase(0, shown.find_first_not_of(' '));
        check.numberRange = "from 0 to " + shown;
      }
      out.push_back(std::move(check));
    }
    return out;
  }();
  return checks;
}

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A whole number as people write one: digits, or digits in groups of three parted by commas
// ("12,345"); the digits alone, or nullopt for anything else ("1.5", "2,5", ",").
std::optional<std::string> wholeNumber(std::string_view text) {
  if (isDigits(text)) return std::string(text);
  const size_t first = text.find(',');
  if (first == std::string_view::npos || first == 0 || first > 3) return std::nullopt;
  std::string digits(text.substr(0, first));
  if (!isDigits(digits)) return std::nullopt;
  for (size_t at = first; at < text.size(); at += 4) {
    const std::string_view group = text.substr(at + 1, 3);
    if (text[at] != ',' || group.size() != 3 || !isDigits(group)) return std::nullopt;
    digits += group;
  }
  return digits;
}

// A spreadsheet runs a cell that starts with one of the first six; the report writer's export
// puts an apostrophe before such a value, and before one that starts with an apostrophe itself,
// which is taken off here (and only before them): every text comes back as it was exported.
constexpr std::string_view kGuardedStarts = "=+-@\t\r'";

void withoutFormulaGuard(std::string& value) {
  if (value.size() > 1 && value[0] == '\'' &&
      kGuardedStarts.find(value[1]) != std::string_view::npos) {
    value.erase(0, 1);
  }
}

// yyyy-mm-dd in the form's own order, mm/dd/yyyy; other text as it is.
std::string inFormOrder(std::string_view date) {
  const size_t first = date.find('-');
  const size_t second = first == std::string_view::npos ? first : date.find('-', first + 1);
  if (second == std::string_view::npos) return std::string(date);
  const std::string_view year = date.substr(0, first);
  const std::string_view month = date.substr(first + 1, second - first - 1);
  const std::string_view day = date.substr(second + 1);
  if (year.size() != 4 || !isDigits(year) || month.size() > 2 || !isDigits(month) ||
      day.size() > 2 || !isDigits(day)) {
    return std::string(date);
  }
  return std::string(month) + "/" + std::string(day) + "/" + std::string(year);
}

uint8_t* fieldBytes(decl::FlightsRecord& record, const store::FieldDecl& f) {
  return reinterpret_cast<uint8_t*>(&record) + f.offset;
}

void storeText(decl::FlightsRecord& record, const store::FieldDecl& f, std::string_view text) {
  uint8_t* at = fieldBytes(record, f);
  const size_t n = std::min<size_t>(text.size(), f.length);
  std::memset(at, ' ', f.length);
  std::memcpy(at, text.data(), n);
}

void storeNumber(decl::FlightsRecord& record, const store::FieldDecl& f, int32_t value) {
  *reinterpret_cast<store::LongField*>(fieldBytes(record, f)) = value;
}

// The value refused, with why; nullopt when it was taken into the record.
std::optional<std::string> takeValue(const ColumnCheck& check, std::string_view value,
                                     decl::FlightsRecord& record) {
  const Picture& p = check.picture;
  const store::FieldDecl& field = *check.field;
  const std::string_view bare = withoutBlanks(value);
  if (!check.column->items.empty()) {
    for (std::string_view item : check.column->items) {
      if (!bare.empty() && bare.size() <= item.size() &&
          pc::cp437Upper(bare) == pc::cp437Upper(item.substr(0, bare.size()))) {
        storeText(record, field, item);
        return std::nullopt;
      }
    }
    return quoted(value) + " is not " + listOf(check.column->items, "or") +
           " (or their first letters)";
  }
  switch (p.kind) {
    case Picture::Kind::kDate: {
      const auto date = screen::parse(p, inFormOrder(bare));
      if (!date || date->number == 0) {
        return quoted(value) + " is not a date (" + std::string(kDateForms) + ")";
      }
      storeNumber(record, field, static_cast<int32_t>(date->number));
      return std::nullopt;
    }
    case Picture::Kind::kNumber: {
      const std::optional<std::string> digits = wholeNumber(bare);
      if (!digits) {
        return quoted(value) + " is not a whole number " + check.numberRange +
               " (thousands parted by commas: 12,345)";
      }
      const auto number = screen::parse(p, *digits);
      if (!number) return quoted(value) + " is not a number " + check.numberRange;
      storeNumber(record, field, static_cast<int32_t>(number->number));
      return std::nullopt;
    }
    case Picture::Kind::kText: {
      for (size_t i = 0; i < value.size(); ++i) {
        if (!screen::acceptChar(p, static_cast<uint8_t>(value[i]))) {
          return "character " + std::to_string(i + 1) + " is a control character";
        }
      }
      const auto text = screen::parse(p, value);
      if (!text) {
        return quoted(value) + " is longer than " + std::to_string(p.width) + " characters";
      }
      storeText(record, field, text->text);
      return std::nullopt;
    }
    case Picture::Kind::kNone:
      break;
  }
  return std::nullopt;
}

// What a new entry starts with on the form: blank texts, zero numbers, the first item of a menu.
void takeDefault(const ColumnCheck& check, decl::FlightsRecord& record) {
  if (!check.column->items.empty()) {
    storeText(record, *check.field, check.column->items.front());
  } else if (check.picture.kind == Picture::Kind::kText) {
    storeText(record, *check.field, "");
  } else {
    storeNumber(record, *check.field, 0);
  }
}

// Miles left out: those between the row's airports when it is a flight and both are known; why
// not otherwise.
std::optional<std::string> takeComputedMiles(const ColumnCheck& check,
                                             const geo::AirportTable* airports,
                                             decl::FlightsRecord& record) {
  constexpr std::string_view kRequired = "blank, but required";
  if (!airports || !airports->problem().empty() || record.TYPE[0] != 'A') {
    return std::string(kRequired);
  }
  const std::string_view from(record.FROM, sizeof record.FROM);
  const std::string_view to(record.DESTINATION, sizeof record.DESTINATION);
  for (const std::string_view code : {from, to}) {
    if (withoutBlanks(code).empty()) return std::string(kRequired);
    if (!airports->find(code)) {
      return std::string(kRequired) + ": " + quoted(withoutBlanks(code)) +
             " is no known airport to compute them from";
    }
  }
  storeNumber(record, *check.field, *airports->miles(from, to));
  return std::nullopt;
}

}  // namespace

bool checkFlightRow(const ColumnPlaces& places, std::span<const std::string> fields,
                    Encoding encoding, int line, ProblemList& problems, decl::FlightsRecord& record,
                    const geo::AirportTable* airports) {
  if (fields.size() != places.fieldCount) {
    problems.add({line, "",
                  "has " + std::to_string(fields.size()) + " fields; the header has " +
                      std::to_string(places.fieldCount)});
    return false;
  }
  const auto& checks = columnChecks();
  bool good = true;
  std::string value;
  const ColumnCheck* computed = nullptr;  // a column to compute once the airports are read
  for (size_t k = 0; k < checks.size(); ++k) {
    const ColumnCheck& check = checks[k];
    const std::string_view column = check.column->name;
    const int at = places.fieldOf[k];
    if (at < 0) {
      if (check.column->fromAirports) computed = &check;
      takeDefault(check, record);
      continue;
    }
    if (const auto bad = toPc(fields[static_cast<size_t>(at)], encoding, value)) {
      problems.add({line, std::string(column), bad->reason});
      good = false;
      continue;
    }
    withoutFormulaGuard(value);
    if (withoutBlanks(value).empty()) {
      if (check.column->fromAirports) computed = &check;
      if (check.column->required) {
        problems.add({line, std::string(column), "blank, but required"});
        good = false;
      }
      takeDefault(check, record);
      continue;
    }
    if (auto refused = takeValue(check, value, record)) {
      problems.add({line, std::string(column), std::move(*refused)});
      good = false;
    }
  }
  if (computed && good) {
    if (auto refused = takeComputedMiles(*computed, airports, record)) {
      problems.add({line, std::string(computed->column->name), std::move(*refused)});
      good = false;
    }
  }
  return good;
}

}  // namespace wb::importer
