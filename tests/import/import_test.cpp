// Importing into a folder: every row and only the missing companies added, as one unit; nothing
// written for a bad file or a folder in use.
#include <gtest/gtest.h>

#include "import/flight_import.h"
#include "import/log_folder.h"
#include "runtime/store/staged_files.h"
#include "store/staged_names.h"

namespace wb::importer {
namespace {

using testing::airlinesOf;
using testing::bytesOf;
using testing::flight;
using testing::flightsOf;
using testing::LogFolder;
using testing::Records;

// The header row each test's CSV starts with; its columns follow the order of flight()'s
// arguments, and rows end in CR LF like it. On its own, with no rows after it, it is a file that
// writes nothing.
constexpr std::string_view kImportHeader =
    "date,program,type,company,from,to,miles,bonus,posted\r\n";

// Each test starts from a closed log folder holding one live flight, one deleted flight record and
// the airlines Delta and United.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.add(flight(pc::dateOf(1, 2, 2024), "DL", "A", "Delta", "ATL", "JFK", 760, 0, "Y"));
    log.add(flight(pc::dateOf(1, 3, 2024), "DL", "A", "Delta", "JFK", "ATL", 760, 0, "Y"));
    // Record 1, the 01/02/2024 flight, is deleted. The live log is then the 01/03/2024 flight
    // alone, and the flight file keeps a deleted record to be reused.
    log.removeFlight(1);
    log.addAirline("Delta");
    log.addAirline("United");
    // The files must be closed before any import, because a folder whose flight file is held open
    // is refused as in use.
    log.close();
  }
  ImportReport import(std::string_view csv, const std::string& folder,
                      Duplicates duplicates = Duplicates::kRefuse) {
    // The clock never advances and the sink drops what it is given, so progress output plays no
    // part. An import that leaves duplicates unset refuses rows the log already holds.
    pc::ManualTimeSource clock({70000, 0});
    ProgressLine progress(
        clock, [](std::string_view) {}, "Importing");
    return importFlights(csv, folder, progress, duplicates);
  }
  static std::string airline(std::string_view name) {
    // The record is zeroed before the name is assigned, so its bytes, padding included, can be
    // compared with what airlinesOf reads.
    decl::AirlinesRecord a{};
    store::assign(a.AIRLINE, name);
    return bytesOf(a);
  }

  LogFolder log;
};

TEST_F(ImportTest, AddsEveryRowAndTheCompaniesTheListLacksOnce) {
  const Records flightsBefore = flightsOf(log.path());
  // "delta" is Delta in other capitals and "klm" repeats a company added a row earlier. The Hertz
  // car-rental row leaves program, from and to blank.
  const ImportReport report = import(std::string(kImportHeader) +
                                         "03/01/2024,DL,A,delta,ATL,LAX,1947,500,N\r\n"
                                         "03/02/2024,KL,A,KLM,LAX,AMS,5560,0,N\r\n"
                                         "03/09/2024,KL,A,klm,AMS,LAX,5560,0,N\r\n"
                                         "03/09/2024,,C,Hertz,,,0,250,Y\r\n",
                                     log.path());
  ASSERT_TRUE(report.ok()) << report.status.text();
  EXPECT_EQ(report.flightsAdded, 4u);
  EXPECT_EQ(report.companiesAdded, (std::vector<std::string>{"KLM", "Hertz"}))
      << "a name the list holds in other capitals is found, as the entry form finds it";

  // Flight records keep each row's company as written, "delta" and "klm" included, while the
  // airline list gains only the first spelling it meets. The blank program is given as two spaces.
  Records expected = flightsBefore;
  for (const auto& f : {
           flight(pc::dateOf(3, 1, 2024), "DL", "A", "delta", "ATL", "LAX", 1947, 500, "N"),
           flight(pc::dateOf(3, 2, 2024), "KL", "A", "KLM", "LAX", "AMS", 5560, 0, "N"),
           flight(pc::dateOf(3, 9, 2024), "KL", "A", "klm", "AMS", "LAX", 5560, 0, "N"),
           flight(pc::dateOf(3, 9, 2024), "  ", "C", "Hertz", "", "", 0, 250, "Y"),
       }) {
    expected.insert(bytesOf(f));
  }
  EXPECT_EQ(flightsOf(log.path()), expected);
  EXPECT_EQ(airlinesOf(log.path()),
            (Records{airline("Delta"), airline("United"), airline("KLM"), airline("Hertz")}));
  // A completed import leaves no staging file in the folder.
  EXPECT_FALSE(std::filesystem::exists(log.file("STAGED")));
}

// The same file imported twice: the second time its rows are the log's entries. Rows that
// repeat each other in one file are entries of their own.
TEST_F(ImportTest, RowsTheLogHoldsAreRefusedSkippedOrKeptAsAsked) {
  const std::string csv = std::string(kImportHeader) +
                          "03/01/2024,DL,A,Delta,ATL,LAX,1947,500,N\r\n"
                          "03/01/2024,DL,A,Delta,ATL,LAX,1947,500,N\r\n"
                          "03/02/2024,DL,A,Delta,LAX,ATL,1947,0,N\r\n";
  // The first import adds all three rows, so the log now holds them next to the fixture's flight.
  ASSERT_TRUE(import(csv, log.path()).ok());
  const auto once = log.files();
  const size_t entries = flightsOf(log.path()).size();

  const std::string again = csv +
                            "01/03/2024,DL,A,Delta,JFK,ATL,760,0,Y\r\n"   // in the log before
                            "03/03/2024,DL,A,Delta,ATL,BOS,946,0,N\r\n";  // new
  const ImportReport refused = import(again, log.path());
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.refusedForDuplicates);
  std::vector<int> lines;
  for (const Problem& p : refused.duplicates.listed()) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(refused.flightsAdded, 0u);
  // A refused import leaves every file the same byte for byte.
  EXPECT_EQ(log.files(), once);

  const ImportReport skipped = import(again, log.path(), Duplicates::kSkip);
  ASSERT_TRUE(skipped.ok()) << skipped.status.text();
  EXPECT_EQ(skipped.flightsAdded, 1u);
  EXPECT_EQ(skipped.duplicates.count(), 4u);
  EXPECT_EQ(flightsOf(log.path()).size(), entries + 1);

  const ImportReport kept = import(again, log.path(), Duplicates::kKeep);
  ASSERT_TRUE(kept.ok()) << kept.status.text();
  EXPECT_EQ(kept.flightsAdded, 5u);
  // Keeping adds all five rows, so the log gains one from the skip and five more.
  EXPECT_EQ(flightsOf(log.path()).size(), entries + 6);

  // Only rows the log holds: skipping them all leaves the log as it was.
  const auto before = log.files();
  const ImportReport none = import(csv, log.path(), Duplicates::kSkip);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.flightsAdded, 0u);
  // With nothing to add, no file's bytes change.
  EXPECT_EQ(log.files(), before);
}

TEST_F(ImportTest, ABadFileLeavesTheLogUntouched) {
  const auto before = log.files();
  std::string csv(kImportHeader);
  csv.append(
      "03/01/2024,DL,A,Delta,ATL,LAX,1947,500,N\r\n"
      "03/02/2024,KL,A,KLM,LAX,AMS,-1,0,N\r\n");
  const ImportReport report = import(csv, log.path());
  EXPECT_EQ(report.problems.count(), 1u);
  // The valid first row is not written either: a file with a problem adds nothing.
  EXPECT_EQ(report.flightsAdded, 0u);
  EXPECT_EQ(log.files(), before);
}

TEST_F(ImportTest, AFolderInUseIsRefusedAndLeftUntouched) {
  const std::string csv =
      std::string(kImportHeader) + "03/01/2024,DL,A,Delta,ATL,LAX,1947,500,N\r\n";
  {
    // Wingbook holds its data files open, and locked, while it runs.
    decl::FlightsRecord buffer{};
    // An open DataFile on the flight file stands for the running program holding it. It stays open
    // until this block ends.
    store::DataFile held(decl::FLIGHTS_DECL, &buffer);
    held.setFolder(log.path());
    ASSERT_TRUE(held.open());
    const auto before = log.files();
    const ImportReport report = import(csv, log.path());
    EXPECT_EQ(report.status.code(), store::kFileInUse);
    EXPECT_EQ(report.status.text(), "FILE IN USE BY ANOTHER PROGRAM");
    EXPECT_EQ(report.file, "FLIGHTS.DAT");
    EXPECT_EQ(log.files(), before);
  }
  {
    // Staging that has begun on the folder and not finished stands for another import under way.
    store::StagedFiles anotherImport;
    ASSERT_TRUE(anotherImport.begin(log.path(), decl::stagedFileNames()));
    EXPECT_EQ(import(csv, log.path()).status.code(), store::kFileInUse);
  }
  // With both blocks ended, the flight file and the staging are released and the same import goes
  // through.
  EXPECT_TRUE(import(csv, log.path()).ok()) << "free again";
}

TEST_F(ImportTest, ANewFolderIsMadeAndAFileWithoutRowsWritesNothing) {
  const std::string fresh = log.file("new/log");
  EXPECT_TRUE(import(kImportHeader, fresh).ok());
  // A file without rows does not even make the folder.
  EXPECT_FALSE(std::filesystem::exists(fresh));
  const ImportReport report =
      import(std::string(kImportHeader) + "03/01/2024,DL,A,Delta,ATL,LAX,1947,500,N\r\n", fresh);
  ASSERT_TRUE(report.ok()) << report.status.text();
  EXPECT_EQ(flightsOf(fresh).size(), 1u);
  // The new folder's airline list is made from the row's company alone.
  EXPECT_EQ(airlinesOf(fresh), Records{airline("Delta")});
}

}  // namespace
}  // namespace wb::importer
