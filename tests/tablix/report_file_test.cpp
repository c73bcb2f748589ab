// Where a report to a file may go: the files the report reads and the log needs are refused
// however they are named, another file is replaced only after a Y, and the file takes its name
// only when the report is complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "runtime/pc/keys.h"
#include "runtime/screen/help.h"
#include "tablix/cause.h"
#include "tablix/log_fixture.h"
#include "tablix/report_file_system.h"
#include "tablix/run_report.h"
#include "tablix/sync_behind.h"

namespace wb::tablix {
namespace {

namespace fs = std::filesystem;
using Kind = ReportTarget::Kind;

class ReportFileTest : public testing::LogFolder {
 protected:
  void SetUp() override {
    LogFolder::SetUp();
    write("SPECS.ARF", testing::controlFile("RPT00001.DEF", 'F', "  "));
    write("DEFAULTS.DAT", "defaults");
    write("COLOR.DAT", "colours");
    write("WINGHELP.HLP", "[TOPIC] help");
    write("NOTES.TXT", "the user's own notes\n");
    fs::create_directory(path("reports"));
    if (auto p = loadReport("SPECS.ARF", loaded_)) FAIL() << p->text();
  }
  std::set<std::string> folderFiles() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path()))
      names.insert(e.path().filename().string());
    return names;
  }
  LoadedReport loaded_;
};

TEST_F(ReportFileTest, TheFilesTheLogNeedsAreRefusedHoweverTheyAreNamed) {
  fs::create_symlink("FLIGHTS.DAT", path("link.txt"));
  fs::create_hard_link(path("CITIES.DAT"), path("pairs.txt"));
  const std::string definition = screen::locateHelpFile("RPT00001.DEF")->string();
  const std::pair<std::string, Kind> cases[] = {
      {"FLIGHTS.DAT", Kind::kRefused},
      {"./FLIGHTS.DAT", Kind::kRefused},
      {"reports/../FLIGHTS.KEY", Kind::kRefused},
      {path("AIRLINES.DAT"), Kind::kRefused},
      {"link.txt", Kind::kRefused},
      {"pairs.txt", Kind::kRefused},
      {"SPECS.ARF", Kind::kRefused},
      {"DEFAULTS.DAT", Kind::kRefused},
      {"COLOR.DAT", Kind::kRefused},
      {"WINGHELP.HLP", Kind::kRefused},
      {definition, Kind::kRefused},
      {"reports", Kind::kRefused},
      {"NOTES.TXT", Kind::kExisting},
      {"reports/NEW.TXT", Kind::kNew},
  };
  for (const auto& [name, kind] : cases) {
    const ReportTarget target = examineTarget(name, name, loaded_.protectedFiles);
    EXPECT_EQ(target.kind, kind) << name << ": " << target.message;
  }
  EXPECT_EQ(examineTarget("link.txt", "link.txt", loaded_.protectedFiles).message,
            "link.txt is a file the log needs (FLIGHTS.DAT): type another name.");
}

TEST_F(ReportFileTest, AnExistingFileIsReplacedOnlyAfterAYes) {
  const auto flights = read("FLIGHTS.DAT");
  std::vector<uint16_t> keys;
  auto typeName = [&](const std::string& name) {
    for (char c : name) keys.push_back(pc::wordForChar(static_cast<uint8_t>(c)));
    keys.push_back(*pc::wordByName("Enter"));
  };
  typeName("./FLIGHTS.DAT");
  keys.push_back(*pc::wordByName("Home"));
  for (int i = 0; i < 20; ++i) keys.push_back(*pc::wordByName("Del"));
  typeName("NOTES.TXT");
  keys.push_back(pc::wordForChar('n'));  // back to the name
  keys.push_back(*pc::wordByName("Enter"));
  keys.push_back(*pc::wordByName("Esc"));  // back to the name again, not out
  keys.push_back(*pc::wordByName("Enter"));
  keys.push_back(pc::wordForChar('x'));  // not an answer
  keys.push_back(pc::wordForChar('Y'));

  FilePrompt prompt;
  ReportFile file;
  size_t next = 0;
  std::vector<std::string> messages;
  ASSERT_TRUE(askFileName(prompt, file, loaded_.protectedFiles, [&] {
    if (!prompt.message().empty() && (messages.empty() || messages.back() != prompt.message()))
      messages.push_back(prompt.message());
    return next < keys.size() ? keys[next++] : *pc::wordByName("Esc");
  }));
  EXPECT_EQ(next, keys.size());
  const std::vector<std::string> expected = {
      "./FLIGHTS.DAT is a file the log needs: type another name.",
      "NOTES.TXT exists. Replace it? Y: yes, N: type another name",
  };
  EXPECT_EQ(messages, expected);
  // Until the report is complete the old file stays.
  file.line("the report");
  EXPECT_EQ(read("NOTES.TXT"), "the user's own notes\n");
  std::string error;
  ASSERT_TRUE(file.commit(error)) << error;
  EXPECT_EQ(read("NOTES.TXT"), "the report\n");
  EXPECT_EQ(read("FLIGHTS.DAT"), flights);
}

// A report that ends before it is complete, killed or given up, leaves the old file whole and
// nothing beside it.
TEST_F(ReportFileTest, AnUnfinishedReportLeavesTheOldFileAsItWas) {
  const std::set<std::string> before = folderFiles();
  const std::string line(200, 'x');
  auto writeHalf = [&](ReportFile& file) {
    std::string error;
    if (!file.create("NOTES.TXT", error)) return false;
    // Several blocks reach the disk before the end.
    for (int i = 0; i < 20000; ++i) file.line(line);
    return file.size() > 0;
  };
  {
    ReportFile file;
    ASSERT_TRUE(writeHalf(file));
  }  // given up: thrown away
  EXPECT_EQ(read("NOTES.TXT"), "the user's own notes\n");
  EXPECT_EQ(folderFiles(), before);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReportFile file;
    if (writeHalf(file)) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read("NOTES.TXT"), "the user's own notes\n");
  EXPECT_EQ(folderFiles(), before);

  // A disk that takes no more: the limit on a file's size stands in for a full disk.
  const pid_t limited = fork();
  ASSERT_GE(limited, 0);
  if (limited == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &small);
    ReportFile file;
    std::string error;
    _exit(writeHalf(file) && !file.commit(error) && error == "file too large" ? 0 : 1);
  }
  ASSERT_EQ(waitpid(limited, &status, 0), limited);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read("NOTES.TXT"), "the user's own notes\n");
  EXPECT_EQ(folderFiles(), before);
}

// The system's calls, but for one that fails as a failing disk would (-1 with the error, and
// nothing done), and writes that take at most a few bytes at a time, as a full or slow disk may.
// Calls are counted from 1; a file system without files without a name refuses O_TMPFILE
// before the count.
class FailingReportFiles : public ReportFileSystem {
 public:
  FailingReportFiles(uint64_t failAt, int error, bool unnamedFiles)
      : failAt_(failAt), error_(error), unnamedFiles_(unnamedFiles) {}
  uint64_t calls() const { return calls_; }

  int open(const std::string& path, int flags) override {
    if ((flags & O_TMPFILE) == O_TMPFILE && !unnamedFiles_) return refuse(EOPNOTSUPP);
    return failNow() ? -1 : system().open(path, flags);
  }
  ssize_t write(int fd, const void* data, size_t length) override {
    return failNow() ? -1 : system().write(fd, data, std::min(length, kMostWritten));
  }
  int sync(int fd) override { return failNow() ? -1 : system().sync(fd); }
  int name(int fd, const std::string& path) override {
    return failNow() ? -1 : system().name(fd, path);
  }
  int rename(const std::string& from, const std::string& to) override {
    return failNow() ? -1 : system().rename(from, to);
  }
  int remove(const std::string& path) override { return failNow() ? -1 : system().remove(path); }
  // A close that fails has still closed the descriptor, as close(2) has.
  int close(int fd) override {
    return failNow() ? (system().close(fd), refuse(error_)) : system().close(fd);
  }

 private:
  static constexpr size_t kMostWritten = 4096;
  static ReportFileSystem& system() { return systemReportFiles(); }
  static int refuse(int error) {
    errno = error;
    return -1;
  }
  bool failNow() {
    if (++calls_ != failAt_) return false;
    errno = error_;
    return true;
  }

  uint64_t calls_ = 0, failAt_;
  int error_;
  bool unnamedFiles_;
};

// A report written over a disk that fails one call, the 1st, the 2nd, ... in turn, with each of
// EIO, ENOSPC and EROFS, with and without files without a name, over a file that exists and
// one that does not: the old file stays as it was or the new one is whole, a failure is told in
// words, and nothing is left beside the file. WB_LONG_POWER=1 writes a longer report, of more
// calls.
TEST_F(ReportFileTest, AFailingDiskLeavesTheOldFileOrTheWholeNewOneAndSaysWhy) {
  const char* longRun = std::getenv("WB_LONG_POWER");
  // The long report crosses the block that is written before the end.
  const int lines = longRun && std::string(longRun) == "1" ? 9000 : 500;
  const std::string line(120, 'x');
  std::string whole;
  for (int i = 0; i < lines; ++i) whole += std::to_string(i) + line + "\n";
  const std::string old = read("NOTES.TXT");
  struct Case {
    const char* target;
    bool unnamedFiles;
  };
  const Case cases[] = {
      {"NOTES.TXT", true}, {"NOTES.TXT", false}, {"NEW.TXT", true}, {"NEW.TXT", false}};
  int points = 0, failed = 0;
  for (const Case& c : cases) {
    for (const int error : {EIO, ENOSPC, EROFS}) {
      for (uint64_t call = 1;; ++call) {
        SCOPED_TRACE(std::string(c.target) + (c.unnamedFiles ? "" : " (no unnamed files)") +
                     ": call " + std::to_string(call) + " fails with " + std::strerror(error));
        const std::set<std::string> before = folderFiles();
        FailingReportFiles disk(call, error, c.unnamedFiles);
        std::string problem;
        bool written;
        {
          ReportFile file(disk);
          written = file.create(c.target, problem);
          for (int i = 0; written && i < lines; ++i) file.line(std::to_string(i) + line);
          written = written && file.commit(problem);
        }
        if (disk.calls() < call) {
          ASSERT_TRUE(written) << problem;
          ASSERT_EQ(read(c.target), whole);
          fs::remove(c.target);
          if (c.target == std::string("NOTES.TXT")) write("NOTES.TXT", old);
          break;
        }
        ++points;
        ASSERT_FALSE(written) << "a failed call reported as a report written";
        ++failed;
        EXPECT_EQ(problem, causeOf(error));
        EXPECT_EQ(folderFiles(), before) << "something left beside the file";
        if (c.target == std::string("NOTES.TXT")) {
          ASSERT_EQ(read("NOTES.TXT"), old) << "the old file changed";
        }
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(failed, 0);
  std::printf("%d failure points over a report of %d lines\n", points, lines);
}

// A report of several blocks, written before its end: a write that fails, in the first block,
// in one between or in the last, is told at the end as the same failure would be in a short
// report, later writes are not tried, and the old file stays.
TEST_F(ReportFileTest, AWriteThatFailsWhileTheReportIsMadeIsToldAtTheEnd) {
  const std::string line(100, 'x');
  constexpr int kLines = 30000;  // 3 MB: three blocks and a part
  const std::string old = read("NOTES.TXT");
  const auto report = [&](FailingReportFiles& disk, std::string& problem) {
    ReportFile file(disk);
    if (!file.create("NOTES.TXT", problem)) return false;
    for (int i = 0; i < kLines; ++i) file.line(line);
    return file.commit(problem);
  };
  FailingReportFiles whole(0, EIO, true);
  std::string problem;
  ASSERT_TRUE(report(whole, problem)) << problem;
  ASSERT_EQ(fs::file_size(path("NOTES.TXT")), kLines * (line.size() + 1));
  write("NOTES.TXT", old);
  const std::set<std::string> before = folderFiles();
  // Calls: the open, the writes of at most a few kilobytes each, then sync, name, close and
  // rename.
  const uint64_t lastWrite = whole.calls() - 4;
  for (const uint64_t call : {uint64_t{2}, lastWrite / 2, lastWrite}) {
    SCOPED_TRACE("call " + std::to_string(call) + " of " + std::to_string(whole.calls()));
    FailingReportFiles disk(call, ENOSPC, true);
    problem.clear();
    EXPECT_FALSE(report(disk, problem));
    EXPECT_EQ(problem, causeOf(ENOSPC));
    EXPECT_EQ(read("NOTES.TXT"), old);
    EXPECT_EQ(folderFiles(), before);
  }
}

// The system's calls, with the flushes made while a report is written counted, and failing
// with EIO when told to. They run on a thread of their own; the writes wait past a stride for the
// first of them, as they would on a disk slower than the writer, so that there is always one.
class FlushesBehind : public ReportFileSystem {
 public:
  explicit FlushesBehind(bool fail) : fail_(fail) {}
  int flushes() {
    const std::lock_guard lock(mutex_);
    return flushes_;
  }

  int open(const std::string& path, int flags) override { return system().open(path, flags); }
  ssize_t write(int fd, const void* data, size_t length) override {
    std::unique_lock lock(mutex_);
    flushed_.wait(lock, [&] { return written_ <= SyncBehind::kStride || flushes_ > 0; });
    written_ += length;
    return system().write(fd, data, length);
  }
  int sync(int fd) override { return system().sync(fd); }
  int syncWritten(int fd) override {
    {
      const std::lock_guard lock(mutex_);
      ++flushes_;
    }
    flushed_.notify_all();
    if (!fail_) return system().syncWritten(fd);
    errno = EIO;
    return -1;
  }
  int name(int fd, const std::string& path) override { return system().name(fd, path); }
  int rename(const std::string& from, const std::string& to) override {
    return system().rename(from, to);
  }
  int remove(const std::string& path) override { return system().remove(path); }
  int close(int fd) override { return system().close(fd); }

 private:
  static ReportFileSystem& system() { return systemReportFiles(); }
  const bool fail_;
  std::mutex mutex_;
  std::condition_variable flushed_;
  uint64_t written_ = 0;
  int flushes_ = 0;
};

// A report longer than a stride is flushed while it is written; a flush that fails then is told
// at the end, as a failing flush at the end would be, and the old file stays.
TEST_F(ReportFileTest, AReportIsFlushedWhileItIsWrittenAndAFailedFlushIsToldAtTheEnd) {
  const std::string line(99, 'x');
  const size_t lines = SyncBehind::kStride / (line.size() + 1) * 2;
  const std::string old = read("NOTES.TXT");
  const std::set<std::string> before = folderFiles();
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "the flushes fail" : "the flushes succeed");
    FlushesBehind disk(fail);
    std::string problem;
    bool written;
    {
      ReportFile file(disk);
      written = file.create("NOTES.TXT", problem);
      for (size_t i = 0; written && i < lines; ++i) file.line(line);
      written = written && file.commit(problem);
    }
    EXPECT_GE(disk.flushes(), 1);
    if (!fail) {
      ASSERT_TRUE(written) << problem;
      EXPECT_EQ(fs::file_size(path("NOTES.TXT")), lines * (line.size() + 1));
      write("NOTES.TXT", old);
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(problem, causeOf(EIO));
    EXPECT_EQ(read("NOTES.TXT"), old);
    EXPECT_EQ(folderFiles(), before);
  }
}

}  // namespace
}  // namespace wb::tablix
