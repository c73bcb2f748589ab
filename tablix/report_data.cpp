#include "tablix/report_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "tablix/group_totals.h"

namespace wb::tablix {

namespace {

// How many records ahead of the one read the next are asked for: enough to cover the memory's
// delay while the records between are read.
constexpr size_t kReadAhead = 16;
// The order is read a stretch of this many entries at a time, each stretch's records in the
// order they lie in the file, near enough: by runs of 64 records (a memory page or so), of which
// there are at most 65536 (a larger file takes longer runs). A stretch's records stay in the
// processor's cache until they are taken (2^16 of them, 2.7 MB, took 5% longer).
constexpr size_t kStretch = 1 << 14;
constexpr unsigned kRunBits = 6;
constexpr uint32_t kMostRuns = 1 << 16;
// Record numbers an order grows by at least.
constexpr size_t kLeastRoom = 1 << 16;

// The places of `count` record numbers, ordered by the run of the file their records lie in.
void inFileOrder(const uint32_t* numbers, size_t count, std::vector<uint32_t>& places,
                 std::vector<uint32_t>& starts) {
  const uint32_t last = *std::max_element(numbers, numbers + count);
  unsigned shift = kRunBits;
  while ((last >> shift) >= kMostRuns) ++shift;
  starts.assign((last >> shift) + 2, 0);
  for (size_t i = 0; i < count; ++i) ++starts[(numbers[i] >> shift) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  for (size_t i = 0; i < count; ++i)
    places[starts[numbers[i] >> shift]++] = static_cast<uint32_t>(i);
}

}  // namespace

ReportData::~ReportData() {
  if (file_ && file_->isOpen()) file_->close();
}

Problem ReportData::failure(const std::string& message) const {
  return Problem{path_, 0, message};
}

std::unique_ptr<ReportData> ReportData::open(const DatabaseFile& entry, const std::string& where,
                                             Problem& problem) {
  std::unique_ptr<ReportData> d(new ReportData());
  d->path_ = entry.path;
  std::string error;
  d->declaration_ = StoredDeclaration::read(entry.path, error);
  if (!d->declaration_) {
    problem = Problem{where, entry.line, entry.path + " " + error};
    return nullptr;
  }
  if (d->declaration_->prefix() != entry.prefix) {
    problem = Problem{where, entry.line,
                      entry.path + " holds the fields of " +
                          (d->declaration_->prefix().empty() ? std::string("no prefix")
                                                             : d->declaration_->prefix()) +
                          ", not of " + entry.prefix};
    return nullptr;
  }
  d->buffer_.assign(d->declaration_->decl().recordLength, 0);
  d->file_ = std::make_unique<store::DataFile>(d->declaration_->decl(), d->buffer_.data());
  d->file_->setFolder(std::filesystem::path(entry.path).parent_path().string());
  const store::Status s = d->file_->openReadOnly();
  // Key files play no part: the records are read by number.
  if (!s && s.code() != store::kKeyFileMustBeRebuilt) {
    problem = Problem{where, entry.line, entry.path + " cannot be read: " + std::string(s.text())};
    return nullptr;
  }
  return d;
}

std::optional<Problem> ReportData::readInOrder(const RecordOrder& order,
                                               const std::function<void(const uint8_t*)>& take) {
  // In the file's order already (a report without a key): read one after another.
  if (std::is_sorted(order.begin(), order.end())) {
    for (const uint32_t n : order) {
      if (!file_->get(n)) return unreadable(n);
      take(buffer_.data());
    }
    return std::nullopt;
  }
  // Records scattered over a large file, read in the key's order, are each a walk to a page of
  // their own; read by the stretch in the file's order they are mostly next to the one before.
  const size_t length = buffer_.size();
  const size_t stretch = std::min(kStretch, order.size());
  std::vector<uint8_t> records(stretch * length);
  std::vector<uint8_t> found(stretch);
  std::vector<uint32_t> places(stretch), starts;
  for (size_t first = 0; first < order.size(); first += stretch) {
    const size_t count = std::min(stretch, order.size() - first);
    const uint32_t* numbers = order.begin() + first;
    inFileOrder(numbers, count, places, starts);
    for (size_t k = 0; k < count; ++k) {
      if (k + kReadAhead < count) file_->prefetch(numbers[places[k + kReadAhead]]);
      const uint32_t place = places[k];
      found[place] = file_->copyRecord(numbers[place], records.data() + place * length) ? 1 : 0;
    }
    for (size_t i = 0; i < count; ++i) {
      // The records before one that is gone are still the report's.
      if (!found[i]) return unreadable(numbers[i]);
      take(records.data() + i * length);
    }
  }
  return std::nullopt;
}

Problem ReportData::unreadable(uint32_t recordNumber) const {
  return failure("record " + std::to_string(recordNumber) + " could not be read");
}

std::optional<Problem> ReportData::select(const BoundReport& report, RecordOrder& out) {
  out.resize(0);
  largestTotals_.assign(report.columns.size(), 0.0L);
  const store::FileDecl& decl = declaration_->decl();
  const store::KeyDecl* key =
      report.key >= 0 ? &decl.keys[static_cast<size_t>(report.key)] : nullptr;
  const uint32_t expected = file_->records();
  std::optional<store::RecordsInKeyOrder> order;
  if (key)
    order.emplace(decl, *key, expected);
  else
    out.reserve(expected);
  // The summed columns; those of LONG fields added up, shown on every entry, summed in integers
  // (2 to the 32nd records of sixteen fields' sums cannot come near 2 to the 128th).
  struct Summed {
    size_t index;
    const Column* column;
    bool wholeField;
    unsigned __int128 whole = 0;
  };
  std::vector<Summed> summed;
  for (size_t c = 0; c < report.columns.size(); ++c) {
    const Column& column = report.columns[c];
    if (column.sum) summed.push_back({c, &column, column.value.isLongSum() && !column.when});
  }
  const store::Status s = file_->scan([&](const uint8_t* record, uint32_t n) {
    if (!report.passes(record)) return true;
    for (Summed& c : summed) {
      if (c.wholeField) {
        const int64_t v = c.column->value.longSum(record);
        c.whole += v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      } else {
        largestTotals_[c.index] +=
            std::fabs(static_cast<long double>(summedValue(*c.column, record)));
      }
    }
    if (order) {
      order->add(record, n);
    } else {
      // More than the file counted, should its count be short.
      if (out.size() == out.capacity()) out.reserve(2 * out.capacity() + kLeastRoom);
      out.push(n);
    }
    return true;
  });
  if (!s) return failure("cannot be read: " + std::string(s.text()));
  for (const Summed& c : summed) largestTotals_[c.index] += static_cast<long double>(c.whole);
  if (order) out = order->sorted();
  return std::nullopt;
}

}  // namespace wb::tablix
