/*
 * Decides whether an import file is UTF-8 or code page 437, and turns its text into code page 437.
 * A byte order mark settles UTF-8 at once. Otherwise the first byte that does not decode as UTF-8
 * makes the file PC, and that byte's line and column are kept for describe. toPc copies PC text
 * unchanged. It converts UTF-8 text character by character and stops at the first undecodable byte
 * or character that has no code page 437 glyph.
 */
#include "import/text_encoding.h"

#include <cstdint>
#include <cstdio>

#include "runtime/pc/cp437.h"
#include "runtime/term/utf8.h"

namespace wb::importer {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const uint8_t* bytesOf(std::string_view s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// Where the first byte is that UTF-8 does not allow; npos when every byte is UTF-8.
size_t firstNonUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    // Plain ASCII is most of a file: step over it without decoding.
    if (static_cast<uint8_t>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t c;
    const int n = term::decodeUtf8(bytesOf(bytes) + at, bytes.size() - at, c);
    if (n <= 0) return at;
    at += static_cast<size_t>(n);
  }
  return std::string_view::npos;
}

// Line and column of a byte, lines ending as the CSV reader ends them (CR LF, LF or CR).
void placeOf(std::string_view bytes, size_t at, TextEncoding& out) {
  out.line = 1;
  size_t lineStart = 0;
  for (size_t k = 0; k < at; ++k) {
    const bool crlf = bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n';
    if ((bytes[k] == '\n' || bytes[k] == '\r') && !crlf) {
      ++out.line;
      lineStart = k + 1;
    }
  }
  out.column = static_cast<int>(at - lineStart) + 1;
}

std::string codePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

TextEncoding detectEncoding(std::string_view& bytes) {
  TextEncoding out;
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    // With a byte order mark, the rest is taken as UTF-8 without a check; toPc later refuses any
    // byte that does not decode.
    return out;
  }
  const size_t bad = firstNonUtf8(bytes);
  if (bad == std::string_view::npos) return out;
  out.encoding = Encoding::kPc;
  placeOf(bytes, bad, out);
  return out;
}

std::string describe(const TextEncoding& encoding) {
  if (encoding.encoding == Encoding::kUtf8) return {};
  return "read as code page 437 (the PC character set): line " + std::to_string(encoding.line) +
         ", column " + std::to_string(encoding.column) + " is not UTF-8";
}

std::optional<Unencodable> toPc(std::string_view text, Encoding encoding, std::string& out) {
  out.clear();
  if (encoding == Encoding::kPc) {
    out.assign(text);
    return std::nullopt;
  }
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++at;
      continue;
    }
    char32_t c;
    const int n = term::decodeUtf8(bytesOf(text) + at, text.size() - at, c);
    if (n <= 0) {
      // The position is counted in bytes from 1, not in characters.
      return Unencodable{"character " + std::to_string(at + 1) + " is not UTF-8"};
    }
    const auto pc = pc::unicodeToCp437(c);
    if (!pc) {
      return Unencodable{"\"" + std::string(text.substr(at, static_cast<size_t>(n))) + "\" (" +
                         codePoint(c) + ") is not in the PC character set"};
    }
    out += static_cast<char>(*pc);
    at += static_cast<size_t>(n);
  }
  return std::nullopt;
}

}  // namespace wb::importer
