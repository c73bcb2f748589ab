// The flight log with its company list and city pairs, each written for the test in bulk: the
// log through the scenario driver with the entry form in its slot, and helpers that read the
// files back.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "frame/airports.h"
#include "geo/airport_text.h"
#include "log/entry_form.h"
#include "log/log_fixture.h"
#include "runtime/store/data_header.h"
#include "store/airlines.h"
#include "store/cities.h"

namespace wb::log::testing {

// The window of the entry form: its rows and columns on the display are these plus the form's.
inline constexpr int kFormRow = 2, kFormCol = 8;

struct Pair {
  std::string from, to, airline;
  int32_t miles = 0;
};

// Writes a data file of these records in one go and builds its keys.
template <typename Record>
void writeFile(store::DataFile& file, const store::FileDecl& d, const std::string& folder,
               const std::vector<Record>& records) {
  std::vector<uint8_t> bytes = store::encodeHeader(d);
  const size_t header = bytes.size();
  const size_t slot = d.recordLength + store::kSlotPrefix;
  bytes.resize(header + records.size() * slot, 0);
  for (size_t i = 0; i < records.size(); ++i) {
    std::memcpy(bytes.data() + header + i * slot + store::kSlotPrefix, &records[i], d.recordLength);
  }
  const auto n = static_cast<uint32_t>(records.size());
  const auto counters = store::encodeCounters(bytes, store::Counters{n, n, 0, 1});
  std::memcpy(bytes.data() + store::kCountersOffset, counters.data(), counters.size());
  std::ofstream(folder + "/" + std::string(d.fileName), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.setFolder(folder);
  file.build();
  file.close();
  file.setFolder("");
}

inline void writeAirlines(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<decl::AirlinesRecord> records(names.size());
  for (size_t i = 0; i < names.size(); ++i) store::assign(records[i].AIRLINE, names[i]);
  writeFile(decl::AIRLINES, decl::AIRLINES_DECL, folder, records);
}

inline void writePairs(const std::string& folder, const std::vector<Pair>& pairs) {
  std::vector<decl::CitiesRecord> records(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    decl::CitiesRecord& r = records[i];
    store::assign(r.CITYPAIR, pairs[i].from + pairs[i].to);
    store::assign(r.AIRLINE, pairs[i].airline);
    store::assign(r.TOO, pairs[i].to);
    store::assign(r.FROM, pairs[i].from);
    r.MILEAGE = pairs[i].miles;
  }
  writeFile(decl::CITIES, decl::CITIES_DECL, folder, records);
}

// A few airports of the shipped table, in a file of the folder that the forms then read.
inline void useAirports(const std::string& folder) {
  const std::string file = folder + "/" + geo::kAirportFileName;
  std::string problem;
  std::ofstream(file, std::ios::binary) << geo::airportFileOfText(
      "BOS\tLogan International Airport\tBoston\tUS\t42364300\t-71005203\n"
      "JFK\tJohn F Kennedy International Airport\tNew York\tUS\t40639447\t-73779317\n"
      "LAX\tLos Angeles International Airport\tLos Angeles\tUS\t33942501\t-118407997\n"
      "ORD\tChicago O'Hare International Airport\tChicago\tUS\t41978600\t-87904800\n"
      "ZRH\tZurich Airport\tZ\xC3\xBCrich\tCH\t47458056\t8548056\n",
      problem);
  ASSERT_EQ(problem, "");
  frame::useAirportFile(file);
}

// All records of a file in record-number order, read while the program waits; the program's
// record buffer and current record are put back afterwards.
template <typename Record>
std::vector<Record> allRecords(store::DataFile& file, Record& buffer) {
  const Record kept = buffer;
  const uint32_t current = file.recordNumber();
  std::vector<Record> out;
  for (uint32_t n = 1; n <= file.records() + 64 && out.size() < file.records(); ++n) {
    if (file.get(n)) out.push_back(buffer);
  }
  if (current != 0) file.get(current);
  buffer = kept;
  return out;
}

class EntryTest : public LogTest {
 protected:
  // No airport file unless the test lays one.
  EntryTest() { frame::useAirportFile("/nonexistent/AIRPORTS.DAT"); }
  ~EntryTest() override {
    run_.reset();
    decl::AIRLINES.close();
    decl::CITIES.close();
    decl::AIRLINES.setFolder("");
    decl::CITIES.setFolder("");
  }

  // Ends the run and closes its files, for a test that opens the log afresh.
  void closeRun() {
    run_.reset();
    decl::FLIGHTS.close();
    decl::AIRLINES.close();
    decl::CITIES.close();
    reset();
  }

  // The log on these flights with these companies and pairs, the entry form in its slot (and
  // whatever the test puts in the other slots), past the splash.
  headless::Scenario& openWith(const std::vector<Flight>& flights,
                               const std::vector<std::string>& companies,
                               const std::vector<Pair>& pairs = {},
                               std::function<void()> slots = {}) {
    folder_.write(flights);
    writeAirlines(folder_.path(), companies);
    writePairs(folder_.path(), pairs);
    run_ = std::make_unique<headless::Scenario>(
        [slots = std::move(slots)] {
          frame::testing::frameOnly();
          decl::FLIGHTS.open();
          decl::AIRLINES.open();
          decl::CITIES.open();
          frame::procedures().ADDDATA = [] { ADDDATA(); };
          if (slots) slots();
          MTMAIN();
        },
        headless::Scenario::Options{.folder = folder_.path()});
    run_->start();
    run_->key("Enter");
    return *run_;
  }

  // Ends the run as the fixture's end does, so that a table of cases can start each afresh.
  void endRun() {
    run_.reset();
    for (store::DataFile* f : {&decl::FLIGHTS, &decl::AIRLINES, &decl::CITIES}) f->close();
    decl::AIRLINES.setFolder("");
    decl::CITIES.setFolder("");
    reset();
  }

  // The form's message line.
  std::string formMessage() const { return run_->text(kFormRow + 1, kFormCol + 18, 30); }
  bool formOpen() const { return run_->text(kFormRow + 3, kFormCol + 14, 11) == "Flight Date"; }
  // Text of a form field at its window row and column.
  std::string formText(int row, int col, int length) const {
    return run_->text(kFormRow + row - 1, kFormCol + col - 1, length);
  }

  std::vector<decl::FlightsRecord> flights() { return allRecords(decl::FLIGHTS, decl::FLI); }
};

}  // namespace wb::log::testing
