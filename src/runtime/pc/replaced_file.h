// Files the program writes for others to read (the control file of a child program, the printer
// file) in a folder it does not own: never written through a link someone left there.
#pragma once

#include <string>
#include <string_view>

namespace wb::pc {

// Puts `bytes` in place of the file at `path`: written as a new file beside it (a fresh name,
// created exclusively), flushed, then renamed over `path`. A link at `path` is replaced, never
// followed; a failure leaves the old file as it was. 0, or the errno of the step that failed.
int replaceFileWith(const std::string& path, std::string_view bytes);

// The bytes of a plain file that may be missing (read as empty), never through a link: 0, or
// the errno (ELOOP for a link, EISDIR for a folder, EINVAL for anything else not a plain file).
int readPlainFile(const std::string& path, std::string& bytes);

}  // namespace wb::pc
