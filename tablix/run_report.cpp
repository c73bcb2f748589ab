#include "tablix/run_report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/pc/clock.h"
#include "runtime/pc/cp437.h"
#include "runtime/pc/printer.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/term/run_on_terminal.h"
#include "tablix/cause.h"
#include "tablix/csv.h"
#include "tablix/database_def.h"
#include "tablix/items.h"
#include "tablix/report_def.h"
#include "tablix/report_text.h"
#include "tablix/viewer.h"

namespace wb::tablix {

namespace {

constexpr const char* kProgram = "tablix";
// The definitions are installed with Wingbook's own files, under share/ beside the programs.
constexpr const char* kShareFolder = "wingbook";
constexpr int kFailed = kExitFailed;
constexpr int kUsage = kExitUsage;

bool readWhole(const std::string& path, std::string& out, std::string& error) {
  if (const int e = cannotRead(path)) {
    error = causeOf(e);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in.good() && !in.eof()) {
    error = causeOf(errno);
    return false;
  }
  out = s.str();
  return true;
}

// A definition named in the control file: found, read, or the reason why not.
std::optional<Problem> readDefinition(const std::string& name, const std::string& what,
                                      const std::string& controlName, int line, std::string& path,
                                      std::string& text) {
  const auto found = screen::locateHelpFile(name);
  if (!found) return Problem{controlName, line, what + " " + name + " not found"};
  path = found->string();
  std::string error;
  if (!readWhole(path, text, error))
    return Problem{controlName, line, what + " " + path + " cannot be read: " + error};
  return std::nullopt;
}

class StringLines : public LineSink {
 public:
  void line(std::string_view text) override {
    text_ += text;
    text_ += '\n';
  }
  std::string text_;
};

class StreamLines : public LineSink {
 public:
  explicit StreamLines(std::ostream& out) : out_(out) {}
  void line(std::string_view text) override {
    out_ << pc::cp437ToUtf8(text) << '\n';
    noteFailure();
  }
  // Writes what is left; the cause of the first failure, 0 when all was written.
  int finish() {
    out_.flush();
    noteFailure();
    return error_;
  }

 private:
  // The cause is kept when the stream first fails: later writes are not tried.
  void noteFailure() {
    if (!out_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
  }
  std::ostream& out_;
  int error_ = 0;
};

int fail(const Problem& p) {
  std::fprintf(stderr, "%s: %s\n", kProgram, p.text().c_str());
  return kFailed;
}

std::optional<std::string> controlFileArgument(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() >= 2 && (a[0] == 'A' || a[0] == 'a') && a[1] == '=') return a.substr(2);
  }
  return std::nullopt;
}

// Waits on the terminal for a key (mouse reports go to `mouse`).
uint16_t nextWord(pc::Runtime& rt, const std::function<void(const pc::MouseReport&)>& mouse) {
  for (;;) {
    if (rt.keyWaiting()) return rt.askWord();
    if (auto r = rt.machine().takeMouseReport()) {
      mouse(*r);
      return 0;
    }
    rt.waitTick();
  }
}

int showReport(LoadedReport& loaded, int32_t today) {
  RecordOrder order;
  if (auto p = loaded.data->select(loaded.report, order)) return fail(*p);
  widenForTotals(loaded.report, loaded.data->largestTotals());
  const ReportHeading heading = headingOf(loaded.report, today);
  if (!isatty(STDIN_FILENO)) {
    StreamLines out(std::cout);
    out.line(heading.titleLine(0));
    out.line("");
    out.line(heading.columns);
    out.line(heading.rule);
    if (auto p = writeBody(loaded.report, *loaded.data, order, out)) return fail(*p);
    if (const int e = out.finish())
      return fail(Problem{"standard output", 0, "could not be written: " + causeOf(e)});
    return 0;
  }
  TextLines lines;
  if (auto p = writeBody(loaded.report, *loaded.data, order, lines)) return fail(*p);
  return term::runOnTerminal(
      kProgram,
      [&] {
        pc::Machine& m = pc::machine();
        Viewer viewer(heading, lines);
        bool leave = false;
        while (!leave) {
          viewer.draw(m.display());
          const uint16_t word = nextWord(pc::runtime(), [&](const pc::MouseReport& r) {
            leave = viewer.mouse(r) == Viewer::Outcome::kLeave;
          });
          if (word != 0) leave = viewer.key(word) == Viewer::Outcome::kLeave;
        }
      },
      [](term::TerminalBackend& backend) {
        backend.setWheelHandler([](pc::Machine& m, int notch) {
          m.typeAhead(notch < 0 ? Viewer::kWheelUp : Viewer::kWheelDown);
        });
      });
}

int printReport(LoadedReport& loaded, int32_t today) {
  StringLines text;
  if (auto p = writeReportText(loaded, today, text)) return fail(*p);
  pc::Printer printer;
  // One print job: the whole report in one piece, its pages parted by form feeds, and a form
  // feed at its end, so that the next job starts on a page of its own.
  if (!printer.print(text.text_ + "\f")) {
    return fail(
        Problem{printer.destination(), 0, "the report could not be printed: " + printer.problem()});
  }
  if (!printer.file().empty()) {
    // Without a spooler the report went into a file, which the user must be told of.
    std::fprintf(stderr, "%s: no print spooler (lp) was found: the report was added to %s\n",
                 kProgram, printer.file().c_str());
    letTheMessageBeRead();
  }
  return 0;
}

// A line from standard input without its line end and trailing blanks; false at its end.
bool readAnswer(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return true;
}

// Without a terminal the name is read as a line from standard input, and so is the answer
// whether to replace a file that exists.
bool askFileNameOnStdin(ReportFile& file, const ProtectedFiles& protectedFiles, std::string& name) {
  for (;;) {
    std::fprintf(stderr, "%s%s? ", FilePrompt::kLabel, FilePrompt::kDefaultName);
    std::string line;
    if (!readAnswer(line) || line.find_first_not_of(' ') == std::string::npos) {
      if (!name.empty()) return false;  // a refused name and nothing more: give up
      line = FilePrompt::kDefaultName;
    }
    name = line;
    const ReportTarget target = examineTarget(name, name, protectedFiles);
    if (target.kind == ReportTarget::Kind::kRefused) {
      std::fprintf(stderr, "%s: %s\n", kProgram, target.message.c_str());
      continue;
    }
    if (target.kind == ReportTarget::Kind::kExisting) {
      std::fprintf(stderr, "%s ", target.message.c_str());
      std::string answer;
      if (!readAnswer(answer) || (answer != "y" && answer != "Y")) continue;
    }
    std::string error;
    if (file.create(name, error)) return true;
    std::fprintf(stderr, "%s: cannot create %s: %s\n", kProgram, name.c_str(), error.c_str());
  }
}

// Writes the report into the file created for `name` and gives it that name; the file is thrown
// away on a problem, and an old file of that name stays as it was.
std::optional<Problem> writeReportFile(LoadedReport& loaded, int32_t today, ReportFile& file,
                                       const std::string& name) {
  std::optional<Problem> p;
  if (wantsCsv(name)) {
    file.setLineEnd("\r\n");
    p = writeReportCsv(loaded, file);
  } else {
    p = writeReportText(loaded, today, file);
  }
  if (p) return p;
  std::string error;
  if (!file.commit(error)) return Problem{name, 0, "could not be written: " + error};
  return std::nullopt;
}

std::string withThousands(uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

// Where the report went and how much of it there is: bytes, and for CSV the rows of entries.
std::string writtenText(const std::string& name, const ReportFile& file) {
  std::error_code ec;
  std::filesystem::path where = std::filesystem::absolute(name, ec);
  where = std::filesystem::weakly_canonical(where, ec);
  std::string size = withThousands(file.size()) + " bytes";
  if (wantsCsv(name)) size = withThousands(file.lines() - 1) + " rows, " + size;
  return "The report is in " + where.string() + " (" + size + ").";
}

int fileReport(LoadedReport& loaded, int32_t today) {
  ReportFile file;
  std::string name;
  if (!isatty(STDIN_FILENO)) {
    if (!askFileNameOnStdin(file, loaded.protectedFiles, name)) return kFailed;
    if (auto p = writeReportFile(loaded, today, file, name)) return fail(*p);
    std::fprintf(stderr, "%s\n", writtenText(name, file).c_str());
    return 0;
  }
  FilePrompt prompt(loaded.report.title);
  std::optional<Problem> problem;
  const int status = term::runOnTerminal(kProgram, [&] {
    pc::Machine& m = pc::machine();
    const bool taken = askFileName(prompt, file, loaded.protectedFiles, [&] {
      prompt.draw(m.display());
      return nextWord(pc::runtime(), [](const pc::MouseReport&) {});
    });
    if (!taken) return;  // the user gave up: nothing written
    name = pc::cp437ToUtf8(prompt.name());
    problem = writeReportFile(loaded, today, file, name);
    if (problem) return;
    // Said before the log comes back, until a key or a click.
    prompt.finish(writtenText(name, file));
    prompt.draw(m.display());
    bool clicked = false;
    while (nextWord(pc::runtime(),
                    [&](const pc::MouseReport& r) {
                      clicked = clicked || r.kind == pc::MouseReport::Kind::kPress;
                    }) == 0 &&
           !clicked) {
    }
  });
  if (status != 0) return status;
  return problem ? fail(*problem) : 0;
}

}  // namespace

std::optional<Problem> loadReport(const std::string& controlFileName, LoadedReport& out) {
  screen::setShareFolder(kShareFolder);
  std::string text, error;
  if (!readWhole(controlFileName, text, error))
    return Problem{controlFileName, 0, "cannot be read: " + error};
  if (auto p = readControlFile(text, controlFileName, out.control)) return p;

  std::string dbsPath, dbsText;
  if (auto p = readDefinition(out.control.database, "database definition", controlFileName,
                              out.control.databaseLine, dbsPath, dbsText))
    return p;
  const std::string dbsName = out.control.database;
  std::vector<DatabaseFile> files;
  if (auto p = readDatabaseDefinition(dbsText, dbsName, files)) return p;
  ProtectedFiles& keep = out.protectedFiles;
  keep.add(controlFileName);
  keep.add(dbsPath);
  for (const DatabaseFile& f : files) keep.addDataFile(f.path);
  // The log's folder (the current one) and the folder the definitions came from hold the
  // other files the program needs: its data, keys, definitions and help.
  keep.addFolder(".", {".DAT", ".KEY", ".DEF", ".HLP", ".ARF"});
  keep.addFolder(std::filesystem::path(dbsPath).parent_path().string(), {".DEF", ".HLP"});

  std::string rptPath, rptText;
  if (auto p = readDefinition(out.control.report, "report definition", controlFileName,
                              out.control.reportLine, rptPath, rptText))
    return p;
  const std::string rptName = out.control.report;
  ReportDef def;
  if (auto p = readReportDefinition(rptText, rptName, def)) return p;
  keep.add(rptPath);

  const DatabaseFile* entry = nullptr;
  for (const DatabaseFile& f : files)
    if (f.prefix == def.file) entry = &f;
  if (!entry) return Problem{rptName, def.fileLine, "FILE " + def.file + " is not in " + dbsName};
  Problem problem;
  out.data = ReportData::open(*entry, dbsName, problem);
  if (!out.data) return problem;
  return bindReport(def, out.data->declaration(), out.control.values, rptName, out.report);
}

std::optional<Problem> writeReportText(LoadedReport& loaded, int32_t today, LineSink& out) {
  RecordOrder order;
  if (auto p = loaded.data->select(loaded.report, order)) return p;
  widenForTotals(loaded.report, loaded.data->largestTotals());
  const ReportHeading heading = headingOf(loaded.report, today);
  PagedSink pages(heading, loaded.report.pageLength, out);
  if (auto p = writeBody(loaded.report, *loaded.data, order, pages)) return p;
  pages.finish();
  return std::nullopt;
}

std::optional<Problem> writeReportCsv(LoadedReport& loaded, LineSink& out) {
  RecordOrder order;
  if (auto p = loaded.data->select(loaded.report, order)) return p;
  return writeCsv(loaded.report, *loaded.data, order, out);
}

bool askFileName(FilePrompt& prompt, ReportFile& file, const ProtectedFiles& protectedFiles,
                 const std::function<uint16_t()>& nextKey) {
  for (;;) {
    const uint16_t word = nextKey();
    if (word == 0) continue;
    const FilePrompt::Outcome outcome = prompt.key(word);
    if (outcome == FilePrompt::Outcome::kCancelled) return false;
    if (outcome == FilePrompt::Outcome::kEditing) continue;
    const std::string name = pc::cp437ToUtf8(prompt.name());
    const ReportTarget target = examineTarget(name, prompt.name(), protectedFiles);
    // The answer Y stands only while the name still resolves to a file that may be replaced.
    if (target.kind == ReportTarget::Kind::kRefused) {
      prompt.refuse(target.message);
    } else if (target.kind == ReportTarget::Kind::kExisting &&
               outcome != FilePrompt::Outcome::kReplace) {
      prompt.askReplace(target.message);
    } else {
      std::string error;
      if (file.create(name, error)) return true;
      prompt.refuse("Cannot create " + prompt.name() + ": " + error);
    }
  }
}

void letTheMessageBeRead() {
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) return;
  std::fprintf(stderr, "Press Enter to go back.");
  std::string line;
  std::getline(std::cin, line);
}

int runTablix(const std::vector<std::string>& args) {
  const auto controlName = controlFileArgument(args);
  if (!controlName || controlName->empty()) {
    std::fprintf(stderr, "%s: usage: tablix A=CONTROLFILE (for example tablix A=SPECS.ARF)\n",
                 kProgram);
    return kUsage;
  }
  LoadedReport loaded;
  if (auto p = loadReport(*controlName, loaded)) return fail(*p);
  pc::SystemTimeSource clock;
  const int32_t today = clock.now().day;
  switch (loaded.control.destination) {
    case Destination::kScreen:
      return showReport(loaded, today);
    case Destination::kPrinter:
      return printReport(loaded, today);
    case Destination::kFile:
      return fileReport(loaded, today);
  }
  return kFailed;
}

}  // namespace wb::tablix
