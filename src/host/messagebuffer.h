#pragma once
// The entry points a C host calls for its failures answer with a status and a message in the
// caller's buffer: UTF-8, always terminated, cut to fit but never inside a character.

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

namespace host {

inline void CopyMessage(const std::string& text, char* message, int size) {
    if (message == nullptr || size <= 0)
        return;
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

// Runs `step`; 0 when it ended normally, 1 with its message when it raised.
template <class Step> int ReportFailure(Step&& step, char* message, int size) {
    CopyMessage("", message, size);
    try {
        step();
        return 0;
    } catch (const std::exception& e) {
        CopyMessage(e.what(), message, size);
    } catch (...) {
        CopyMessage("unknown failure", message, size);
    }
    return 1;
}

} // namespace host
