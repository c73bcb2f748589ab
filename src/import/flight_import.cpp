#include "import/flight_import.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/flight_csv.h"
#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"
#include "runtime/store/staged_files.h"
#include "store/airlines.h"
#include "store/flights.h"
#include "store/staged_names.h"

namespace wb::importer {

namespace {

using store::DataFile;
using store::Status;

// Shares of the progress line: reading and checking the rows, then writing the log.
constexpr uint64_t kReadingShare = 30, kWritingShare = 70;

// A company name as the airline list's key holds it, so that names are compared as the
// company look-up of the entry form compares them.
using NameKey = std::string;

NameKey nameKey(const decl::AirlinesRecord& air) {
  const store::KeyDecl& key = decl::AIRLINES_DECL.keys[decl::AIR_AIRLINES.index];
  NameKey out(static_cast<size_t>(store::keyLength(decl::AIRLINES_DECL, key)), '\0');
  store::buildKeyValue(decl::AIRLINES_DECL, key, reinterpret_cast<const uint8_t*>(&air),
                       reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

decl::AirlinesRecord airlineNamed(std::string_view name) {
  decl::AirlinesRecord air{};
  store::assign(air.AIRLINE, name);
  return air;
}

// Opens one of the folder's data files for the import, exclusively; a missing one (a new folder)
// is no error.
Status hold(DataFile& file, bool& present) {
  const Status s = file.open();
  present = s.ok() || s.code() == store::kKeyFileMustBeRebuilt;
  // Only the records are read: a key file out of step is rebuilt in the staged copy anyway.
  if (present || s.code() == store::kFileNotFound) return Status();
  return s;
}

// Companies that the rows name and the list lacks, once each, spelled as their first row spells
// them.
std::vector<decl::AirlinesRecord> missingCompanies(DataFile& airlines, bool present,
                                                   const decl::AirlinesRecord& buffer,
                                                   const std::vector<decl::FlightsRecord>& rows) {
  std::set<NameKey> listed;
  if (present) {
    airlines.set();
    while (airlines.next()) listed.insert(nameKey(buffer));
  }
  std::vector<decl::AirlinesRecord> missing;
  for (const decl::FlightsRecord& f : rows) {
    const decl::AirlinesRecord named = airlineNamed(store::text(f.COMPANY));
    if (listed.insert(nameKey(named)).second) missing.push_back(named);
  }
  return missing;
}

std::string_view bytesOf(const decl::FlightsRecord& f) {
  return {reinterpret_cast<const char*>(&f), sizeof f};
}

// The file's rows by their bytes, looked up with the bytes of each of the log's records where
// they lie. Most records of a large log equal no row: one probe of a small table of bits, a bit
// per row's hash, tells so without walking the map.
class RowsByBytes {
 public:
  explicit RowsByBytes(const std::vector<decl::FlightsRecord>& rows)
      : mask_(std::bit_ceil(std::max<size_t>(rows.size() * kBitsPerRow, kBitsPerWord)) - 1),
        bits_((mask_ + 1) / kBitsPerWord) {
    for (size_t k = 0; k < rows.size(); ++k) {
      const std::string_view bytes = bytesOf(rows[k]);
      const size_t bit = hash(bytes) & mask_;
      bits_[bit / kBitsPerWord] |= uint64_t{1} << (bit % kBitsPerWord);
      rows_[std::string(bytes)].push_back(k);
    }
  }
  bool empty() const { return rows_.empty(); }
  // The rows equal to a record, in the file's order, taken out so that each is found once.
  std::vector<size_t> take(std::string_view bytes) {
    const size_t bit = hash(bytes) & mask_;
    if ((bits_[bit / kBitsPerWord] >> (bit % kBitsPerWord) & 1) == 0) return {};
    const auto it = rows_.find(bytes);
    if (it == rows_.end()) return {};
    std::vector<size_t> found = std::move(it->second);
    rows_.erase(it);
    return found;
  }

 private:
  static constexpr size_t kBitsPerRow = 16, kBitsPerWord = 64;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
  };
  static size_t hash(std::string_view bytes) { return Hash{}(bytes); }

  size_t mask_;
  std::vector<uint64_t> bits_;
  std::unordered_map<std::string, std::vector<size_t>, Hash, std::equal_to<>> rows_;
};

// The rows (by their place in the file) equal in every field to an entry of the log, which is
// read once; in the file's order.
std::vector<size_t> rowsInTheLog(DataFile& flights, const decl::FlightsRecord& buffer,
                                 const std::vector<decl::FlightsRecord>& rows) {
  RowsByBytes rowsOf(rows);
  std::vector<size_t> found;
  flights.set();
  while (!rowsOf.empty() && flights.next()) {
    const std::vector<size_t> equal = rowsOf.take(bytesOf(buffer));
    found.insert(found.end(), equal.begin(), equal.end());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Lists the duplicate rows in the report and, when they are to be skipped, takes them out.
void sortOutDuplicates(FlightCsv& rows, const std::vector<size_t>& duplicate, Duplicates policy,
                       ImportReport& report) {
  for (const size_t k : duplicate) {
    report.duplicates.add({rows.lines[k], "", "the same entry is already in the log"});
  }
  if (policy != Duplicates::kSkip || duplicate.empty()) return;
  std::vector<decl::FlightsRecord> kept;
  kept.reserve(rows.flights.size() - duplicate.size());
  size_t next = 0;
  for (size_t k = 0; k < rows.flights.size(); ++k) {
    if (next < duplicate.size() && duplicate[next] == k) {
      ++next;
      continue;
    }
    kept.push_back(rows.flights[k]);
  }
  rows.flights = std::move(kept);
}

// A staged copy of a data file with records added (the folder's file copied, or a new one); the
// names of its data and key files join those to switch.
Status stage(store::StagedFiles& staged, const store::FileDecl& decl, bool present, void* buffer,
             const void* records, uint32_t count, const store::BuildProgress& progress,
             store::FileSystem& files, std::vector<std::string>& switched) {
  Status s =
      present ? staged.copyIn(decl.fileName) : store::writeEmptyFile(decl, staged.path(), files);
  if (!s) return s;
  DataFile copy(decl, buffer);
  copy.setFileSystem(files);
  copy.setFolder(staged.path());
  s = copy.open();
  if (!s && s.code() != store::kKeyFileMustBeRebuilt) return s;
  copy.setBuildProgress(progress);
  s = copy.addBatch(records, count);
  const Status closed = copy.close();
  if (!s) return s;
  switched.push_back(std::filesystem::path(copy.path()).filename().string());
  switched.push_back(std::filesystem::path(copy.keyPath()).filename().string());
  return closed;
}

// Makes a folder and those above it that are missing.
Status makeFolders(store::FileSystem& files, const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return Status();
  if (Status s = makeFolders(files, folder.parent_path()); !s) return s;
  if (files.makeFolder(folder.string()) != 0 && errno != EEXIST) return Status::fromErrno(errno);
  return Status();
}

}  // namespace

ImportReport importFlights(std::string_view csv, const std::string& folder, ProgressLine& progress,
                           Duplicates duplicates, const std::function<void()>& stepProbe,
                           const geo::AirportTable* airports, store::FileSystem& files) {
  ImportReport report;
  const auto step = [&] {
    if (stepProbe) stepProbe();
  };
  FlightCsv rows = readFlightCsv(
      csv,
      [&](uint64_t done, uint64_t total) {
        progress.update(done * kReadingShare / std::max<uint64_t>(total, 1),
                        kReadingShare + kWritingShare);
        step();
      },
      airports);
  report.encoding = rows.encoding;
  if (!rows.problems.empty()) {
    report.problems = std::move(rows.problems);
    return report;
  }
  if (rows.flights.empty()) return report;
  auto fail = [&](Status s, std::string_view file) {
    report.status = s;
    report.file = file;
    return report;
  };
  if (Status s = makeFolders(files, folder); !s) return fail(s, folder);

  store::StagedFiles staged(files);
  staged.setStepProbe(step);
  if (Status s = staged.begin(folder, decl::stagedFileNames()); !s)
    return fail(s, folder.empty() ? "." : folder);
  report.notice = store::settledNotice(staged.settled());
  // The folder's files held exclusively while they are replaced: Wingbook, had it the folder
  // open, would hold them itself.
  decl::FlightsRecord fli{};
  decl::AirlinesRecord air{};
  DataFile flights(decl::FLIGHTS_DECL, &fli), airlines(decl::AIRLINES_DECL, &air);
  for (DataFile* file : {&flights, &airlines}) {
    file->setFileSystem(files);
    file->setFolder(folder);
  }
  bool flightsPresent = false, airlinesPresent = false;
  if (Status s = hold(flights, flightsPresent); !s) return fail(s, decl::FLIGHTS_DECL.fileName);
  if (Status s = hold(airlines, airlinesPresent); !s) return fail(s, decl::AIRLINES_DECL.fileName);

  if (flightsPresent && duplicates != Duplicates::kKeep) {
    sortOutDuplicates(rows, rowsInTheLog(flights, fli, rows.flights), duplicates, report);
    if (duplicates == Duplicates::kRefuse && !report.duplicates.empty()) {
      report.refusedForDuplicates = true;
      return report;
    }
    if (rows.flights.empty()) return report;
  }

  const std::vector<decl::AirlinesRecord> added =
      missingCompanies(airlines, airlinesPresent, air, rows.flights);
  for (const decl::AirlinesRecord& a : added)
    report.companiesAdded.emplace_back(store::text(a.AIRLINE));

  const auto writing = [&](uint64_t done, uint64_t total) {
    progress.update(kReadingShare + done * kWritingShare / std::max<uint64_t>(total, 1),
                    kReadingShare + kWritingShare);
    step();
  };
  std::vector<std::string> switched;
  if (Status s = stage(staged, decl::FLIGHTS_DECL, flightsPresent, &fli, rows.flights.data(),
                       static_cast<uint32_t>(rows.flights.size()), writing, files, switched);
      !s)
    return fail(s, decl::FLIGHTS_DECL.fileName);
  step();
  if (!added.empty()) {
    if (Status s = stage(staged, decl::AIRLINES_DECL, airlinesPresent, &air, added.data(),
                         static_cast<uint32_t>(added.size()), {}, files, switched);
        !s)
      return fail(s, decl::AIRLINES_DECL.fileName);
    step();
  }
  const Status committed = staged.commit(switched);
  report.switched = staged.switched();
  if (report.switched) report.flightsAdded = rows.flights.size();
  if (!committed) return fail(committed, decl::FLIGHTS_DECL.fileName);
  return report;
}

}  // namespace wb::importer
