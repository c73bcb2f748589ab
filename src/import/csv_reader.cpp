/*
 * Splits CSV bytes into records, one per next() call, with quoted fields that may hold commas,
 * doubled quotes and line breaks. fields_ is reused across calls, and used_ counts those that
 * belong to the current record. line_ is where the record starts, while nextLine_ follows each
 * line end consumed. A malformed record is skipped to the end of its line so that reading can go
 * on.
 */
#include "import/csv_reader.h"

namespace wb::importer {

namespace {
constexpr char kQuote = '"', kComma = ',', kCr = '\r', kLf = '\n';
}

bool CsvReader::atLineEnd() const {
  return at_ < bytes_.size() && (bytes_[at_] == kCr || bytes_[at_] == kLf);
}

// Called only at a line end. CRLF is consumed as one line end.
void CsvReader::skipLineEnd() {
  if (bytes_[at_] == kCr && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == kLf) ++at_;
  ++at_;
  ++nextLine_;
}

CsvReader::Result CsvReader::malformed(std::string_view why) {
  malformation_ = why;
  while (at_ < bytes_.size() && !atLineEnd()) ++at_;
  if (at_ < bytes_.size()) skipLineEnd();
  return Result::kMalformed;
}

CsvReader::Result CsvReader::next() {
  // Old fields stay allocated and are cleared when reused.
  used_ = 0;
  line_ = nextLine_;
  if (at_ >= bytes_.size()) return Result::kEnd;
  for (;;) {
    if (used_ == fields_.size()) fields_.emplace_back();
    std::string& field = fields_[used_++];
    field.clear();
    if (at_ < bytes_.size() && bytes_[at_] == kQuote) {
      ++at_;
      for (;;) {
        if (at_ >= bytes_.size()) return malformed("a quoted field is not closed");
        const char c = bytes_[at_];
        if (c == kQuote) {
          if (at_ + 1 < bytes_.size() && bytes_[at_ + 1] == kQuote) {
            field += kQuote;
            at_ += 2;
            continue;
          }
          ++at_;
          break;
        }
        // A line break inside quotes advances nextLine_ once, whether it is LF or a lone CR, so
        // CRLF is not counted twice.
        if (c == kLf || (c == kCr && (at_ + 1 >= bytes_.size() || bytes_[at_ + 1] != kLf))) {
          ++nextLine_;
        }
        field += c;
        ++at_;
      }
      if (at_ < bytes_.size() && bytes_[at_] != kComma && !atLineEnd()) {
        return malformed("text after the closing quote of a field");
      }
    } else {
      const size_t start = at_;
      while (at_ < bytes_.size() && bytes_[at_] != kComma && !atLineEnd()) {
        if (bytes_[at_] == kQuote) return malformed("a quote inside a field that is not quoted");
        ++at_;
      }
      field.assign(bytes_.substr(start, at_ - start));
    }
    // A comma at the very end of the data goes round once more and yields an empty last field.
    if (at_ < bytes_.size() && bytes_[at_] == kComma) {
      ++at_;
      continue;
    }
    if (at_ < bytes_.size()) skipLineEnd();
    return Result::kRecord;
  }
}

}  // namespace wb::importer
