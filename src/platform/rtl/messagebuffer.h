#pragma once
// Entry points that a host written in C calls cannot raise: they answer with a status and the
// failure's text in the caller's buffer. One way to fill that buffer, for every such entry point.

#include <exception>
#include <string>
#include <string_view>

namespace rtl {

// Copies `text` into the caller's buffer of `size` bytes: UTF-8, always terminated, cut to fit but
// never inside a character. Nothing happens when there is no buffer (null, or size 0).
void CopyMessage(std::string_view text, char* buffer, int size);

// Runs `step`: 0 when it ended normally, 1 with the text `describe` gives of the failure in the
// buffer. No exception leaves it; the buffer is emptied first.
template <class Step, class Describe>
int ReportFailure(Step&& step, char* buffer, int size, Describe&& describe) {
    CopyMessage("", buffer, size);
    try {
        step();
        return 0;
    } catch (const std::exception& e) {
        CopyMessage(describe(e), buffer, size);
    } catch (...) {
        CopyMessage("Erro desconhecido.", buffer, size);
    }
    return 1;
}

template <class Step> int ReportFailure(Step&& step, char* buffer, int size) {
    return ReportFailure(step, buffer, size, [](const std::exception& e) { return e.what(); });
}

} // namespace rtl
