/*
 * Checks CsvReader against a table of byte strings and the records each one should give. recordsOf
 * calls next() until it returns kEnd and turns each record into its line and fields, or into "!"
 * and the malformation text when next() reports kMalformed. The parameterised test compares that
 * list with the case's own. PrintTo names each case by its description in gtest's output.
 */
#include "import/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::importer {
namespace {

// A record as the test writes it: its first line and fields, or "!" and the malformation.
struct Record {
  int line;
  std::vector<std::string> fields;
  bool operator==(const Record&) const = default;
};

std::vector<Record> recordsOf(std::string_view bytes) {
  std::vector<Record> out;
  CsvReader reader(bytes);
  // The loop goes on past a malformed record, because reading resumes at the next line and later
  // records are still expected.
  for (auto r = reader.next(); r != CsvReader::Result::kEnd; r = reader.next()) {
    if (r == CsvReader::Result::kMalformed) {
      out.push_back({reader.line(), {"!", std::string(reader.malformation())}});
    } else {
      // The fields are copied out at once, since the reader's view of them is read again only
      // after the next call.
      out.push_back({reader.line(), {reader.fields().begin(), reader.fields().end()}});
    }
  }
  return out;
}

struct CsvCase {
  const char* what;
  std::string bytes;
  std::vector<Record> records;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
  *os << c.what;
}

class CsvRecords : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRecords, AreReadAsRfc4180WritesThem) {
  EXPECT_EQ(recordsOf(GetParam().bytes), GetParam().records) << GetParam().what;
}

// Each case lists every record the bytes give, so a missing final record, a stray empty one or a
// wrong line number all fail the comparison.
const CsvCase kCases[] = {
    {"CR LF", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
    {"LF, last line without a break", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
    {"lone CR", "a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
    {"empty fields", ",,\r\n", {{1, {"", "", ""}}}},
    {"empty line", "a\r\n\r\nb", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
    {"blanks kept", " a , b ", {{1, {" a ", " b "}}}},
    {"quoted comma and doubled quote",
     "\"Smith, Jones\",\"The \"\"Inn\"\"\",\"\"\r\n",
     {{1, {"Smith, Jones", "The \"Inn\"", ""}}}},
    {"line breaks inside quotes count as lines",
     "\"a\r\nb\",\"c\nd\"\r\nnext\r\n",
     {{1, {"a\r\nb", "c\nd"}}, {4, {"next"}}}},
    {"quote not closed",
     "a\r\n\"open,b\r\nc",
     {{1, {"a"}}, {2, {"!", "a quoted field is not closed"}}}},
    {"text after a closing quote, reading goes on at the next line",
     "\"a\"b,c\r\nd",
     {{1, {"!", "text after the closing quote of a field"}}, {2, {"d"}}}},
    {"quote inside a bare field",
     "a\"b\r\nc",
     {{1, {"!", "a quote inside a field that is not quoted"}}, {2, {"c"}}}},
    {"nothing", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, CsvRecords, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace wb::importer
