// The PC character set (code page 437): mapping to Unicode and upper-casing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb::pc {

// The glyph a PC display shows for byte b (0x00-0x1F and 0x7F show their graphic glyphs).
char32_t cp437ToUnicode(uint8_t b);

// The byte for a Unicode character, if code page 437 has it. Control characters map to
// themselves so that text from files keeps its line structure.
std::optional<uint8_t> unicodeToCp437(char32_t c);

// Upper case as DOS does it for code page 437: accented small letters that have a capital in the
// code page take it (é -> É), the others lose their accent (â -> A).
uint8_t cp437Upper(uint8_t b);
std::string cp437Upper(std::string_view text);

// UTF-8 text in code page 437. A Latin letter the code page lacks shows without its mark (ã as
// a, ł as l); other characters it lacks, control characters and bytes that are not UTF-8 show
// as '?'.
std::string utf8ToCp437(std::string_view utf8);

// Text in code page 437 as UTF-8, for the printer, the terminal and files read by people.
std::string cp437ToUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t c);

}  // namespace wb::pc
