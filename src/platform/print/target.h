#pragma once
// Where a document is printed, as the print dialog returns it: a spooler printer by name, or else
// a port (a device or file path; a classic port name such as "LPT1" means the spooler's default
// printer).

#include <string>

namespace print {

struct PrintTarget {
    std::string printer;
    std::string port;
    // The pages to print, 1-based and inclusive; 0 in both: every page.
    int fromPage = 0;
    int toPage = 0;
};

// The port that keeps nothing: a run that only wants its dump or PDF prints here.
inline constexpr const char* kPortaNula = "/dev/null";

} // namespace print
