/*
 * Loads an airport file into one owned block, checks every header field and record before
 * accepting it, then looks codes up by binary search over the records in place. read, load and
 * parse all end in checked. It returns either a table that owns the bytes, with pool_ pointing
 * just past the records, or one that holds only a problem. Lookups decode fields from the bytes on
 * each access with number, so records are never copied out.
 */
#include "geo/airport_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "geo/airport_file.h"
#include "geo/airport_text.h"

namespace wb::geo {
namespace {

using namespace airport_file;

// Little-endian: the loop runs from the last byte down, so bytes 0x18 0x00 give 24.
uint32_t number(const char* at, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = bytes; i-- > 0;) value = value << 8 | uint8_t(at[i]);
  return value;
}

bool capitals(const char* at, size_t length) {
  return std::all_of(at, at + length, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A code as one number in the code's own order, so the search compares integers.
uint32_t packed(const char* code) {
  // Putting the first letter highest keeps alphabetical order: "ABC" becomes 0x414243 and sorts
  // below "ABD" at 0x414244.
  return uint32_t(uint8_t(code[0])) << 16 | uint32_t(uint8_t(code[1])) << 8 | uint8_t(code[2]);
}

constexpr double kDegreesPerMillionth = 1.0 / kMillionths;

// Why the record does not fit, or nullptr.
const char* recordProblem(const char* r, const char* previous, uint64_t poolLength) {
  if (!capitals(r + kCodeAt, kCodeLength)) return "no airport code";
  // Codes must strictly increase, so a repeated code is refused here too.
  if (previous && packed(previous + kCodeAt) >= packed(r + kCodeAt)) return "code out of order";
  if (!capitals(r + kCountryAt, kCountryLength)) return "no country code";
  if (std::any_of(r + kZeroAt, r + kZeroAt + kZeroLength, [](char c) { return c != 0; })) {
    return "not zero where it must be";
  }
  // Summed in 64 bits so that a large offset plus the two lengths cannot wrap around past the pool
  // length.
  const uint64_t textEnd = uint64_t(number(r + kTextAt, 4)) + number(r + kNameLengthAt, 2) +
                           number(r + kCityLengthAt, 2);
  if (textEnd > poolLength) return "name or city outside the file";
  // The int32_t casts turn the stored two's-complement bytes back into signed millionths.
  const auto lat = int32_t(number(r + kLatitudeAt, 4)), lon = int32_t(number(r + kLongitudeAt, 4));
  if (lat < -kLatitudeLimit || lat > kLatitudeLimit || lon < -kLongitudeLimit ||
      lon > kLongitudeLimit) {
    return "latitude or longitude out of range";
  }
  return nullptr;
}

}  // namespace

// Only a problem is set: count_ stays zero, so find searches an empty range and returns nullopt.
AirportTable AirportTable::failed(std::string why) {
  AirportTable table;
  table.problem_ = std::move(why);
  return table;
}

AirportTable AirportTable::checked(std::unique_ptr<char[]> bytes, size_t size) {
  const char* b = bytes.get();
  // The signature comes before the length test, so any file of four or more bytes that starts
  // differently is reported as not an airport file rather than as too short.
  if (size >= kSignature.size() && std::string_view(b, kSignature.size()) != kSignature) {
    return failed("not an airport file");
  }
  if (size < kHeaderLength) return failed("too short for an airport file");
  if (number(b + kVersionAt, 2) != kVersion) {
    return failed("layout version " + std::to_string(number(b + kVersionAt, 2)) + ", not " +
                  std::to_string(kVersion));
  }
  if (number(b + kRecordLengthAt, 2) != kRecordLength) return failed("records of a wrong length");
  const uint32_t count = number(b + kCountAt, 4);
  const uint64_t poolLength = number(b + kPoolLengthAt, 4);
  // Computed in 64 bits so count times the record length cannot overflow. The exact match also
  // keeps every record and the whole pool inside the bytes.
  const uint64_t expected = kHeaderLength + uint64_t(count) * kRecordLength + poolLength;
  if (expected != size) {
    return failed(std::to_string(size) + " bytes, where its header gives " +
                  std::to_string(expected));
  }
  if (count == 0) return failed("no airports");
  const char* records = b + kHeaderLength;
  for (size_t i = 0; i < count; ++i) {
    const char* r = records + i * kRecordLength;
    // Each record after the first is passed its predecessor for the order check.
    if (const char* why = recordProblem(r, i ? r - kRecordLength : nullptr, poolLength)) {
      return failed("airport " + std::to_string(i + 1) + ": " + why);
    }
  }
  AirportTable table;
  // The pool starts right after the last record, and the records' text offsets count from here.
  table.pool_ = records + size_t(count) * kRecordLength;
  table.count_ = count;
  table.bytes_ = std::move(bytes);
  return table;
}

AirportTable AirportTable::read(const std::filesystem::path& file) {
  auto fail = [&file](const std::string& why) { return failed(file.string() + ": " + why); };
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot be read");
  struct stat info {};
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  std::string problem;
  if (::fstat(fd, &info) != 0) {
    problem = "cannot be read";
  } else if (S_ISDIR(info.st_mode)) {
    problem = "is a folder";
  } else if (!S_ISREG(info.st_mode) || uint64_t(info.st_size) > kLongestFile) {
    problem = "not an airport file";
  } else {
    size = size_t(info.st_size);
    bytes = std::make_unique_for_overwrite<char[]>(size);
    // read may return fewer bytes than asked, so the loop resumes at done. EINTR retries; an
    // error, or an early end of file where n is zero, stops with a problem.
    for (size_t done = 0; done < size && problem.empty();) {
      const ssize_t n = ::read(fd, bytes.get() + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) problem = "cannot be read";
      done += n > 0 ? size_t(n) : 0;
    }
  }
  ::close(fd);
  // Every problem from here on, including those found by checked, is prefixed with the file's
  // path.
  if (!problem.empty()) return fail(problem);
  AirportTable table = checked(std::move(bytes), size);
  if (!table.problem_.empty()) return fail(table.problem_);
  return table;
}

AirportTable AirportTable::load(std::string_view file) {
  // The bytes are copied so that the table owns them and its views outlive the caller's buffer.
  auto bytes = std::make_unique_for_overwrite<char[]>(file.size());
  std::copy(file.begin(), file.end(), bytes.get());
  return checked(std::move(bytes), file.size());
}

AirportTable AirportTable::parse(std::string_view text) {
  std::string problem;
  // The text becomes file bytes first and is then checked like any file, so a parsed table is held
  // in the same form as a read one.
  const std::string file = airportFileOfText(text, problem);
  return problem.empty() ? load(file) : failed(problem);
}

const char* AirportTable::record(size_t i) const {
  return bytes_.get() + kHeaderLength + i * kRecordLength;
}

uint32_t AirportTable::key(size_t i) const {
  return packed(record(i) + kCodeAt);
}

Airport AirportTable::airport(size_t i) const {
  const char* r = record(i);
  // The pool offset locates the name, and the city starts where the name ends.
  const char* name = pool_ + number(r + kTextAt, 4);
  const size_t nameLength = number(r + kNameLengthAt, 2);
  return {{r + kCodeAt, kCodeLength},
          {name, nameLength},
          {name + nameLength, number(r + kCityLengthAt, 2)},
          {r + kCountryAt, kCountryLength},
          {int32_t(number(r + kLatitudeAt, 4)) * kDegreesPerMillionth,
           int32_t(number(r + kLongitudeAt, 4)) * kDegreesPerMillionth}};
}

std::optional<Airport> AirportTable::find(std::string_view code) const {
  const size_t last = code.find_last_not_of(' ');
  // Only trailing blanks are dropped. An all-blank code becomes empty and fails the length test.
  code = last == std::string_view::npos ? std::string_view() : code.substr(0, last + 1);
  if (code.size() != kCodeLength || !capitals(code.data(), kCodeLength)) return std::nullopt;
  const uint32_t wanted = packed(code.data());
  // This is a lower-bound search that stops at the first key not below wanted. With keys 10, 20,
  // 30, wanted 20 stops at index 1. Wanted 25 stops at index 2, whose key differs, so the result
  // is nullopt.
  size_t low = 0, high = count_;  // the code, if anywhere, is in [low, high)
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (key(middle) < wanted) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // low equals count_ when every key is below wanted.
  if (low == count_ || key(low) != wanted) return std::nullopt;
  return airport(low);
}

std::optional<int32_t> AirportTable::miles(std::string_view from, std::string_view to) const {
  const auto a = find(from);
  const auto b = find(to);
  if (!a || !b) return std::nullopt;
  return flightMiles(*a, *b);
}

int32_t flightMiles(const Airport& from, const Airport& to) {
  return statuteMiles(geodesicMetres(from.place, to.place));
}

}  // namespace wb::geo
