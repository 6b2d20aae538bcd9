#pragma once
// Helpers shared by the print kit's tests: a spooler that records jobs, readable byte dumps,
// files and a private temporary folder.

#include "app/application.h"
#include "print/hooks.h"
#include "print/spooler.h"
#include "textprint/pagemodel.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace textprint::testing {

// A spooler with a fixed set of printers that keeps each job's bytes as read at submission.
class RecordingSpooler : public print::RawSpooler {
public:
    struct Job {
        std::string printer;
        std::string title;
        std::string bytes;
        std::string file;
    };

    std::vector<std::string> printers;
    std::string defaultPrinter;
    std::vector<Job> jobs;

    bool PrinterExists(const std::string& printer) override;
    std::string DefaultPrinter() override { return defaultPrinter; }
    int Submit(const std::string& printer, const std::string& file,
               const std::string& title) override;
};

// The messages of the errors that reach the application's handler (the translated error path)
// while it lives; the handler is removed again at the end.
struct ShownErrors {
    ShownErrors() {
        app::Application().SetOnException(
            [this](const std::exception& error) { messages.push_back(error.what()); });
    }
    ~ShownErrors() { app::Application().SetOnException({}); }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

    std::vector<std::string> messages;
};

// Bytes as text with control characters spelled out ("<ESC>@<CR><LF>", "<0x87>").
std::string Readable(const std::string& bytes);

std::string ReadFile(const QString& path);

// `size` bytes that differ from block to block of a file, so that a misplaced block shows.
std::string FileBytes(std::size_t size, char seed);

// Every placement of a special byte sequence in texts of 1 to 20 bytes, around the eight-byte
// steps of the page writers: `check(before, after)` with the plain bytes on either side.
void ForEachPlaceAround(const std::function<void(const std::string&, const std::string&)>& check);

// A page of the given geometry holding the given entries.
Page MakePage(int lines, int columns, int lpi, int cpi, std::vector<Entry> entries);

} // namespace textprint::testing
