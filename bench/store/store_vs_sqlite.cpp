// The FLIGHTS workload in our store and in SQLite 3, side by side, and what the disk itself
// allows. SQLite gets a table with an integer rowid and two NOCASE indexes matching our two
// keys, WAL with synchronous=FULL so that a commit is durable when it returns, as our add, put
// and delete are. Both live in the same temporary folder on the same disk, beside a file of the
// data file's size for the floor rows: an overwrite in place made durable by fdatasync, an
// append made durable, and a sequential read of the data file. At the end the program prints
// the table of ratios (ratio_table.h).
//
// WB_BENCH_N sets the number of flights (default 2000).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "runtime/store/data_header.h"
#include "runtime/store/os_file.h"
#include "store/flights.h"

namespace {

using namespace wb;
using decl::FLI_FLIGHTLIST;
using decl::FlightsRecord;

constexpr int kPage = 21;
constexpr int32_t kFirstDay = 69035;  // 1 January 1990
constexpr int32_t kDays = 30 * 365;

uint32_t flightCount() {
  const char* n = std::getenv("WB_BENCH_N");
  return n ? static_cast<uint32_t>(std::strtoul(n, nullptr, 10)) : 2000;
}

// A traveller's log: entered roughly in date order, a few programs and companies, some hotel
// and car entries.
std::vector<FlightsRecord> makeFlights(uint32_t n) {
  static const char* const kPrograms[] = {"AA", "UA", "DL", "AS", "NW", "CO", "TW", "US"};
  static const char* const kCompanies[] = {"American",  "United",      "Delta",    "Alaska",
                                           "Northwest", "Continental", "TWA",      "USAir",
                                           "Hertz",     "Avis",        "Marriott", "Hilton"};
  static const char* const kAirports[] = {"BOS", "ORD", "LAX", "SFO", "JFK", "SEA", "DFW",
                                          "ATL", "DEN", "MSP", "DTW", "PHX", "IAD", "MIA"};
  std::mt19937 random(42);
  std::vector<FlightsRecord> out(n);
  for (uint32_t i = 0; i < n; ++i) {
    FlightsRecord& r = out[i];
    const int32_t day = kFirstDay + static_cast<int32_t>(uint64_t(i) * kDays / n);
    r.FLIGHTDATE = random() % 1000 == 0 ? 0 : day + static_cast<int32_t>(random() % 21) - 10;
    const int c = static_cast<int>(random() % 12);
    store::assign(r.AIRPROGRAM, kPrograms[c % 8]);
    store::assign(r.TYPE, c < 8 ? "A" : c < 10 ? "C" : "H");
    store::assign(r.COMPANY, kCompanies[c]);
    store::assign(r.FROM, kAirports[random() % 14]);
    store::assign(r.DESTINATION, kAirports[random() % 14]);
    r.MILES = static_cast<int32_t>(300 + random() % 2500);
    store::assign(r.POSTED, random() % 4 ? "Y" : "N");
    r.BONUS = static_cast<int32_t>(random() % 4 == 0 ? 500 : 0);
  }
  return out;
}

void must(store::Status s, const char* what) {
  if (!s) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(s.text().size()), s.text().data());
    std::abort();
  }
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// --- the two stores, made once per run ------------------------------------------------------

struct World {
  uint32_t n = 0;
  std::string folder;
  std::string database;
  std::string floorFile;  // as long as the data file, for the floor rows
  std::vector<FlightsRecord> flights;
};

void check(int rc, sqlite3* db, int want = SQLITE_OK) {
  if (rc != want) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

void exec(sqlite3* db, const char* sql) {
  check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

constexpr const char* kColumns =
    "id, flightdate, airprogram, type, company, fromcode, destination, miles, posted, bonus";

void bindFlight(sqlite3_stmt* st, const FlightsRecord& r, int first) {
  sqlite3_bind_int(st, first, r.FLIGHTDATE);
  const std::string texts[] = {trimmed(store::raw(r.AIRPROGRAM)), trimmed(store::raw(r.TYPE)),
                               trimmed(store::raw(r.COMPANY)), trimmed(store::raw(r.FROM)),
                               trimmed(store::raw(r.DESTINATION))};
  for (int i = 0; i < 5; ++i)
    sqlite3_bind_text(st, first + 1 + i, texts[i].c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, first + 6, r.MILES);
  const std::string posted = trimmed(store::raw(r.POSTED));
  sqlite3_bind_text(st, first + 7, posted.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, first + 8, r.BONUS);
}

// The keys: dates without the undated records; program, company and date ignoring case without
// the wholly blank ones.
void createIndexes(sqlite3* db) {
  exec(db, "CREATE INDEX flightlist ON flights(flightdate) WHERE flightdate <> 0");
  exec(db,
       "CREATE INDEX companies ON flights(airprogram COLLATE NOCASE, company COLLATE NOCASE, "
       "flightdate) WHERE NOT (airprogram = '' AND company = '' AND flightdate = 0)");
}

void makeSqlite(const World& w) {
  sqlite3* db = nullptr;
  check(sqlite3_open(w.database.c_str(), &db), db);
  exec(db, "PRAGMA journal_mode=WAL");
  exec(db, "PRAGMA synchronous=FULL");
  exec(db,
       "CREATE TABLE flights(id INTEGER PRIMARY KEY, flightdate INTEGER, airprogram TEXT, type "
       "TEXT, company TEXT, fromcode TEXT, destination TEXT, miles INTEGER, posted TEXT, bonus "
       "INTEGER)");
  exec(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  check(sqlite3_prepare_v2(db,
                           "INSERT INTO flights(flightdate, airprogram, type, company, fromcode, "
                           "destination, miles, posted, bonus) VALUES (?,?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr),
        db);
  for (const FlightsRecord& r : w.flights) {
    bindFlight(st, r, 1);
    check(sqlite3_step(st), db, SQLITE_DONE);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(db, "COMMIT");
  createIndexes(db);
  exec(db, "ANALYZE");
  sqlite3_close(db);
}

void makeOurs(const World& w) {
  // A bulk load: the records written straight into a new file, then the keys built.
  const store::FileDecl& d = decl::FLIGHTS_DECL;
  std::vector<uint8_t> bytes = store::encodeHeader(d);
  const size_t header = bytes.size();
  const uint32_t slot = d.recordLength + 5;
  bytes.resize(header + size_t(w.n) * slot, 0);
  for (uint32_t i = 0; i < w.n; ++i)
    std::memcpy(bytes.data() + header + size_t(i) * slot + 5, &w.flights[i], d.recordLength);
  store::Counters c{w.n, w.n, 0, 1};
  auto counters = store::encodeCounters(bytes, c);
  std::memcpy(bytes.data() + store::kCountersOffset, counters.data(), counters.size());
  store::OsFile out;
  const std::string path = w.folder + "/FLIGHTS.DAT";
  if (!out.open(path, store::OsFile::Mode::CreateNew) ||
      !out.write(bytes.data(), bytes.size(), 0) || !out.flush())
    std::abort();
  out.close();
  FlightsRecord rec{};
  store::DataFile file(decl::FLIGHTS_DECL, &rec);
  file.setFolder(w.folder);
  if (file.open().code() != store::kKeyFileMustBeRebuilt || !file.build() || !file.close())
    std::abort();
}

void makeFloorFile(World& w) {
  w.floorFile = w.folder + "/FLOOR.BIN";
  const uint64_t size = std::filesystem::file_size(w.folder + "/FLIGHTS.DAT");
  store::OsFile out;
  if (!out.open(w.floorFile, store::OsFile::Mode::CreateNew) || !out.allocate(size) || !out.flush())
    std::abort();
}

World& world() {
  static World w = [] {
    World w;
    w.n = flightCount();
    char pattern[] = "/tmp/wbbench-XXXXXX";
    w.folder = mkdtemp(pattern);
    w.database = w.folder + "/flights.db";
    w.flights = makeFlights(w.n);
    makeSqlite(w);
    makeOurs(w);
    makeFloorFile(w);
    std::atexit([] { std::filesystem::remove_all(world().folder); });
    return w;
  }();
  return w;
}

// --- our store -------------------------------------------------------------------------------

struct Ours {
  FlightsRecord rec{};
  store::DataFile file{decl::FLIGHTS_DECL, &rec};
  Ours() {
    file.setFolder(world().folder);
    must(file.open(), "open");
  }
};

void readPage(store::DataFile& f) {
  for (int i = 0; i < kPage && f.next(); ++i) {
  }
}

void BM_OpenFirstPage_Ours(benchmark::State& state) {
  World& w = world();
  FlightsRecord rec{};
  store::DataFile file(decl::FLIGHTS_DECL, &rec);
  file.setFolder(w.folder);
  for (auto _ : state) {
    if (!file.open()) std::abort();
    file.set(FLI_FLIGHTLIST);
    readPage(file);
    benchmark::DoNotOptimize(rec);
    file.close();
  }
}

void BM_PageAtRandomDate_Ours(benchmark::State& state) {
  Ours o;
  std::mt19937 random(1);
  for (auto _ : state) {
    o.rec.FLIGHTDATE = kFirstDay + static_cast<int32_t>(random() % kDays);
    o.file.setAt(FLI_FLIGHTLIST);
    readPage(o.file);
    benchmark::DoNotOptimize(o.rec);
  }
}

void BM_StepNextPrevious_Ours(benchmark::State& state) {
  Ours o;
  o.file.getAtPosition(FLI_FLIGHTLIST, o.file.count(FLI_FLIGHTLIST) / 2);
  bool forward = true;
  for (auto _ : state) {
    if (!(forward ? o.file.next() : o.file.previous())) std::abort();
    forward = !forward;
    benchmark::DoNotOptimize(o.rec);
  }
}

void BM_PositionInKey_Ours(benchmark::State& state) {
  Ours o;
  std::mt19937 random(2);
  const uint32_t n = world().n;
  for (auto _ : state) {
    state.PauseTiming();
    o.file.get(1 + random() % n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(o.file.position(FLI_FLIGHTLIST));
  }
}

void BM_RelativePosition_Ours(benchmark::State& state) {
  Ours o;
  std::mt19937 random(3);
  const uint32_t n = o.file.count(FLI_FLIGHTLIST);
  for (auto _ : state) {
    if (!o.file.getAtPosition(FLI_FLIGHTLIST, 1 + random() % n)) std::abort();
    benchmark::DoNotOptimize(o.rec);
  }
}

void BM_RebuildKeys_Ours(benchmark::State& state) {
  Ours o;
  for (auto _ : state) must(o.file.build(), "build");
}

void BM_FullScanInDateOrder_Ours(benchmark::State& state) {
  Ours o;
  for (auto _ : state) {
    o.file.set(FLI_FLIGHTLIST);
    int64_t miles = 0;
    while (o.file.next()) miles += o.rec.MILES;
    benchmark::DoNotOptimize(miles);
  }
}

// --- the floor: what the disk and the page cache allow --------------------------------------

// Reads the data file from end to end, a megabyte at a time, as a full scan must at least. It is
// also the floor of opening with keys and of rebuilding them, the two ways a start begins: what
// reading the records alone costs.
void BM_ReadDataFile(benchmark::State& state) {
  const std::string path = world().folder + "/FLIGHTS.DAT";
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    uint64_t sum = 0;
    for (off_t at = 0;; at += static_cast<off_t>(buffer.size())) {
      const ssize_t n = pread(fd, buffer.data(), buffer.size(), at);
      if (n <= 0) break;
      sum += buffer[0];
    }
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
}

// One journal-slot-sized write in place, or at the end, made durable by fdatasync.
struct FloorWrites {
  int fd = -1;
  uint64_t end = 0;
  std::mt19937 random{7};
  std::vector<uint8_t> block =
      std::vector<uint8_t>(store::journalSlotLength(decl::FLIGHTS_DECL.recordLength + 5), 0x5A);
  FloorWrites() {
    fd = ::open(world().floorFile.c_str(), O_RDWR | O_CLOEXEC);
    end = std::filesystem::file_size(world().floorFile);
  }
  ~FloorWrites() {
    // Give back what the appends added, so that every run starts from the same file.
    if (ftruncate(fd, static_cast<off_t>(
                          std::filesystem::file_size(world().folder + "/FLIGHTS.DAT"))) != 0)
      std::abort();
    ::close(fd);
  }
  void overwrite() {
    const uint64_t at = random() % (end / block.size()) * block.size();
    if (pwrite(fd, block.data(), block.size(), static_cast<off_t>(at)) < 0 || fdatasync(fd) != 0)
      std::abort();
  }
  void append() {
    const size_t record = decl::FLIGHTS_DECL.recordLength + 5;
    if (pwrite(fd, block.data(), record, static_cast<off_t>(end)) < 0 || fdatasync(fd) != 0)
      std::abort();
    end += record;
  }
};

// --- SQLite ----------------------------------------------------------------------------------

struct Sqlite {
  sqlite3* db = nullptr;
  Sqlite() {
    check(sqlite3_open(world().database.c_str(), &db), db);
    exec(db, "PRAGMA synchronous=FULL");
  }
  ~Sqlite() { sqlite3_close(db); }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
    return st;
  }
};

// Reads a row into a record, as our store fills its buffer.
void readRow(sqlite3_stmt* st, FlightsRecord& r) {
  r.FLIGHTDATE = sqlite3_column_int(st, 1);
  auto text = [&](int column) {
    const unsigned char* t = sqlite3_column_text(st, column);
    return std::string_view(t ? reinterpret_cast<const char*>(t) : "");
  };
  store::assign(r.AIRPROGRAM, text(2));
  store::assign(r.TYPE, text(3));
  store::assign(r.COMPANY, text(4));
  store::assign(r.FROM, text(5));
  store::assign(r.DESTINATION, text(6));
  r.MILES = sqlite3_column_int(st, 7);
  store::assign(r.POSTED, text(8));
  r.BONUS = sqlite3_column_int(st, 9);
}

int readRows(sqlite3_stmt* st, FlightsRecord& r) {
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    readRow(st, r);
    ++rows;
  }
  sqlite3_reset(st);
  return rows;
}

const std::string kByDate = " WHERE flightdate <> 0 ORDER BY flightdate, id ";

void BM_OpenFirstPage_Sqlite(benchmark::State& state) {
  FlightsRecord rec{};
  for (auto _ : state) {
    Sqlite s;
    sqlite3_stmt* st =
        s.prepare(std::string("SELECT ") + kColumns + " FROM flights" + kByDate + "LIMIT 21");
    readRows(st, rec);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rec);
  }
}

void BM_PageAtRandomDate_Sqlite(benchmark::State& state) {
  Sqlite s;
  FlightsRecord rec{};
  sqlite3_stmt* st = s.prepare(std::string("SELECT ") + kColumns +
                               " FROM flights WHERE flightdate <> 0 AND flightdate >= ? "
                               "ORDER BY flightdate, id LIMIT 21");
  std::mt19937 random(1);
  for (auto _ : state) {
    sqlite3_bind_int(st, 1, kFirstDay + static_cast<int32_t>(random() % kDays));
    readRows(st, rec);
    benchmark::DoNotOptimize(rec);
  }
  sqlite3_finalize(st);
}

// A step from the current row to its neighbour in date order: SQLite's cursors only go
// forward, so a table that moves both ways asks for the row after or before the current one.
void BM_StepNextPrevious_Sqlite(benchmark::State& state) {
  Sqlite s;
  FlightsRecord rec{};
  sqlite3_stmt* after = s.prepare(std::string("SELECT ") + kColumns +
                                  " FROM flights WHERE flightdate <> 0 AND (flightdate > ?1 OR "
                                  "(flightdate = ?1 AND id > ?2)) ORDER BY flightdate, id LIMIT 1");
  sqlite3_stmt* before = s.prepare(
      std::string("SELECT ") + kColumns +
      " FROM flights WHERE flightdate <> 0 AND (flightdate < ?1 OR (flightdate = ?1 AND id < ?2)) "
      "ORDER BY flightdate DESC, id DESC LIMIT 1");
  int32_t date = kFirstDay + kDays / 2;
  int64_t id = 0;
  bool forward = true;
  for (auto _ : state) {
    sqlite3_stmt* st = forward ? after : before;
    sqlite3_bind_int(st, 1, date);
    sqlite3_bind_int64(st, 2, id);
    if (sqlite3_step(st) != SQLITE_ROW) std::abort();
    readRow(st, rec);
    date = rec.FLIGHTDATE;
    id = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    forward = !forward;
    benchmark::DoNotOptimize(rec);
  }
  sqlite3_finalize(after);
  sqlite3_finalize(before);
}

void BM_PositionInKey_Sqlite(benchmark::State& state) {
  Sqlite s;
  sqlite3_stmt* row = s.prepare("SELECT flightdate FROM flights WHERE id = ?");
  sqlite3_stmt* count = s.prepare(
      "SELECT count(*) FROM flights WHERE flightdate <> 0 AND (flightdate < ?1 OR (flightdate = "
      "?1 AND id < ?2))");
  std::mt19937 random(2);
  const uint32_t n = world().n;
  for (auto _ : state) {
    state.PauseTiming();
    const int64_t id = 1 + random() % n;
    sqlite3_bind_int64(row, 1, id);
    int32_t date = 0;
    if (sqlite3_step(row) == SQLITE_ROW) date = sqlite3_column_int(row, 0);
    sqlite3_reset(row);
    state.ResumeTiming();
    sqlite3_bind_int(count, 1, date);
    sqlite3_bind_int64(count, 2, id);
    sqlite3_step(count);
    benchmark::DoNotOptimize(sqlite3_column_int64(count, 0) + 1);
    sqlite3_reset(count);
  }
  sqlite3_finalize(row);
  sqlite3_finalize(count);
}

void BM_RelativePosition_Sqlite(benchmark::State& state) {
  Sqlite s;
  FlightsRecord rec{};
  sqlite3_stmt* st =
      s.prepare(std::string("SELECT ") + kColumns + " FROM flights" + kByDate + "LIMIT 1 OFFSET ?");
  std::mt19937 random(3);
  const uint32_t n = world().n * 999 / 1000;
  for (auto _ : state) {
    sqlite3_bind_int(st, 1, static_cast<int>(random() % n));
    readRows(st, rec);
    benchmark::DoNotOptimize(rec);
  }
  sqlite3_finalize(st);
}

void BM_RebuildKeys_Sqlite(benchmark::State& state) {
  Sqlite s;
  for (auto _ : state) {
    state.PauseTiming();
    exec(s.db, "DROP INDEX flightlist");
    exec(s.db, "DROP INDEX companies");
    state.ResumeTiming();
    createIndexes(s.db);
  }
}

void BM_FullScanInDateOrder_Sqlite(benchmark::State& state) {
  Sqlite s;
  FlightsRecord rec{};
  sqlite3_stmt* st = s.prepare(std::string("SELECT ") + kColumns + " FROM flights" + kByDate);
  for (auto _ : state) {
    int64_t miles = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      readRow(st, rec);
      miles += rec.MILES;
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(miles);
  }
  sqlite3_finalize(st);
}

// --- durable changes, in lockstep ----------------------------------------------------------
//
// A durable change costs a flush of the disk, whose time on a shared machine drifts by a
// factor of several within seconds. The two stores and the two floor writes therefore take
// turns, one change each (in rotating order), so that all meet the same disk; the counters give
// each one's mean time.

template <typename OursChange, typename SqliteChange>
void lockstep(benchmark::State& state, OursChange ours, SqliteChange lite) {
  using Clock = std::chrono::steady_clock;
  FloorWrites floor;
  std::function<void()> turns[] = {ours, lite, [&] { floor.overwrite(); }, [&] { floor.append(); }};
  constexpr int kTurns = 4;
  Clock::duration spent[kTurns] = {};
  int first = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTurns; ++i) {
      const int turn = (first + i) % kTurns;
      const auto start = Clock::now();
      turns[turn]();
      spent[turn] += Clock::now() - start;
    }
    first = (first + 1) % kTurns;
  }
  const double n = static_cast<double>(state.iterations());
  auto mean = [&](int turn) {
    return std::chrono::duration<double, std::micro>(spent[turn]).count() / n;
  };
  state.counters[kOursCounter] = mean(0);
  state.counters[kSqliteCounter] = mean(1);
  state.counters[kOverwriteCounter] = mean(2);
  state.counters[kAppendCounter] = mean(3);
}

void BM_DurableAdd_Lockstep(benchmark::State& state) {
  Ours o;
  Sqlite s;
  sqlite3_stmt* st = s.prepare(
      "INSERT INTO flights(flightdate, airprogram, type, company, fromcode, destination, miles, "
      "posted, bonus) VALUES (?,?,?,?,?,?,?,?,?)");
  std::mt19937 random(4);
  const auto& flights = world().flights;
  const FlightsRecord* next = nullptr;
  lockstep(
      state,
      [&] {
        next = &flights[random() % flights.size()];
        o.rec = *next;
        must(o.file.add(), "add");
      },
      [&] {
        bindFlight(st, *next, 1);
        check(sqlite3_step(st), s.db, SQLITE_DONE);
        sqlite3_reset(st);
      });
  sqlite3_finalize(st);
}

// A random record read by number, changed and written back.
void BM_DurablePut_Lockstep(benchmark::State& state) {
  Ours o;
  Sqlite s;
  FlightsRecord rec{};
  sqlite3_stmt* get = s.prepare(std::string("SELECT ") + kColumns + " FROM flights WHERE id = ?");
  sqlite3_stmt* put = s.prepare(
      "UPDATE flights SET flightdate=?, airprogram=?, type=?, company=?, fromcode=?, "
      "destination=?, miles=?, posted=?, bonus=? WHERE id = ?");
  std::mt19937 random(5);
  const uint32_t n = world().n;
  lockstep(
      state,
      [&] {
        while (!o.file.get(1 + random() % n)) {
        }
        o.rec.FLIGHTDATE += 1;
        o.rec.MILES += 10;
        must(o.file.put(), "put");
      },
      [&] {
        for (;;) {
          const int64_t id = 1 + random() % n;
          sqlite3_bind_int64(get, 1, id);
          const bool found = sqlite3_step(get) == SQLITE_ROW;
          if (found) readRow(get, rec);
          sqlite3_reset(get);
          if (!found) continue;
          rec.FLIGHTDATE += 1;
          rec.MILES += 10;
          bindFlight(put, rec, 1);
          sqlite3_bind_int64(put, 10, id);
          check(sqlite3_step(put), s.db, SQLITE_DONE);
          sqlite3_reset(put);
          break;
        }
      });
  sqlite3_finalize(get);
  sqlite3_finalize(put);
}

// A random existing record deleted (found by number first, outside neither store's timing:
// both look it up the way they would).
void BM_DurableDelete_Lockstep(benchmark::State& state) {
  Ours o;
  Sqlite s;
  sqlite3_stmt* exists = s.prepare("SELECT 1 FROM flights WHERE id = ?");
  sqlite3_stmt* del = s.prepare("DELETE FROM flights WHERE id = ?");
  std::mt19937 random(6);
  const uint32_t n = world().n;
  lockstep(
      state,
      [&] {
        while (!o.file.get(1 + random() % n)) {
        }
        must(o.file.remove(), "remove");
      },
      [&] {
        for (;;) {
          const int64_t id = 1 + random() % n;
          sqlite3_bind_int64(exists, 1, id);
          const bool found = sqlite3_step(exists) == SQLITE_ROW;
          sqlite3_reset(exists);
          if (!found) continue;
          sqlite3_bind_int64(del, 1, id);
          check(sqlite3_step(del), s.db, SQLITE_DONE);
          sqlite3_reset(del);
          break;
        }
      });
  sqlite3_finalize(exists);
  sqlite3_finalize(del);
}

#define PAIR(name, ...)                                   \
  BENCHMARK(BM_##name##_Ours)->UseRealTime() __VA_ARGS__; \
  BENCHMARK(BM_##name##_Sqlite)->UseRealTime() __VA_ARGS__;

// The floor of a row, run beside it.
#define FLOOR(name, ...) \
  BENCHMARK(BM_ReadDataFile)->Name("BM_" #name "_Floor")->UseRealTime() __VA_ARGS__;

PAIR(OpenFirstPage)
FLOOR(OpenFirstPage, ->Unit(benchmark::kMillisecond))
PAIR(PageAtRandomDate)
PAIR(StepNextPrevious)
PAIR(PositionInKey)
PAIR(RelativePosition)
PAIR(RebuildKeys, ->Iterations(3)->Unit(benchmark::kMillisecond))
FLOOR(RebuildKeys, ->Iterations(3)->Unit(benchmark::kMillisecond))
PAIR(FullScanInDateOrder, ->Iterations(3)->Unit(benchmark::kMillisecond))
FLOOR(FullScanInDateOrder, ->Iterations(3)->Unit(benchmark::kMillisecond))
BENCHMARK(BM_DurableAdd_Lockstep)->Iterations(400)->UseRealTime();
BENCHMARK(BM_DurablePut_Lockstep)->Iterations(400)->UseRealTime();
BENCHMARK(BM_DurableDelete_Lockstep)->Iterations(400)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioTable table;
  benchmark::RunSpecifiedBenchmarks(&table);
  table.print(world().n);
  benchmark::Shutdown();
  return 0;
}
