#include "runtime/pc/child.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

extern char** environ;

namespace wb::pc {
namespace fs = std::filesystem;

namespace {

enum class NameMatch { kExact, kIgnoringCase };

// An executable file of the folder named `name`, exactly or in any case.
std::optional<fs::path> findIn(const fs::path& folder, std::string_view name, NameMatch match) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  const std::string wanted(name);
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    const bool named =
        match == NameMatch::kExact ? file == wanted : strcasecmp(file.c_str(), wanted.c_str()) == 0;
    if (!named) continue;
    if (entry.is_regular_file(ec) && access(entry.path().c_str(), X_OK) == 0) return entry.path();
  }
  return std::nullopt;
}

// Where programs are looked for, in order: the running program's folder, then PATH's absolute
// folders. An empty or relative entry means the current folder, which is a log folder: anyone's
// files, never a place to run a program from.
std::vector<fs::path> programFolders() {
  std::vector<fs::path> folders;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(self.parent_path());
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (folder.starts_with('/')) folders.emplace_back(std::string(folder));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < commandLine.size()) {
    while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
    size_t start = i;
    while (i < commandLine.size() && commandLine[i] != ' ' && commandLine[i] != '\t') ++i;
    if (i > start) words.emplace_back(commandLine.substr(start, i - start));
  }
  return words;
}

std::optional<fs::path> findProgram(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    fs::path p{std::string(name)};
    if (access(p.c_str(), X_OK) == 0) return p;
    return std::nullopt;
  }
  // An exact name anywhere comes before a case variant in an earlier folder.
  const std::vector<fs::path> folders = programFolders();
  for (const NameMatch match : {NameMatch::kExact, NameMatch::kIgnoringCase}) {
    for (const fs::path& folder : folders) {
      if (auto found = findIn(folder, name, match)) return found;
    }
  }
  return std::nullopt;
}

int runChildProgram(std::string_view commandLine) {
  const auto words = splitCommandLine(commandLine);
  if (words.empty()) return -1;
  const auto program = findProgram(words[0]);
  if (!program) return -1;
  std::vector<char*> argv;
  std::string path = program->string();
  argv.push_back(path.data());
  std::vector<std::string> args(words.begin() + 1, words.end());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace wb::pc
