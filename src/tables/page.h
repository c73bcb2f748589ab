// The page buffer of a table: at most R entries, each a copy of one record with its record
// number. Entry i is shown on row i of the table area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace wb::tables {

struct PageEntry {
  uint32_t recordNumber = 0;
  std::vector<uint8_t> record;  // the record as it was read; its key value repositions the key
};

class Page {
 public:
  explicit Page(int capacity) : capacity_(capacity) {}

  int capacity() const { return capacity_; }
  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  bool full() const { return count() >= capacity_; }
  // Entry n, from 1.
  const PageEntry& entry(int n) const { return entries_[static_cast<size_t>(n - 1)]; }
  const PageEntry& first() const { return entries_.front(); }
  const PageEntry& last() const { return entries_.back(); }

  // Adds an entry at the end; a page that then holds more than R loses its first. True when one
  // was lost.
  bool append(PageEntry e);
  // Adds an entry in front; a page that then holds more than R loses its last.
  bool prepend(PageEntry e);
  void clear() { entries_.clear(); }

 private:
  int capacity_;
  std::deque<PageEntry> entries_;
};

}  // namespace wb::tables
