#pragma once
// The print dialog's question and answer. The caller says what it knows of the document
// (PrintRequest); the answer is where the document goes (PrintTarget): a spooler printer by name,
// or else a port (a device or file path; a classic port name such as "LPT1" means the spooler's
// default printer).

#include <string>

class QWidget;

namespace print {

struct PrintTarget {
    std::string printer = {};
    std::string port = {};
    // The pages to print, 1-based and inclusive; 0 in both: every page.
    int fromPage = 0;
    int toPage = 0;
    // How many copies the printer makes; only a queue is given more than one.
    int copies = 1;
};

struct PrintRequest {
    QWidget* parent = nullptr;
    // The document's pages; 0 when they are not known yet.
    int pageCount = 0;
    // Offer a range of pages (up to pageCount when it is known).
    bool pageRange = false;
    // Offer a file to print into instead of a queue.
    bool file = true;
    // Offer a number of copies.
    bool copies = false;
    // The queue chosen at first; empty: the spooler's default.
    std::string printer = {};
};

// The port that keeps nothing: a run that only wants its dump or PDF prints here.
inline constexpr const char* kPortaNula = "/dev/null";

} // namespace print
