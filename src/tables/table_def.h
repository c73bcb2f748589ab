// What fixes a scrolling table when it is designed: its file and key, its page size, its bar
// field and how a row shows a record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/screen/screen_def.h"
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

// The bar field of a table screen: the repeat field over the table area, with the bar's colour
// and, when given, the area's own.
constexpr screen::Field barField(int row, int col, int rows, int width, uint8_t barAttr,
                                 std::optional<uint8_t> attr = std::nullopt) {
  screen::Field f = screen::repeat(row, col, rows, width);
  f.barAttr = barAttr;
  f.attr = attr;
  return f;
}

}  // namespace wb::tables
