// A folder with a flight log made through the record store, and what the tests compare: the
// folder's entries and airline names as the bytes of their records, in any order, and the bytes
// of its files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "runtime/pc/dates.h"
#include "runtime/store/fields.h"
#include "runtime/store/temp_folder.h"
#include "store/airlines.h"
#include "store/flights.h"

namespace wb::importer::testing {

using Records = std::multiset<std::string>;

template <typename Record>
std::string bytesOf(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline decl::FlightsRecord flight(int32_t date, std::string_view program, std::string_view type,
                                  std::string_view company, std::string_view from,
                                  std::string_view to, int32_t miles, int32_t bonus,
                                  std::string_view posted) {
  decl::FlightsRecord f{};
  f.FLIGHTDATE = date;
  store::assign(f.AIRPROGRAM, program);
  store::assign(f.TYPE, type);
  store::assign(f.COMPANY, company);
  store::assign(f.FROM, from);
  store::assign(f.DESTINATION, to);
  f.MILES = miles;
  f.BONUS = bonus;
  store::assign(f.POSTED, posted);
  return f;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The live records of a data file of a folder, read in record order; the keys checked on the
// way: the file opens without asking for a rebuild and every key holds every record it should.
template <typename Record>
Records recordsOf(const store::FileDecl& decl, const std::string& folder) {
  Record buffer{};
  store::DataFile file(decl, &buffer);
  file.setFolder(folder);
  Records out;
  const store::Status opened = file.open();
  if (opened.code() == store::kFileNotFound) return out;
  EXPECT_TRUE(opened) << decl.fileName << ": " << opened.text();
  file.set();
  std::map<int, uint32_t> inKey;
  while (file.next()) {
    out.insert(bytesOf(buffer));
    for (size_t k = 0; k < decl.keys.size(); ++k) {
      inKey[static_cast<int>(k)] +=
          store::recordInKey(decl, decl.keys[k], reinterpret_cast<const uint8_t*>(&buffer));
    }
  }
  for (size_t k = 0; k < decl.keys.size(); ++k) {
    EXPECT_EQ(file.count(store::Key{static_cast<int>(k)}), inKey[static_cast<int>(k)])
        << decl.fileName << " key " << k;
  }
  return out;
}

inline Records flightsOf(const std::string& folder) {
  return recordsOf<decl::FlightsRecord>(decl::FLIGHTS_DECL, folder);
}
inline Records airlinesOf(const std::string& folder) {
  return recordsOf<decl::AirlinesRecord>(decl::AIRLINES_DECL, folder);
}

class LogFolder {
 public:
  const std::string& path() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }

  void add(const decl::FlightsRecord& f) {
    fli_ = f;
    open(flights_);
    ASSERT_TRUE(flights_.add());
  }
  void addAirline(std::string_view name) {
    store::assign(air_.AIRLINE, name);
    open(airlines_);
    ASSERT_TRUE(airlines_.add());
  }
  // Deletes a flight, leaving a deleted record to be reused.
  void removeFlight(uint32_t number) {
    open(flights_);
    ASSERT_TRUE(flights_.get(number));
    ASSERT_TRUE(flights_.remove());
  }
  void close() {
    if (flights_.isOpen()) flights_.close();
    if (airlines_.isOpen()) airlines_.close();
  }
  // The bytes of every file of the folder.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path())) {
      out[entry.path().filename().string()] =
          entry.is_regular_file() ? readFile(entry.path().string()) : "(folder)";
    }
    return out;
  }

 private:
  void open(store::DataFile& file) {
    if (file.isOpen()) return;
    file.setFolder(path());
    if (!std::filesystem::exists(file.path())) {
      ASSERT_TRUE(file.create());
    }
    ASSERT_TRUE(file.open());
  }

  store::testing::TempFolder folder_;
  decl::FlightsRecord fli_{};
  decl::AirlinesRecord air_{};
  store::DataFile flights_{decl::FLIGHTS_DECL, &fli_};
  store::DataFile airlines_{decl::AIRLINES_DECL, &air_};
};

}  // namespace wb::importer::testing
