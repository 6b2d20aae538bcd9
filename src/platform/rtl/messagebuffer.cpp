/*
 * Fits a text into a C buffer by letting Utf8PrefixLength choose the cut within size - 1 bytes, so
 * the terminator has room.
 */
#include "rtl/messagebuffer.h"

#include "rtl/utf8.h"

#include <cstring>

namespace rtl {

void CopyMessage(std::string_view text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t n = Utf8PrefixLength(text, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace rtl
