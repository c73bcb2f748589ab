/*
 * Sends code page 437 text to the printer after converting it to UTF-8. When findProgram locates
 * lp, the text is piped to lp's standard input. Otherwise PRN is read as a plain file and replaced
 * whole with its old bytes plus the new ones. Each print clears problem_ and file_ first, so they
 * describe only the last attempt.
 */
#include "runtime/pc/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/pc/child.h"
#include "runtime/pc/cp437.h"
#include "runtime/pc/replaced_file.h"

extern char** environ;

namespace wb::pc {
namespace {

constexpr const char* kPrinterFile = "PRN";

bool pipeToLp(const std::string& lp, const std::string& utf8) {
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of lp. Only the read end survives in lp, because it is
  // duplicated onto standard input, so lp sees end of input once the write end closes.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  std::string path = lp, quiet = "-s";
  char* argv[] = {path.data(), quiet.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent needs only the write end, so closing the read end here leaves lp as the pipe's only
  // reader.
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return false;
  }
  size_t done = 0;
  while (done < utf8.size()) {
    const ssize_t n = write(fds[1], utf8.data() + done, utf8.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write loops on; an error or a zero-byte write stops the loop, and the job then fails
    // because done falls short.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fds[1]);
  int status = 0;
  // Reaps lp, retrying when a signal interrupts the wait. Success needs every byte written and lp
  // exiting with status 0.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return done == utf8.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string Printer::destination() const {
  const auto lp = findProgram("lp");
  // Looks lp up the same way print does, so the answer names where the next print goes.
  return lp ? "lp" : kPrinterFile;
}

bool Printer::printLine(std::string_view text) {
  return print(withoutTrailingBlanks(text) + "\n");
}

bool Printer::print(std::string_view text) {
  problem_.clear();
  file_.clear();
  const std::string utf8 = cp437ToUtf8(text);
  if (const auto lp = findProgram("lp")) {
    if (pipeToLp(lp->string(), utf8)) return true;
    problem_ = "the print spooler refused the job";
    return false;
  }
  // The old lines and the new ones go into a new PRN renamed over the old: a link left in the
  // folder is never written through.
  std::string bytes;
  // A missing PRN reads as empty, so the first print creates it. A link, folder or device there
  // stops the print with that errno.
  int error = readPlainFile(kPrinterFile, bytes);
  if (error == 0) {
    bytes += utf8;
    error = replaceFileWith(kPrinterFile, bytes);
  }
  if (error == 0) {
    std::error_code ec;
    file_ = std::filesystem::absolute(kPrinterFile, ec).string();
    return true;
  }
  problem_ = error == ELOOP    ? "it is a link, and it is not written through one"
             : error == EINVAL ? "it is not a plain file"
                               : std::strerror(error);
  return false;
}

}  // namespace wb::pc
