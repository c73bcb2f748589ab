#include "import/flight_csv.h"

#include <optional>

#include "import/csv_header.h"
#include "import/csv_reader.h"
#include "import/flight_row.h"
#include "import/text_encoding.h"

namespace wb::importer {

namespace {

constexpr size_t kRowsPerProgress = 4096;

bool allBlank(std::span<const std::string> fields) {
  for (const std::string& f : fields) {
    if (f.find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

}  // namespace

FlightCsv readFlightCsv(std::string_view bytes, const ReadProgress& progress,
                        const geo::AirportTable* airports) {
  FlightCsv out;
  out.encoding = detectEncoding(bytes);
  const Encoding encoding = out.encoding.encoding;
  CsvReader reader(bytes);
  std::optional<ColumnPlaces> places;
  bool headerSeen = false;
  decl::FlightsRecord record{};
  size_t rows = 0;
  std::vector<std::string> names;
  for (auto r = reader.next(); r != CsvReader::Result::kEnd; r = reader.next()) {
    if (r == CsvReader::Result::kMalformed) {
      out.problems.add({reader.line(), "", std::string(reader.malformation())});
      if (!headerSeen) return out;
      continue;
    }
    if (allBlank(reader.fields())) continue;
    if (!headerSeen) {
      headerSeen = true;
      names.clear();
      std::string name;
      for (const std::string& f : reader.fields()) {
        if (const auto bad = toPc(f, encoding, name)) {
          out.problems.add({reader.line(), "", bad->reason});
        }
        names.push_back(name);
      }
      places = readHeader(names, reader.line(), out.problems);
      // Rows cannot be checked against a header that is wrong.
      if (!places) return out;
      continue;
    }
    if (checkFlightRow(*places, reader.fields(), encoding, reader.line(), out.problems, record,
                       airports)) {
      out.flights.push_back(record);
      out.lines.push_back(reader.line());
    }
    if (progress && ++rows % kRowsPerProgress == 0) {
      progress(reader.offset(), bytes.size());
    }
  }
  if (!headerSeen) {
    out.problems.add({1, "", "no header row: the file names no columns"});
  }
  return out;
}

}  // namespace wb::importer
