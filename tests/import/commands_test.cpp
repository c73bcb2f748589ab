// The real programs: a log exported to CSV by tablix and imported by wingbook --import into a
// new folder gives the same entries, every field, and the same airline list; a folder that
// wingbook holds is refused; bad rows are told on stderr with a status that is not 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "import/log_folder.h"

namespace wb::importer {
namespace {

using testing::airlinesOf;
using testing::flight;
using testing::flightsOf;
using testing::LogFolder;
using testing::readFile;
using testing::writeFile;

// Finds a built program. It uses WB_BINARY_DIR when that is set; otherwise it uses the folder two
// levels above this test's own executable, read from /proc/self/exe. Either way the program is in
// that folder's src subfolder.
std::string program(const std::string& name) {
  const char* dir = std::getenv("WB_BINARY_DIR");
  const auto build =
      dir ? std::filesystem::path(dir)
          : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
  return (build / "src" / name).string();
}

// Each test gets a fresh LogFolder, and every program runs with that folder as its working
// directory, so relative names such as log.csv, copy or "." all land in it.
class CommandsTest : public ::testing::Test {
 protected:
  // Runs a program in the log's folder; its exit status.
  int run(const std::string& name, const std::string& arguments, const std::string& input = "") {
    // The input is written to stdin.txt first. Standard output and error go to stdout.txt and
    // stderr.txt in the same folder, replacing those of an earlier run. The folder and program
    // paths are wrapped in single quotes for the shell. A program ended by a signal gives -1
    // instead of an exit status.
    writeFile(log.file("stdin.txt"), input);
    const std::string command = "cd '" + log.path() + "' && '" + program(name) + "' " + arguments +
                                " <stdin.txt >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Holds only what the most recent run wrote to standard error. It serves both as a failure
  // message and as the text under test.
  std::string stderrText() const { return readFile(log.file("stderr.txt")); }

  LogFolder log;
};

// The companies are chosen to need CSV quoting (a comma, a doubled quote), to keep a leading
// blank, to hold a byte outside ASCII and to start like a spreadsheet formula. Nine entries are
// added, two of them alike, and one is removed, so eight are expected to come through.
TEST_F(CommandsTest, ARoundTripThroughTheReportsCsvGivesTheSameLogAndAirlineList) {
  const std::string companies[] = {"Delta",           "Hertz, Inc.", "The \"Inn\"", "Caf\x82 Lyon",
                                   "Lufthansa Cargo", " Air Canada", "'=Rate"};
  for (const std::string& c : companies) log.addAirline(c);
  log.add(flight(pc::dateOf(1, 15, 2024), "DL", "A", "Delta", "ATL", "JFK", 760, 0, "Y"));
  log.add(flight(pc::dateOf(1, 15, 2024), "DL", "A", "Delta", "ATL", "JFK", 760, 0, "Y"));
  log.add(flight(pc::dateOf(2, 29, 2024), "DL", "A", "Delta", "JFK", "ATL", 9999999, 99999, "N"));
  log.add(flight(pc::kFirstDay, "  ", "C", "Hertz, Inc.", "", "", 0, 250, "N"));
  log.add(flight(pc::kLastDay, "ZZ", "H", "The \"Inn\"", "", "", 0, 500, "Y"));
  log.add(flight(pc::dateOf(7, 4, 1969), "AF", "O", "Caf\x82 Lyon", "CDG", "LYS", 244, 0, "Y"));
  log.add(
      flight(pc::dateOf(3, 3, 2068), "LH", "A", "Lufthansa Cargo", "FRA", "ORD", 4317, 1000, "N"));
  log.add(flight(pc::dateOf(6, 30, 2025), "AC", "A", " Air Canada", "YUL", "YVR", 2288, 0, "N"));
  log.add(flight(pc::dateOf(8, 1, 2025), "QQ", "O", "'=Rate", "", "", 0, 100, "N"));
  log.removeFlight(3);
  log.close();
  // A report spec for tablix is written beside the log. The run below passes it with A= and gives
  // log.csv on standard input, the file the import then reads.
  writeFile(log.file("SPECS.ARF"),
            "D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=F\r\nV=\"SELECTED\" \"  \"\r\n");
  ASSERT_EQ(run("tablix", "A=SPECS.ARF", "log.csv\n"), 0) << stderrText();

  // The import goes into a new folder, copy, inside the log's folder, so its records can be
  // compared byte for byte with the source log's.
  ASSERT_EQ(run("wingbook", "--import log.csv copy"), 0) << stderrText();
  EXPECT_EQ(flightsOf(log.file("copy")), flightsOf(log.path()));
  EXPECT_EQ(airlinesOf(log.file("copy")), airlinesOf(log.path()));
  EXPECT_EQ(stderrText(),
            "wingbook: 8 entries imported into copy; 7 companies added to the airline list: "
            "\"Hertz, Inc.\", \" Air Canada\", \"Caf\xC3\xA9 Lyon\", \"Delta\", \"Lufthansa "
            "Cargo\", \"'=Rate\", \"The \"Inn\"\"\n")
      << "in the order of the export: by program, then company";
}

// The entry and the airline are written but the folder is not closed. So wingbook finds
// FLIGHTS.DAT in use and must exit with 1 and leave every file of the log as it was.
TEST_F(CommandsTest, AFolderWingbookHoldsIsRefusedWithTheStoresText) {
  log.add(flight(pc::dateOf(1, 15, 2024), "DL", "A", "Delta", "ATL", "JFK", 760, 0, "Y"));
  log.addAirline("Delta");
  const auto before = log.files();
  writeFile(log.file("in.csv"), "date,company,miles\n01/16/2024,Delta,760\n");
  // The log's files stay open, and locked, as a running wingbook holds them.
  EXPECT_EQ(run("wingbook", "--import in.csv ."), 1);
  EXPECT_EQ(stderrText(),
            "wingbook: cannot import into .: FLIGHTS.DAT: FILE IN USE BY ANOTHER PROGRAM; nothing "
            "was imported\n");
  auto after = log.files();
  // The files that the test and the run create themselves are taken out before the comparison, so
  // only the log's own files are checked for change.
  for (const char* name : {"in.csv", "stdin.txt", "stdout.txt", "stderr.txt"}) after.erase(name);
  EXPECT_EQ(after, before);
  log.close();
  // Once the log is closed, the same import with no FOLDER goes into the current directory, which
  // run sets to the log's folder. The entry already there and the one from in.csv make two.
  EXPECT_EQ(run("wingbook", "--import in.csv"), 0) << stderrText();
  EXPECT_EQ(flightsOf(log.path()).size(), 2u);
}

TEST_F(CommandsTest, AFileWithoutMilesTakesThemFromTheShippedAirports) {
  writeFile(log.file("trips.csv"),
            "date,company,from,to\r\n01/15/2024,Delta,JFK,LAX\r\n01/16/2024,Qantas,SYD,LAX\r\n");
  ASSERT_EQ(run("wingbook", "--import trips.csv"), 0) << stderrText();
  // flightsOf gives raw record bytes, which are copied into a FlightsRecord to read MILES. A
  // multiset compares the miles without assuming the order the entries are stored in.
  std::multiset<int32_t> miles;
  for (const std::string& bytes : flightsOf(log.path())) {
    decl::FlightsRecord r;
    std::memcpy(&r, bytes.data(), sizeof r);
    miles.insert(r.MILES);
  }
  EXPECT_EQ(miles, (std::multiset<int32_t>{2475, 7488}));
}

TEST_F(CommandsTest, BadRowsAreToldAndNothingIsImported) {
  std::string csv = "date,company,miles,bonus\r\n";
  for (int i = 0; i < 25; ++i) csv += "01/32/2024,Delta,760,0\r\n";
  csv += "01/15/2024,,760,100000\r\n";
  writeFile(log.file("bad.csv"), csv);
  EXPECT_EQ(run("wingbook", "--import bad.csv"), 1);
  const std::string told = stderrText();
  EXPECT_TRUE(
      told.starts_with("wingbook: bad.csv: 27 problems; nothing was imported\n"
                       "  line 2, date: \"01/32/2024\" is not a date"))
      << told;
  EXPECT_TRUE(
      told.ends_with("  line 21, date: \"01/32/2024\" is not a date (mm/dd/yy, "
                     "mm/dd/yyyy or yyyy-mm-dd)\n  ... and 7 more problems\n"))
      << told;
  // Nothing was imported, so the empty folder still has no FLIGHTS.DAT. A bare --import then exits
  // with 2, apart from the 1 given for refused rows.
  EXPECT_FALSE(std::filesystem::exists(log.file("FLIGHTS.DAT")));
  EXPECT_EQ(run("wingbook", "--import"), 2);
  EXPECT_TRUE(stderrText().starts_with("wingbook: --import needs FILE.csv [FOLDER]\n"))
      << stderrText();
}

// A file with rows the log holds: refused, the first twenty listed and the rest counted; then
// imported without them, and with them.
TEST_F(CommandsTest, RowsTheLogHoldsStopTheImportUnlessAskedOtherwise) {
  log.add(flight(pc::dateOf(1, 15, 2024), "DL", "A", "Delta", "ATL", "JFK", 760, 0, "Y"));
  log.addAirline("Delta");
  log.close();
  std::string csv = "date,program,type,company,from,to,miles,bonus,posted\r\n";
  for (int i = 0; i < 25; ++i) csv += "01/15/2024,DL,A,Delta,ATL,JFK,760,0,Y\r\n";
  csv += "01/16/2024,DL,A,Delta,JFK,ATL,760,0,Y\r\n";
  writeFile(log.file("twice.csv"), csv);
  EXPECT_EQ(run("wingbook", "--import twice.csv"), 1);
  const std::string told = stderrText();
  EXPECT_TRUE(
      told.starts_with("wingbook: twice.csv: 25 rows are already in the log; nothing was imported "
                       "(--skip-duplicates imports the others, --keep-duplicates all of them)\n"
                       "  line 2: the same entry is already in the log\n"))
      << told;
  EXPECT_TRUE(
      told.ends_with("  line 21: the same entry is already in the log\n"
                     "  ... and 5 more rows\n"))
      << told;
  EXPECT_EQ(flightsOf(log.path()).size(), 1u);

  // --skip-duplicates imports only the new row, making two entries. Then --keep-duplicates, given
  // here after the folder, imports all 26 rows, which are all in the log by now: 2 + 26 = 28.
  EXPECT_EQ(run("wingbook", "--import --skip-duplicates twice.csv"), 0) << stderrText();
  EXPECT_EQ(stderrText(),
            "wingbook: 1 entry imported into .; 25 rows left out, already in the log\n");
  EXPECT_EQ(flightsOf(log.path()).size(), 2u);
  EXPECT_EQ(run("wingbook", "--import twice.csv . --keep-duplicates"), 0) << stderrText();
  EXPECT_EQ(flightsOf(log.path()).size(), 28u);
}

// A file that is UTF-8 but for one byte is read in the PC's set, and the import says so.
TEST_F(CommandsTest, AFileReadInThePcCodePageIsTold) {
  writeFile(log.file("pc.csv"),
            "date,company,miles\n01/16/2024,Caf\xC3\xA9,760\n"
            "01/17/2024,Caf\x82,760\n");
  EXPECT_EQ(run("wingbook", "--import pc.csv"), 0) << stderrText();
  EXPECT_TRUE(stderrText().starts_with(
      "wingbook: pc.csv: read as code page 437 (the PC character set): line 3, column 15 is "
      "not UTF-8\n"))
      << stderrText();
}

}  // namespace
}  // namespace wb::importer
