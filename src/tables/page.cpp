/*
 * Adds entries to the page at either end. Once the page holds more than its capacity, it drops the
 * entry at the opposite end.
 */
#include "tables/page.h"

#include <utility>

namespace wb::tables {

bool Page::append(PageEntry e) {
  entries_.push_back(std::move(e));
  if (count() <= capacity_) return false;
  entries_.pop_front();
  return true;
}

bool Page::prepend(PageEntry e) {
  entries_.push_front(std::move(e));
  if (count() <= capacity_) return false;
  entries_.pop_back();
  return true;
}

}  // namespace wb::tables
