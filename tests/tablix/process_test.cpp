// The program itself, as the application starts it: malformed control files end it with a
// message on stderr and a status that is not 0; good ones without a terminal write to standard
// output (screen) or to the file named on standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tablix/log_fixture.h"
#include "tablix/run_report.h"

namespace wb::tablix {
namespace {

class ProcessTest : public testing::LogFolder {
 protected:
  // The program is built beside wingbook, in src/ of the build folder.
  static std::string tablixPath() {
    const char* dir = std::getenv("WB_BINARY_DIR");
    const auto build =
        dir ? std::filesystem::path(dir)
            : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return (build / "src" / "tablix").string();
  }
  // Runs tablix in the fixture's folder (with PATH `path` when one is given); returns its exit
  // status.
  int run(const std::string& arguments, const std::string& input = "",
          const std::string& output = "stdout.txt", const std::string& path = "") {
    const std::string program = tablixPath();
    write("stdin.txt", input);
    const std::string environment = path.empty() ? "" : "PATH='" + path + "' ";
    const std::string command = "cd '" + folder_.path() + "' && " + environment + "'" + program +
                                "' " + arguments + " <stdin.txt >" + output + " 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ProcessTest, MalformedControlFilesEndWithAMessage) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "tablix: usage: tablix A=CONTROLFILE"},
      {"A=GONE.ARF", "tablix: GONE.ARF: cannot be read: no such file or folder"},
      {"a=SPECS.ARF", "tablix: SPECS.ARF line 3: unknown destination \"Z\""},
  };
  write("SPECS.ARF", "D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=Z\r\n");
  for (const auto& [args, message] : cases) {
    EXPECT_NE(run(args), 0) << args;
    EXPECT_TRUE(read("stderr.txt").starts_with(message)) << read("stderr.txt");
  }
  const std::pair<std::string, std::string> files[] = {
      {std::string("\0\xff\x1a garbage", 11), "tablix: SPECS.ARF line 1: expected a key letter"},
      {testing::controlFile("RPT00009.DEF", 'S', "AA"),
       "tablix: SPECS.ARF line 2: report definition RPT00009.DEF not found"},
  };
  for (const auto& [text, message] : files) {
    write("SPECS.ARF", text);
    EXPECT_EQ(run("A=SPECS.ARF"), 1);
    EXPECT_TRUE(read("stderr.txt").starts_with(message)) << read("stderr.txt");
  }
}

TEST_F(ProcessTest, WithoutATerminalTheReportGoesToStandardOutputOrTheNamedFile) {
  write("SPECS.ARF", testing::controlFile("RPT00001.DEF", 'S', "  "));
  ASSERT_EQ(run("A=SPECS.ARF"), 0) << read("stderr.txt");
  EXPECT_NE(
      read("stdout.txt").find("All programs                  8,054        2,250       10,304"),
      std::string::npos);

  write("SPECS.ARF", testing::controlFile("RPT00002.DEF", 'F', "UA"));
  ASSERT_EQ(run("A=SPECS.ARF", "ua.CSV\n"), 0) << read("stderr.txt");
  EXPECT_EQ(read("ua.CSV"),
            "date,program,type,company,from,to,miles,bonus,posted\r\n"
            "01/15/2026,UA,H,Marriott,,,0,500,N\r\n"
            "03/01/2026,UA,A,United,SFO,ORD,1846,1000,Y\r\n");
  // Where the report went, in full, and how much of it there is.
  EXPECT_TRUE(read("stderr.txt")
                  .ends_with("The report is in " +
                             std::filesystem::weakly_canonical(path("ua.CSV")).string() +
                             " (2 rows, 134 bytes).\n"))
      << read("stderr.txt");
  // No answer takes REPORT.TXT.
  ASSERT_EQ(run("A=SPECS.ARF", ""), 0) << read("stderr.txt");
  EXPECT_TRUE(read("REPORT.TXT").starts_with("Selected Companies: UA"));
}

// On a terminal, a failure waits for Enter so that Wingbook's screen does not hide its message;
// a command line without a control file is not Wingbook's and ends at once with the usage.
TEST_F(ProcessTest, WithoutAControlFileItEndsAtOnceEvenOnATerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const std::string program = tablixPath();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    const int slave = ::open(terminal.c_str(), O_RDWR);
    for (int fd : {0, 1, 2}) dup2(slave, fd);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // What it writes, until it ends (the terminal then reads as closed) or asks for Enter.
  std::string shown;
  char buffer[256];
  ssize_t n;
  while (shown.find("Press Enter") == std::string::npos &&
         (n = ::read(master, buffer, sizeof buffer)) > 0)
    shown.append(buffer, static_cast<size_t>(n));
  if (shown.find("Press Enter") != std::string::npos) ::write(master, "\n", 1);
  int status = 0;
  waitpid(child, &status, 0);
  ::close(master);
  EXPECT_EQ(shown.find("Press Enter"), std::string::npos) << shown;
  EXPECT_NE(shown.find("usage: tablix A=CONTROLFILE"), std::string::npos) << shown;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitUsage);
}

// Without a spooler each job is added to PRN and ends with a form feed, and the user is told
// where it went.
TEST_F(ProcessTest, WithoutASpoolerTheReportGoesToPrnAndItsPathIsTold) {
  write("SPECS.ARF", testing::controlFile("RPT00001.DEF", 'P', "  "));
  const std::string noSpooler = folder_.path();  // a PATH whose only folder holds no lp
  const std::string told = "tablix: no print spooler (lp) was found: the report was added to " +
                           (std::filesystem::canonical(folder_.path()) / "PRN").string() + "\n";
  ASSERT_EQ(run("A=SPECS.ARF", "", "stdout.txt", noSpooler), 0) << read("stderr.txt");
  EXPECT_EQ(read("stderr.txt"), told);
  const std::string job = read("PRN");
  EXPECT_TRUE(job.starts_with("All Companies")) << job;
  EXPECT_TRUE(job.ends_with("10,304\n\f")) << job;
  ASSERT_EQ(run("A=SPECS.ARF", "", "stdout.txt", noSpooler), 0) << read("stderr.txt");
  EXPECT_EQ(read("stderr.txt"), told);
  EXPECT_EQ(read("PRN"), job + job);
}

// Every failure names what failed and says why in words.
TEST_F(ProcessTest, FailuresNameTheFileAndTheCause) {
  std::filesystem::create_directory(path("FOLDER.ARF"));
  std::filesystem::create_directory(path("FOLDER.DAT"));
  write("SPECS.ARF", testing::controlFile("RPT00001.DEF", 'S', "  "));
  struct Case {
    const char* database;  // a DBS00001.DEF of the folder's own, or none
    const char* arguments;
    const char* output;
    const char* told;
  };
  const Case cases[] = {
      {nullptr, "A=FOLDER.ARF", "stdout.txt", "tablix: FOLDER.ARF: cannot be read: is a folder"},
      {"FILE FLI FOLDER.DAT\n", "A=SPECS.ARF", "stdout.txt",
       "tablix: DBS00001.DEF line 1: FOLDER.DAT cannot be opened: is a folder"},
      {nullptr, "A=SPECS.ARF", "/dev/full",
       "tablix: standard output: could not be written: no space left on the disk"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path("DBS00001.DEF"));
    if (c.database) write("DBS00001.DEF", c.database);
    EXPECT_EQ(run(c.arguments, "", c.output), 1) << c.told;
    EXPECT_EQ(read("stderr.txt"), std::string(c.told) + "\n");
  }
}

TEST_F(ProcessTest, TheLogsFilesAreRefusedAndAFileIsReplacedOnlyAfterAYes) {
  write("SPECS.ARF", testing::controlFile("RPT00001.DEF", 'F', "  "));
  write("NOTES.TXT", "notes\n");
  const std::string flights = read("FLIGHTS.DAT");
  ASSERT_EQ(run("A=SPECS.ARF", "./FLIGHTS.DAT\nNOTES.TXT\nn\nout.txt\n"), 0) << read("stderr.txt");
  EXPECT_EQ(read("FLIGHTS.DAT"), flights);
  EXPECT_EQ(read("NOTES.TXT"), "notes\n");
  EXPECT_TRUE(read("out.txt").starts_with("All Companies"));
  EXPECT_NE(read("stderr.txt").find("./FLIGHTS.DAT is a file the log needs"), std::string::npos);

  ASSERT_EQ(run("A=SPECS.ARF", "NOTES.TXT\ny\n"), 0) << read("stderr.txt");
  EXPECT_TRUE(read("NOTES.TXT").starts_with("All Companies"));
}

}  // namespace
}  // namespace wb::tablix
