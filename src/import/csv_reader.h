// Records of a CSV file as RFC 4180 writes them: fields parted by commas; a field in double
// quotes may hold commas, line breaks and quotes (doubled); records end with CR LF, LF or a
// lone CR, and the last one may end without. Bytes are passed on as they are: the reader knows
// nothing of their character set.
//
//   CsvReader reader(bytes);
//   for (auto r = reader.next(); r != CsvReader::Result::kEnd; r = reader.next()) {
//     if (r == CsvReader::Result::kMalformed) ...reader.malformation()...
//     else ...reader.fields()...
//   }
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wb::importer {

class CsvReader {
 public:
  enum class Result { kRecord, kMalformed, kEnd };

  explicit CsvReader(std::string_view bytes) : bytes_(bytes) {}

  // Reads the next record. A malformed one is skipped to the end of its line, so that reading
  // can go on with the record after it.
  Result next();
  // The fields of the record just read.
  std::span<const std::string> fields() const { return {fields_.data(), used_}; }
  // The line (from 1) on which the record just read starts.
  int line() const { return line_; }
  // How many of the bytes have been read.
  size_t offset() const { return at_; }
  // Why the record just read is malformed.
  std::string_view malformation() const { return malformation_; }

 private:
  bool atLineEnd() const;
  void skipLineEnd();
  Result malformed(std::string_view why);

  std::string_view bytes_;
  size_t at_ = 0;
  int nextLine_ = 1;
  int line_ = 0;
  std::vector<std::string> fields_;
  size_t used_ = 0;  // fields_ keeps its strings between records; this many are the record's
  std::string_view malformation_;
};

}  // namespace wb::importer
