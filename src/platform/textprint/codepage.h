#pragma once
// Texts arrive as UTF-8; dot-matrix printers take one byte per character. The printed stream uses
// code page 850 (the multilingual PC page, the usual setting of dot-matrix printers in Brazil):
// every Portuguese letter has a place in it. A character without one prints as '?', a control
// character as a blank, so that no text can smuggle printer commands into the stream.

#include <string>
#include <string_view>

namespace textprint {

// The code points of a UTF-8 text; a malformed sequence gives U+FFFD for each bad byte.
std::u32string DecodeUtf8(std::string_view utf8);

// The code point of the sequence at utf8[pos] (pos < size); len receives the bytes it takes
// (1 for a malformed byte, which gives U+FFFD). The step every decoder of the kit shares.
char32_t DecodeUtf8At(std::string_view utf8, std::size_t pos, std::size_t& len);

// The byte of code page 850 for a code point: '?' when it has none, ' ' for control characters.
unsigned char ToCp850(char32_t ch);

// A UTF-8 text as code page 850 bytes, one byte per character.
std::string EncodeCp850(std::string_view utf8);

// Writes EncodeCp850(utf8) at out, which has room for utf8.size() bytes, and returns the end
// of what it wrote (one byte per character).
char* WriteCp850(char* out, std::string_view utf8);

// The characters as the printer shows them: each one through code page 850 and back, so that
// a preview shows the same '?' and blanks the paper will.
std::u32string PrintedCharacters(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text, malformed bytes counting one each.
std::size_t CharCount(std::string_view utf8);

} // namespace textprint
