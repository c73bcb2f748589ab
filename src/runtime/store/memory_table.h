// A memory table: rows kept in memory for the run of the program, addressed by position (from
// 1), sortable by one or more fields. Positions outside the table answer kRecordNotFound.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/store/errors.h"

namespace wb::store {

template <typename Row>
class MemoryTable {
 public:
  size_t count() const { return rows_.size(); }

  // Appends a row; its position is count().
  void add(const Row& row) { rows_.push_back(row); }
  // Inserts a row at a position (1 to count() + 1), moving later rows down.
  Status add(const Row& row, size_t position) {
    if (position == 0 || position > rows_.size() + 1) return Status(kRecordNotFound);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position - 1), row);
    return Status();
  }
  Status get(size_t position, Row& out) const {
    if (!valid(position)) return Status(kRecordNotFound);
    out = rows_[position - 1];
    return Status();
  }
  Status put(size_t position, const Row& row) {
    if (!valid(position)) return Status(kRecordNotFound);
    rows_[position - 1] = row;
    return Status();
  }
  Status remove(size_t position) {
    if (!valid(position)) return Status(kRecordNotFound);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    return Status();
  }
  // Sorts by the given fields, the first most significant; rows equal in all of them keep their
  // order.
  template <typename... Fields>
  void sort(Fields... fields) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const Row& a, const Row& b) { return less(a, b, fields...); });
  }
  // The position of the first row for which the test holds; 0 when none does.
  size_t find(const std::function<bool(const Row&)>& test) const {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (test(rows_[i])) return i + 1;
    return 0;
  }
  void free() {
    rows_.clear();
    rows_.shrink_to_fit();
  }

 private:
  bool valid(size_t position) const { return position >= 1 && position <= rows_.size(); }

  static bool less(const Row&, const Row&) { return false; }
  template <typename Field, typename... Rest>
  static bool less(const Row& a, const Row& b, Field field, Rest... rest) {
    const auto& x = a.*field;
    const auto& y = b.*field;
    if (x < y) return true;
    if (y < x) return false;
    return less(a, b, rest...);
  }

  std::vector<Row> rows_;
};

}  // namespace wb::store
