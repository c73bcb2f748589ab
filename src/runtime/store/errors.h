// Error codes and texts of the record store. Every operation leaves one behind: on the file it
// worked on and, process-wide, as the last error (what the application tests after a call).
#pragma once

#include <string>
#include <string_view>

namespace wb::store {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kRecordNotFound = 35;
inline constexpr int kDuplicateKey = 40;
inline constexpr int kKeyFileMustBeRebuilt = 46;
inline constexpr int kFileAlreadyOpen = 51;
// Codes of our own, above every code the application knows by number.
inline constexpr int kDeclarationMismatch = 90;
inline constexpr int kAccessDenied = 91;
inline constexpr int kDiskFull = 92;
inline constexpr int kDamagedFile = 93;
inline constexpr int kFileNotOpen = 94;
inline constexpr int kInvalidKey = 95;
inline constexpr int kFileSystemError = 96;
// Another program (or another run of this one) holds the file.
inline constexpr int kFileInUse = 97;

// The upper-case text of a code ("" for 0).
std::string_view errorText(int code);
// The code for a failed system call's errno.
int errorFromErrno(int err);

// The outcome of one operation: a code and its text, and for a failed system call its errno
// (the cause). True when it succeeded.
class Status {
 public:
  constexpr Status() = default;
  constexpr explicit Status(int code, int cause = 0) : code_(code), cause_(cause) {}
  // The outcome of a system call that failed with err.
  static Status fromErrno(int err) { return Status(errorFromErrno(err), err); }
  int code() const { return code_; }
  int cause() const { return cause_; }
  std::string_view text() const { return errorText(code_); }
  // The code's text with the cause in words and the file it befell, for the user:
  // "FILE SYSTEM ERROR: FLIGHTS.DAT: is a folder".
  std::string describe(std::string_view file) const;
  bool ok() const { return code_ == kOk; }
  explicit operator bool() const { return ok(); }
  bool operator==(const Status& other) const { return code_ == other.code_; }

 private:
  int code_ = kOk;
  int cause_ = 0;
};

// The outcome of the last store operation in this process.
int lastErrorCode();
std::string_view lastErrorText();
void setLastError(int code);

}  // namespace wb::store
