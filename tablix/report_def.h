// A report definition (RPT0000n.DEF), as written: plain text, one entry a line, a key word and
// its items (items.h); blank lines and lines starting with ";" are comments. The README's
// "Reports" section is the reference; in short:
//
//   TITLE  "Selected Companies: " SELECTED   quoted text and runtime fields, joined
//   FILE   FLI                                the data file, by its prefix in the database
//   ORDER  FLI:COMPANIES                      a key of the file (none: record-number order)
//   VAR    SELECTED                           a runtime field the control file's V= may set
//   FILTER FLI:POSTED <> "Y"                  entries must pass every filter (= <> < > <= >=)
//   PAGE   60                                 lines per printed page, headers included
//   BREAK  FLI:AIRPROGRAM "Program"           a group per value, outermost first, with totals
//   COLUMN "Miles" @n-12, SUM FLI:MILES       heading, picture, SUM to total it, value
//   TOTAL  "All programs"                     the label of the grand total line
//   CSV    miles FLI:MILES                    a column of the CSV form ([picture] value)
//   SUMMARY                                   one line per group with its totals, no entries
//   BAR    15 "Total"                         a bar of that summed column per outermost group
//
// A COLUMN may end with WHEN and a condition as FILTER has it: the value of entries that fail
// it is left out. VAR name OPTIONAL: left blank, the filters that compare with it pass every
// entry. YEAR(FLI:FLIGHTDATE) is the calendar year of a date field; a BREAK on it shows every
// year between the first and the last, the years without entries with zeros.
//
// A value is a field, a runtime field, a quoted text or a number, or several joined by + and -
// (separated by blanks). The names are checked against the data file when the report runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tablix/items.h"
#include "tablix/problem.h"

namespace wb::tablix {

// Items of a value or label as written, with their line for messages.
struct Written {
  std::vector<Item> items;
  int line = 0;
};

struct FilterDef {
  Written left;
  std::string op;
  Written right;
};

struct ColumnDef {
  std::string heading;
  std::string picture;
  bool sum = false;
  Written value;
  std::optional<FilterDef> when;
};

struct BreakDef {
  Written field;  // a single field name
  std::string label;
};

struct CsvDef {
  std::string name;
  std::string picture;  // empty: as the value is
  Written value;
};

struct ReportDef {
  Written title;
  std::string file;  // prefix, upper case
  int fileLine = 0;
  Written order;  // empty: record-number order
  std::vector<Written> vars;
  std::vector<std::string> optionalVars;  // upper case
  std::vector<FilterDef> filters;
  int pageLength = 60;
  std::vector<BreakDef> breaks;
  std::vector<ColumnDef> columns;
  std::optional<Written> total;
  std::vector<CsvDef> csv;
  bool summary = false;
  struct BarDef {
    int width = 0;
    std::string column;  // the heading of a summed column
    int line = 0;
  };
  std::optional<BarDef> bar;
};

std::optional<Problem> readReportDefinition(std::string_view text, std::string_view fileName,
                                            ReportDef& out);

}  // namespace wb::tablix
