// A data file of the database definition, opened read-only with the declaration its header
// holds: the owner may hold it open (and locked) meanwhile. The entries of a report are read
// in record-number order, filtered, and ordered here in memory by the key's value (as the key
// file orders it, duplicates by record number), so that the report shows every change on file
// even when the key file on disk lags behind the data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/store/data_file.h"
#include "runtime/store/key_sort.h"
#include "tablix/bound_report.h"
#include "tablix/database_def.h"
#include "tablix/problem.h"
#include "tablix/stored_declaration.h"

namespace wb::tablix {

// The record numbers of a report's entries in the report's order, in memory of their own in
// large pages: the order of a million entries in new small pages costs more than sorting them.
using RecordOrder = store::SortedKey::Array<uint32_t>;

class ReportData {
 public:
  // `where` names the database definition, for messages.
  static std::unique_ptr<ReportData> open(const DatabaseFile& entry, const std::string& where,
                                          Problem& problem);
  ~ReportData();

  const StoredDeclaration& declaration() const { return *declaration_; }
  // The record numbers of the entries that pass the report's filters, in the report's order.
  std::optional<Problem> select(const BoundReport& report, RecordOrder& out);
  // Per column of the report last selected: the sum of the magnitudes of its values over the
  // entries selected, which no total of the column can exceed (0 for columns not summed).
  const std::vector<long double>& largestTotals() const { return largestTotals_; }
  // Calls `take` with each record of `order` in turn; a record that is gone ends the reading
  // with its problem. Records are read a stretch of the order at a time, in the order they lie
  // in the file, and asked for ahead of their turn: reading records scattered over the file
  // one after another, each waiting for the last, is slower than the rest of a report.
  std::optional<Problem> readInOrder(const RecordOrder& order,
                                     const std::function<void(const uint8_t*)>& take);

 private:
  ReportData() = default;
  Problem failure(const std::string& message) const;
  // What to tell when a record of the order could not be read.
  Problem unreadable(uint32_t recordNumber) const;

  std::string path_;
  std::unique_ptr<StoredDeclaration> declaration_;
  std::vector<uint8_t> buffer_;
  std::vector<long double> largestTotals_;
  std::unique_ptr<store::DataFile> file_;
};

}  // namespace wb::tablix
