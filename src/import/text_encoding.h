// The character set of an import file: UTF-8 (with or without a byte order mark) when its bytes
// are UTF-8, the PC character set (code page 437) otherwise; and its text in the PC character
// set, which is what the data files hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wb::importer {

enum class Encoding { kUtf8, kPc };

// The character set a file was read in and, when it is the PC's, where the first byte is that
// UTF-8 does not allow (line and column from 1, the column counted in bytes): a file that is
// UTF-8 but for a stray byte is told, not read quietly in the other set.
struct TextEncoding {
  Encoding encoding = Encoding::kUtf8;
  int line = 0;
  int column = 0;
};

// The file's character set; a byte order mark is taken off the bytes.
TextEncoding detectEncoding(std::string_view& bytes);

// "read as code page 437 (the PC character set): line 3, column 7 is not UTF-8"; empty for
// UTF-8.
std::string describe(const TextEncoding& encoding);

// Why a text cannot be held in the PC character set.
struct Unencodable {
  std::string reason;
};

// The text in code page 437, or why it cannot be.
std::optional<Unencodable> toPc(std::string_view text, Encoding encoding, std::string& out);

}  // namespace wb::importer
