// A small log, company list and city-pair table in a fresh folder that is the current folder
// while a test runs, made through the record store. The shipped definitions are found beside
// the test program (share/wingbook of the build). Totals of the log:
//
//   AA  American  12/31/25 1,258 + 0 Y   01/05/26 2,475 + 500 Y   02/10/26 2,475 + 0 N
//       Hertz     01/20/26 0 + 250 N (a car rental)
//   UA  Marriott  01/15/26 0 + 500 N (a hotel)
//       United    03/01/26 1,846 + 1,000 Y
//   All: miles 8,054, bonus 2,250, total 10,304; unposted 2,475 + 750 = 3,225.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "runtime/pc/dates.h"
#include "runtime/store/temp_folder.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"
#include "tablix/line_sink.h"

namespace wb::tablix::testing {

inline std::string controlFile(std::string_view report, char destination,
                               std::string_view selected) {
  return "D=DBS00001.DEF\r\nR=" + std::string(report) + "\r\nO=" + destination +
         "\r\nV=\"SELECTED\" \"" + std::string(selected) + "\"\r\n";
}

class LogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    for (store::DataFile* f : {&flights_, &airlines_, &cities_}) {
      ASSERT_TRUE(f->create());
      // Held open and locked, as the running program holds them.
      ASSERT_TRUE(f->open());
    }
    flight(12, 31, 2025, "AA", "A", "american", "BOS", "MIA", 1258, 0, "Y");
    flight(1, 5, 2026, "AA", "A", "American", "JFK", "LAX", 2475, 500, "Y");
    flight(2, 10, 2026, "AA", "A", "American", "LAX", "JFK", 2475, 0, "N");
    flight(1, 20, 2026, "AA", "C", "Hertz", "", "", 0, 250, "N");
    flight(1, 15, 2026, "UA", "H", "Marriott", "", "", 0, 500, "N");
    flight(3, 1, 2026, "UA", "A", "United", "SFO", "ORD", 1846, 1000, "Y");
    // A deleted entry leaves a hole in the record numbers.
    flight(4, 1, 2026, "AA", "A", "American", "JFK", "SFO", 9999, 0, "N");
    ASSERT_TRUE(flights_.remove());
    pair("SFO", "ORD", "UA", 1846);
    pair("JFK", "LAX", "AA", 2475);
    pair("LAX", "JFK", "AA", 2475);
  }
  void TearDown() override { std::filesystem::current_path(old_); }

  void flight(int m, int d, int y, std::string_view program, std::string_view type,
              std::string_view company, std::string_view from, std::string_view to, int32_t miles,
              int32_t bonus, std::string_view posted) {
    fli_ = {};
    fli_.FLIGHTDATE = pc::dateOf(m, d, y);
    store::assign(fli_.AIRPROGRAM, program);
    store::assign(fli_.TYPE, type);
    store::assign(fli_.COMPANY, company);
    store::assign(fli_.FROM, from);
    store::assign(fli_.DESTINATION, to);
    fli_.MILES = miles;
    fli_.BONUS = bonus;
    store::assign(fli_.POSTED, posted);
    ASSERT_TRUE(flights_.add());
  }
  void pair(std::string_view from, std::string_view to, std::string_view airline, int32_t miles) {
    cit_ = {};
    store::assign(cit_.CITYPAIR, std::string(from) + std::string(to));
    store::assign(cit_.FROM, from);
    store::assign(cit_.TOO, to);
    store::assign(cit_.AIRLINE, airline);
    cit_.MILEAGE = miles;
    ASSERT_TRUE(cities_.add());
  }
  void write(const std::string& name, std::string_view text) const {
    std::ofstream(folder_.file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder_.file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string path(const std::string& name) const { return folder_.file(name); }

  store::testing::TempFolder folder_;
  std::filesystem::path old_;
  decl::FlightsRecord fli_{};
  decl::AirlinesRecord air_{};
  decl::CitiesRecord cit_{};
  store::DataFile flights_{decl::FLIGHTS_DECL, &fli_};
  store::DataFile airlines_{decl::AIRLINES_DECL, &air_};
  store::DataFile cities_{decl::CITIES_DECL, &cit_};
};

// Lines of a sink, for comparing.
class Lines : public LineSink {
 public:
  void line(std::string_view text) override { all.emplace_back(text); }
  std::vector<std::string> all;
};

}  // namespace wb::tablix::testing
