// What fixes a scrolling table when it is designed: its file and key, its page size, its bar
// field and how a row shows a record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/store/data_file.h"

namespace wb::tables {

struct TableDef {
  store::DataFile* file = nullptr;
  void* buffer = nullptr;  // the file's record buffer
  store::Key key{0};
  int rows = 21;     // R: rows of the table area, entries of a page
  int barField = 3;  // the bar field; 1 and 2 are the hidden start and locator fields
  bool askWhenEmpty = true;
  bool scrollBar = true;
  int scrollBarColOffset = 0;  // added to the column next to the screen's right edge
  bool shadowColumn = false;   // the screen's last column is its shadow
  uint8_t scrollBarAttr = 0x1F;
  // The text of one row: the table's columns computed from a record and its number.
  std::function<std::string(const void* record, uint32_t recordNumber)> rowText;
};

}  // namespace wb::tables
