/*
 * Tests readFlightCsv, which turns CSV bytes into FlightsRecord entries and a list of Problems,
 * each with a line, a column and a reason. Most cases start from one good row under the full
 * header and change a single field with rowWith, so any refusal belongs to that field. Bad rows
 * are refused one by one while the good rows around them are still read, but a bad header stops
 * every row from being read. Other tests cover date forms, how values are fitted to the record's
 * fixed-width fields, default values for missing columns, the cap on listed problems and how the
 * file's encoding is chosen.
 */
#include "import/flight_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/pc/dates.h"
#include "runtime/store/fields.h"

namespace wb::importer {
namespace {

constexpr std::string_view kHeader = "date,program,type,company,from,to,miles,bonus,posted\r\n";
constexpr std::string_view kGoodRow = "01/15/2024,AA,A,Delta,JFK,LAX,2475,500,N";

// A good row with one of its fields replaced.
std::string rowWith(size_t field, std::string_view value) {
  // Splits kGoodRow at each comma, which works because none of its fields is quoted, then puts
  // value in unchanged. A value holding commas or quotes must bring its own CSV quoting. For
  // example, rowWith(kMiles, "x") gives "01/15/2024,AA,A,Delta,JFK,LAX,x,500,N".
  std::vector<std::string> fields;
  std::string_view rest = kGoodRow;
  for (size_t at; (at = rest.find(',')) != std::string_view::npos; rest.remove_prefix(at + 1)) {
    fields.emplace_back(rest.substr(0, at));
  }
  fields.emplace_back(rest);
  fields[field] = value;
  std::string row;
  for (const std::string& f : fields) row += (row.empty() ? "" : ",") + f;
  return row;
}

}  // namespace

// Defined outside the unnamed namespace so that gtest can find it and show a failed Problem
// comparison as its describe text.
void PrintTo(const Problem& p, std::ostream* os) {
  *os << describe(p);
}

namespace {

// The positions of kGoodRow's fields, which follow kHeader's column order.
enum Field : size_t { kDate, kProgram, kType, kCompany, kFrom, kTo, kMiles, kBonus, kPosted };

struct BadRow {
  std::string row;
  std::string column;  // "" for the whole line
  std::string reason;
};

void PrintTo(const BadRow& c, std::ostream* os) {
  *os << c.row;
}

class BadRows : public ::testing::TestWithParam<BadRow> {};

// Each row is refused alone, at its line (3: a good row comes first), with its column and reason;
// nothing of the file is taken.
TEST_P(BadRows, AreRefusedWithLineColumnAndReason) {
  const BadRow& c = GetParam();
  const FlightCsv csv = readFlightCsv(std::string(kHeader) + std::string(kGoodRow) + "\r\n" +
                                      c.row + "\r\n" + std::string(kGoodRow) + "\r\n");
  ASSERT_EQ(csv.problems.count(), 1u);
  EXPECT_EQ(csv.problems.listed()[0], (Problem{2 + 1, c.column, c.reason}));
  EXPECT_EQ(csv.flights.size(), 2u) << "only the good rows are entries";
}

// kMilesRefusal is for values written as proper numbers that lie out of range. kMilesNotWhole is
// for anything not written as a whole number, a minus sign included.
const std::string kDateRefusal = " is not a date (mm/dd/yy, mm/dd/yyyy or yyyy-mm-dd)";
const std::string kMilesRefusal = " is not a number from 0 to 9,999,999";
const std::string kMilesNotWhole =
    " is not a whole number from 0 to 9,999,999 (thousands parted by commas: 12,345)";

// 02/29/23 fails because 2023 has no 29 February, and 2100-01-01 is past the last day taken,
// 2099-12-31. "character 4" counts the control character's position from 1. Wrong field counts and
// the reader's malformations are whole-line problems, so their column is "".
const BadRow kBadRows[] = {
    {rowWith(kDate, "02/30/2024"), "date", "\"02/30/2024\"" + kDateRefusal},
    {rowWith(kDate, "02/29/23"), "date", "\"02/29/23\"" + kDateRefusal},
    {rowWith(kDate, "13/01/24"), "date", "\"13/01/24\"" + kDateRefusal},
    {rowWith(kDate, "2024-02-30"), "date", "\"2024-02-30\"" + kDateRefusal},
    {rowWith(kDate, "24-01-15"), "date", "\"24-01-15\"" + kDateRefusal},
    {rowWith(kDate, "2100-01-01"), "date", "\"2100-01-01\"" + kDateRefusal},
    {rowWith(kDate, "1/15"), "date", "\"1/15\"" + kDateRefusal},
    {rowWith(kDate, "01/15/024"), "date", "\"01/15/024\"" + kDateRefusal},
    {rowWith(kDate, "00/00/00"), "date", "\"00/00/00\"" + kDateRefusal},
    {rowWith(kDate, "Jan 15 2024"), "date", "\"Jan 15 2024\"" + kDateRefusal},
    {rowWith(kDate, "  "), "date", "blank, but required"},
    {rowWith(kProgram, "AAA"), "program", "\"AAA\" is longer than 2 characters"},
    {rowWith(kType, "X"), "type",
     "\"X\" is not Air, Car rental, Hotel or Other (or their first letters)"},
    {rowWith(kType, "Airline"), "type",
     "\"Airline\" is not Air, Car rental, Hotel or Other (or their first letters)"},
    {rowWith(kCompany, ""), "company", "blank, but required"},
    {rowWith(kCompany, "Lufthansa Cargo AG"), "company",
     "\"Lufthansa Cargo AG\" is longer than 15 characters"},
    {rowWith(kCompany, "\"Del\tta\""), "company", "character 4 is a control character"},
    {rowWith(kCompany, "\"Del\r\nta\""), "company", "character 4 is a control character"},
    {rowWith(kCompany,
             "\xE2\x82\xAC"
             "uro"),
     "company", "\"\xE2\x82\xAC\" (U+20AC) is not in the PC character set"},
    {rowWith(kFrom, "JFKX"), "from", "\"JFKX\" is longer than 3 characters"},
    {rowWith(kTo, "L A X"), "to", "\"L A X\" is longer than 3 characters"},
    {rowWith(kMiles, ""), "miles", "blank, but required"},
    {rowWith(kMiles, "-5"), "miles", "\"-5\"" + kMilesNotWhole},
    {rowWith(kMiles, "10000000"), "miles", "\"10000000\"" + kMilesRefusal},
    {rowWith(kMiles, "\"10,000,000\""), "miles", "\"10,000,000\"" + kMilesRefusal},
    {rowWith(kMiles, "9999999.5"), "miles", "\"9999999.5\"" + kMilesNotWhole},
    {rowWith(kMiles, "12a"), "miles", "\"12a\"" + kMilesNotWhole},
    {rowWith(kMiles, "1e3"), "miles", "\"1e3\"" + kMilesNotWhole},
    // Only whole numbers, with commas only between groups of three digits.
    {rowWith(kMiles, "1.5"), "miles", "\"1.5\"" + kMilesNotWhole},
    {rowWith(kMiles, "\"2,5\""), "miles", "\"2,5\"" + kMilesNotWhole},
    {rowWith(kMiles, "\"1,2,3,4\""), "miles", "\"1,2,3,4\"" + kMilesNotWhole},
    {rowWith(kMiles, "\",\""), "miles", "\",\"" + kMilesNotWhole},
    {rowWith(kMiles, "\",123\""), "miles", "\",123\"" + kMilesNotWhole},
    {rowWith(kMiles, "\"1234,567\""), "miles", "\"1234,567\"" + kMilesNotWhole},
    {rowWith(kMiles, "\"1,234,\""), "miles", "\"1,234,\"" + kMilesNotWhole},
    {rowWith(kMiles, "\"1 234\""), "miles", "\"1 234\"" + kMilesNotWhole},
    {rowWith(kBonus, "0.5"), "bonus",
     "\"0.5\" is not a whole number from 0 to 99,999 (thousands parted by commas: 12,345)"},
    {rowWith(kBonus, "100000"), "bonus", "\"100000\" is not a number from 0 to 99,999"},
    {rowWith(kPosted, "maybe"), "posted", "\"maybe\" is not Yes or No (or their first letters)"},
    {"01/15/2024,AA,A,Delta,JFK,LAX,2475,500", "", "has 8 fields; the header has 9"},
    {std::string(kGoodRow) + ",", "", "has 10 fields; the header has 9"},
    {"01/15/2024,AA,A,\"Delta\" Air,JFK,LAX,2475,500,N", "",
     "text after the closing quote of a field"},
    {"01/15/2024,AA,A,De\"lta,JFK,LAX,2475,500,N", "", "a quote inside a field that is not quoted"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadRows, ::testing::ValuesIn(kBadRows));

// Every problem becomes a test failure and exactly one flight is expected. With none, a zeroed
// record is returned so the caller's checks fail instead of reading an empty vector.
decl::FlightsRecord onlyFlight(std::string_view file) {
  const FlightCsv csv = readFlightCsv(file);
  for (const Problem& p : csv.problems.listed()) ADD_FAILURE() << describe(p);
  EXPECT_EQ(csv.flights.size(), 1u);
  return csv.flights.empty() ? decl::FlightsRecord{} : csv.flights[0];
}

int32_t dateOf(std::string_view value) {
  return onlyFlight(std::string(kHeader) + rowWith(kDate, value)).FLIGHTDATE;
}

// Two-digit years 68 and below fall in the 2000s and 69 and above in the 1900s. Blanks around the
// value are dropped, month and day may have one digit, and the accepted range ends exactly at
// kFirstDay and kLastDay.
TEST(GoodRows, DatesComeInThreeFormsWithTheFormsTwoDigitYears) {
  EXPECT_EQ(dateOf("01/15/2024"), pc::dateOf(1, 15, 2024));
  EXPECT_EQ(dateOf("1/5/2024"), pc::dateOf(1, 5, 2024));
  EXPECT_EQ(dateOf("2024-01-15"), pc::dateOf(1, 15, 2024));
  EXPECT_EQ(dateOf("1999-12-31"), pc::dateOf(12, 31, 1999));
  EXPECT_EQ(dateOf("02/29/2024"), pc::dateOf(2, 29, 2024));
  EXPECT_EQ(dateOf("01/15/68"), pc::dateOf(1, 15, 2068));
  EXPECT_EQ(dateOf("01/15/69"), pc::dateOf(1, 15, 1969));
  EXPECT_EQ(dateOf(" 03/04/05 "), pc::dateOf(3, 4, 2005));
  EXPECT_EQ(dateOf("01/01/1801"), pc::kFirstDay);
  EXPECT_EQ(dateOf("2099-12-31"), pc::kLastDay);
}

TEST(GoodRows, ValuesAreTakenAsTheFormTakesThem) {
  // The program is uppercased, "car rental" and "no" become C and N, and the quoted "1,234"
  // becomes 1234. The company keeps its case and comma and is padded with blanks to 15 characters.
  const auto f = onlyFlight(std::string(kHeader) +
                            "1/15/24,ua,car rental,\"Hertz, Inc.\",jfk,bos,\"1,234\",99999,no\r\n");
  EXPECT_EQ(store::raw(f.AIRPROGRAM), "UA");
  EXPECT_EQ(store::raw(f.TYPE), "C");
  EXPECT_EQ(store::raw(f.COMPANY), "Hertz, Inc.    ") << "the company as written";
  EXPECT_EQ(store::raw(f.FROM), "JFK");
  EXPECT_EQ(store::raw(f.DESTINATION), "BOS");
  EXPECT_EQ(f.MILES, 1234);
  EXPECT_EQ(f.BONUS, 99999);
  EXPECT_EQ(store::raw(f.POSTED), "N");

  EXPECT_EQ(store::raw(onlyFlight(std::string(kHeader) + rowWith(kType, "h")).TYPE), "H");
  EXPECT_EQ(store::raw(onlyFlight(std::string(kHeader) + rowWith(kPosted, "Y")).POSTED), "Y");
  EXPECT_EQ(onlyFlight(std::string(kHeader) + rowWith(kMiles, "\" 9,999,999 \"")).MILES, 9999999);
  EXPECT_EQ(onlyFlight(std::string(kHeader) + rowWith(kMiles, "0")).MILES, 0);
  EXPECT_EQ(
      store::raw(
          onlyFlight(std::string(kHeader) + rowWith(kCompany, "\"The \"\"Inn\"\"\"")).COMPANY),
      "The \"Inn\"      ");
  // The 19-character value is accepted because only blanks lie past the field's 15, whereas
  // "Lufthansa Cargo AG" is refused.
  EXPECT_EQ(
      store::raw(
          onlyFlight(std::string(kHeader) + rowWith(kCompany, "Lufthansa Cargo    ")).COMPANY),
      "Lufthansa Cargo")
      << "blanks past the field's width are only padding";
}

// The report writer's export puts an apostrophe before a value a spreadsheet would run as a
// formula, and before one that starts with an apostrophe; exactly that apostrophe is taken off,
// and no other.
TEST(GoodRows, TheExportsApostropheBeforeAFormulaIsTakenOff) {
  // One leading apostrophe is removed only when =, +, -, @ or another apostrophe comes right after
  // it. So "'Hare" and a lone "'" keep theirs, and in " '=x" the blank comes first, so nothing is
  // taken.
  const struct {
    const char* field;
    const char* company;
  } cases[] = {
      {"'=1+2", "=1+2"},     {"'+1", "+1"},       {"'-2+3", "-2+3"}, {"'@me", "@me"},
      {"\"'=A,B\"", "=A,B"}, {"'Hare", "'Hare"},  {"''=x", "'=x"},   {"'", "'"},
      {"\" '=x\"", " '=x"},  {"''Hare", "'Hare"}, {"''", "'"},       {"'''", "''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::string company = c.company;
    // The expected company is padded to the 15 characters the record stores.
    company.resize(15, ' ');
    EXPECT_EQ(store::raw(onlyFlight(std::string(kHeader) + rowWith(kCompany, c.field)).COMPANY),
              company);
  }
}

TEST(GoodRows, MissingOrBlankOptionalValuesTakeTheFormsStartingValues) {
  // Column names match in any case and any order. Columns left out take the same values as blank
  // ones, which the memcmp of the two whole records checks.
  const auto f = onlyFlight("MILES,Company,DATE\n500,Delta,2024-01-15");
  EXPECT_EQ(f.FLIGHTDATE, pc::dateOf(1, 15, 2024));
  EXPECT_EQ(store::raw(f.COMPANY), "Delta          ");
  EXPECT_EQ(f.MILES, 500);
  EXPECT_EQ(store::raw(f.AIRPROGRAM), "  ");
  EXPECT_EQ(store::raw(f.TYPE), "A") << "the type menu starts on Air";
  EXPECT_EQ(store::raw(f.FROM), "   ");
  EXPECT_EQ(store::raw(f.DESTINATION), "   ");
  EXPECT_EQ(f.BONUS, 0);
  EXPECT_EQ(store::raw(f.POSTED), "Y") << "the posted menu starts on Yes";

  const auto blanks = onlyFlight(std::string(kHeader) + "01/15/2024,,,Delta,,,500,,");
  EXPECT_EQ(0, std::memcmp(&blanks, &f, sizeof f));
}

TEST(GoodRows, BlankRowsArePassedOver) {
  // A blank line before the header, an empty line, a row of empty fields and a row of blanks give
  // neither entries nor problems.
  const FlightCsv csv = readFlightCsv("\r\n" + std::string(kHeader) + "\r\n" +
                                      std::string(kGoodRow) + "\r\n,,,,,,,,\r\n  \r\n");
  EXPECT_TRUE(csv.problems.empty());
  EXPECT_EQ(csv.flights.size(), 1u);
}

struct HeaderCase {
  std::string header;
  std::vector<std::string> reasons;  // empty: the header is good
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.header;
}

class Headers : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, NameKnownColumnsOnceWithTheRequiredOnes) {
  // A row that no header fits: its problems show whether rows were read.
  const FlightCsv csv = readFlightCsv(GetParam().header + "\r\nx\r\n");
  // Only line-1 problems belong to the header. Problems from any other line mean rows were read,
  // which must happen exactly when the header has none.
  std::vector<std::string> reasons;
  for (const Problem& p : csv.problems.listed()) {
    if (p.line == 1) reasons.push_back(p.reason);
  }
  EXPECT_EQ(reasons, GetParam().reasons);
  EXPECT_EQ(csv.problems.count() > reasons.size(), reasons.empty())
      << "rows are read after a good header only";
}

// Names are matched case-insensitively with blanks trimmed, each unknown column is told separately
// even when empty, a repeat is caught whatever its case, and the reader's malformation is reported
// as a header problem.
const HeaderCase kHeaders[] = {
    {"Posted,BONUS,miles,to,from,Company,type,program,DATE", {}},
    {" date , company , miles ", {}},
    {"date,company,miles,notes,,",
     {"unknown column \"notes\"; the columns are date, program, type, company, from, to, miles, "
      "bonus and posted",
      "unknown column \"\"; the columns are date, program, type, company, from, to, miles, "
      "bonus and posted",
      "unknown column \"\"; the columns are date, program, type, company, from, to, miles, "
      "bonus and posted"}},
    {"date,company,miles,Miles", {"column \"Miles\" appears twice"}},
    {"date,program,type,from,to,bonus,posted",
     {"no \"company\" column; date and company are required"}},
    {"\"date,company,miles", {"a quoted field is not closed"}},
};

INSTANTIATE_TEST_SUITE_P(Table, Headers, ::testing::ValuesIn(kHeaders));

TEST(Problems, FileWithoutHeaderIsRefused) {
  // An empty file, a blank line and a line of blank fields all count as having no header.
  for (const char* file : {"", "\r\n", " , \n"}) {
    const FlightCsv csv = readFlightCsv(file);
    ASSERT_EQ(csv.problems.count(), 1u);
    EXPECT_EQ(describe(csv.problems.listed()[0]),
              "line 1: no header row: the file names no columns");
  }
}

TEST(Problems, TheFirstTwentyAreListedAndTheRestCounted) {
  std::string file(kHeader);
  for (int i = 0; i < 30; ++i) file += rowWith(kMiles, "x") + "\r\n";
  file += rowWith(kBonus, "-1") + "\r\n";
  const FlightCsv csv = readFlightCsv(file);
  EXPECT_EQ(csv.problems.count(), 31u);
  const auto lines = describe(csv.problems);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "line 2, miles: \"x\"" + kMilesNotWhole);
  EXPECT_EQ(lines[19], "line 21, miles: \"x\"" + kMilesNotWhole);
  EXPECT_EQ(lines[20], "... and 11 more problems");
}

TEST(Problems, EveryRefusedValueOfARowIsTold) {
  // One row with four bad values gives four problems, in column order. The program, from, to,
  // bonus and posted values are valid and add none.
  const FlightCsv csv = readFlightCsv(std::string(kHeader) + "02/30/24,AA,Z,,JFK,LAX,x,0,N");
  std::vector<std::string> columns;
  for (const Problem& p : csv.problems.listed()) columns.push_back(p.column);
  EXPECT_EQ(columns, (std::vector<std::string>{"date", "type", "company", "miles"}));
}

TEST(Encoding, Utf8WithOrWithoutMarkOrThePcCodePage) {
  // UTF-8 text, with or without a byte-order mark, is stored in the PC character set as
  // pcCompany's bytes.
  const std::string row = "01/15/2024,AA,A,Caf\xC3\xA9 \xC3\x84rla,JFK,LAX,1,0,N";  // Café Ärla
  const std::string pcCompany = "Caf\x82 \x8Erla      ";
  EXPECT_EQ(store::raw(onlyFlight(std::string(kHeader) + row).COMPANY), pcCompany);
  EXPECT_EQ(store::raw(onlyFlight("\xEF\xBB\xBF" + std::string(kHeader) + row).COMPANY), pcCompany);
  // Bytes that are not UTF-8 are the PC's own.
  EXPECT_EQ(
      store::raw(onlyFlight(std::string(kHeader) + "01/15/2024,AA,A,Caf\x82 \x8Erla,JFK,LAX,1,0,N")
                     .COMPANY),
      pcCompany);
}

// A file that is UTF-8 but for one stray byte is read in the PC's set, and says where the byte
// is; a UTF-8 file (or plain ASCII) says nothing.
TEST(Encoding, AFileReadInThePcCodePageTellsItsFirstNonUtf8Byte) {
  const std::string good = "01/15/2024,AA,A,Caf\xC3\xA9,JFK,LAX,1,0,N\r\n";
  const std::string stray = "01/16/2024,AA,A,Caf\x82,JFK,LAX,1,0,N\r\n";
  const FlightCsv pc = readFlightCsv(std::string(kHeader) + good + stray + good);
  EXPECT_EQ(pc.encoding.encoding, Encoding::kPc);
  EXPECT_EQ(describe(pc.encoding),
            "read as code page 437 (the PC character set): line 3, column 20 is not UTF-8");
  // Lines end as the reader ends them: a lone CR ends one too.
  EXPECT_EQ(readFlightCsv("date,company,miles\rx\ny\xFF,1").encoding.line, 3);
  // A file of valid UTF-8 reports kUtf8, and describe returns an empty string for it.
  const FlightCsv utf8 = readFlightCsv(std::string(kHeader) + good);
  EXPECT_EQ(utf8.encoding.encoding, Encoding::kUtf8);
  EXPECT_EQ(describe(utf8.encoding), "");
}

TEST(Encoding, AFileMarkedUtf8MustBeUtf8) {
  // With the byte-order mark the file is held to UTF-8. The stray byte becomes a problem on its
  // row, at character 4 of the company, instead of a switch to the PC set.
  const FlightCsv csv = readFlightCsv("\xEF\xBB\xBF" + std::string(kHeader) +
                                      "01/15/2024,AA,A,Caf\x82,JFK,LAX,1,0,N");
  ASSERT_EQ(csv.problems.count(), 1u);
  EXPECT_EQ(describe(csv.problems.listed()[0]), "line 2, company: character 4 is not UTF-8");
}

}  // namespace
}  // namespace wb::importer
