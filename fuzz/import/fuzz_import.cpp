// Feeds arbitrary bytes to the import's CSV reading, as a file and record by record. Besides not
// crashing: every entry taken holds only what the entry form could hold (a real date, miles and
// bonus in their range, a type and a posted flag of the menus), each at a line of its own in the
// file's order; problems are counted past the listed ones; a file read in the PC's character set
// says where its first non-UTF-8 byte is.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/csv_reader.h"
#include "import/flight_csv.h"
#include "runtime/pc/dates.h"

namespace {

using wb::importer::FlightCsv;

bool within(int32_t value, int32_t low, int32_t high) {
  return value >= low && value <= high;
}

void check(const FlightCsv& csv) {
  if (csv.lines.size() != csv.flights.size()) __builtin_trap();
  int previous = 1;  // the header's line at least
  for (size_t k = 0; k < csv.flights.size(); ++k) {
    const auto& f = csv.flights[k];
    if (csv.lines[k] <= previous) __builtin_trap();
    previous = csv.lines[k];
    if (!within(f.FLIGHTDATE, wb::pc::kFirstDay, wb::pc::kLastDay)) __builtin_trap();
    if (!within(f.MILES, 0, 9'999'999) || !within(f.BONUS, 0, 99'999)) __builtin_trap();
    if (std::string_view("ACHO").find(f.TYPE[0]) == std::string_view::npos) __builtin_trap();
    if (f.POSTED[0] != 'Y' && f.POSTED[0] != 'N') __builtin_trap();
  }
  if (csv.problems.count() < csv.problems.listed().size()) __builtin_trap();
  if (csv.encoding.encoding == wb::importer::Encoding::kPc &&
      (csv.encoding.line < 1 || csv.encoding.column < 1)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(wb::importer::readFlightCsv(bytes));

  // The reader alone always moves on, and its lines never go back.
  wb::importer::CsvReader reader(bytes);
  size_t offset = 0;
  int line = 0;
  for (auto r = reader.next(); r != wb::importer::CsvReader::Result::kEnd; r = reader.next()) {
    if (reader.offset() <= offset) __builtin_trap();
    if (reader.line() <= line) __builtin_trap();
    offset = reader.offset();
    line = reader.line();
  }
  return 0;
}
