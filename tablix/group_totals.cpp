/*
 * Totals a summary report. totalGroups reads every record in order, builds each record's path of
 * break values, and sums the summed columns into a map keyed by that innermost path. PathLess
 * keeps the map sorted, so a single pass over it can open outer groups as their values first
 * appear. Each leaf's sums are added to every open enclosing group and to the grand total. For a
 * yearly first break, years without entries between the first and last are filled in with zero
 * sums before that pass.
 */
#include "tablix/group_totals.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/pc/numbers.h"

namespace wb::tablix {

namespace {

// Numbers order before texts when the kinds differ. Texts compare by compareText, numbers by
// value.
int compareValues(const GroupValue& a, const GroupValue& b) {
  if (a.text != b.text) return a.text ? 1 : -1;
  if (a.text) return compareText(a.name, b.name);
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

// A shorter path that begins a longer one comes first: an outer group before its inner ones.
struct PathLess {
  bool operator()(const std::vector<GroupValue>& a, const std::vector<GroupValue>& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
      if (const int c = compareValues(a[i], b[i])) return c < 0;
    // When one path begins the other, the shorter is less, so {1990} comes before {1990, "AA"}.
    return a.size() < b.size();
  }
};

using Innermost = std::map<std::vector<GroupValue>, std::vector<long double>, PathLess>;

// Years without entries between the first year and the last, as groups with zeros.
void addMissingYears(Innermost& groups, size_t columns) {
  std::vector<double> years;
  // Only positive first values count as years. binary_search relies on them coming out of the map
  // in ascending order.
  for (const auto& [path, sums] : groups)
    if (path[0].number > 0) years.push_back(path[0].number);
  if (years.empty()) return;
  const auto [first, last] = std::minmax_element(years.begin(), years.end());
  // Example: entries in 1990 and 1993 add the paths {1991} and {1992} with zero sums.
  for (double y = *first + 1; y < *last; ++y) {
    if (std::binary_search(years.begin(), years.end(), y)) continue;
    groups.emplace(std::vector<GroupValue>{GroupValue{false, "", y}},
                   std::vector<long double>(columns, 0.0L));
  }
}

}  // namespace

std::string GroupValue::shown() const {
  return text ? name : pc::numberToText(number);
}

double summedValue(const Column& column, const uint8_t* record) {
  // A column whose when condition fails adds 0 for this record.
  if (column.when && !column.when->holds(record)) return 0;
  return column.value.number(record);
}

std::optional<Problem> totalGroups(const BoundReport& report, ReportData& data,
                                   const RecordOrder& order, SummaryTotals& out) {
  const size_t columns = report.columns.size();
  Innermost innermost;
  std::vector<GroupValue> path(report.breaks.size());
  auto problem = data.readInOrder(order, [&](const uint8_t* record) {
    for (size_t b = 0; b < path.size(); ++b) {
      const Expr& field = report.breaks[b].field;
      // Only the member for the value's kind is set; compareValues never reads the other one.
      path[b].text = field.isText();
      if (path[b].text)
        path[b].name.assign(field.text(record));
      else
        path[b].number = field.number(record);
    }
    // The path is reused for every record, and emplace copies it into the map only when this
    // combination is new.
    auto at = innermost.find(path);
    if (at == innermost.end())
      at = innermost.emplace(path, std::vector<long double>(columns, 0.0L)).first;
    for (size_t c = 0; c < columns; ++c)
      if (report.columns[c].sum) at->second[c] += summedValue(report.columns[c], record);
  });
  if (problem) return problem;
  if (!report.breaks.empty() && report.breaks[0].yearly) addMissingYears(innermost, columns);

  out.groups.clear();
  out.all.assign(columns, 0.0L);
  std::vector<size_t> open;  // per level, the index in out.groups of the group open there
  const std::vector<GroupValue>* last = nullptr;
  for (const auto& [leaf, sums] : innermost) {
    size_t same = 0;
    // same counts the leading levels this leaf shares with the previous one. The resize keeps
    // those groups open and closes the deeper ones.
    while (last && same < std::min(last->size(), leaf.size()) &&
           compareValues((*last)[same], leaf[same]) == 0)
      ++same;
    open.resize(same);
    // Example: after {1990, "AA"}, the leaf {1990, "BB"} has same 1, keeps the 1990 group open and
    // adds a group for "BB".
    for (size_t level = same; level < leaf.size(); ++level) {
      open.push_back(out.groups.size());
      out.groups.push_back({{leaf.begin(), leaf.begin() + static_cast<long>(level) + 1},
                            std::vector<long double>(columns, 0.0L),
                            false});
    }
    // With no breaks, open stays empty, no groups are made, and only all is totalled.
    if (!open.empty()) out.groups[open.back()].innermost = true;
    for (size_t c = 0; c < columns; ++c) {
      // Because each leaf's sums go to every enclosing group, an outer group's sums equal the sum
      // of its inner groups' sums.
      for (size_t g : open) out.groups[g].sums[c] += sums[c];
      out.all[c] += sums[c];
    }
    last = &leaf;
  }
  return std::nullopt;
}

}  // namespace wb::tablix
