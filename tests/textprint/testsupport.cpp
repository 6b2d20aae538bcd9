/*
 * Gives the tests a printer that only remembers, plus byte and page builders whose output depends
 * on nothing but their arguments. Each job's file is read while it is being submitted, and a file
 * that cannot be opened yields a marker text instead of an exception, so the mismatch shows up in
 * the test's own comparison.
 */
#include "testsupport.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace textprint::testing {

bool RecordingSpooler::PrinterExists(const std::string& printer) {
    return std::find(printers.begin(), printers.end(), printer) != printers.end();
}

int RecordingSpooler::Submit(const std::string& printer, const std::string& file,
                             const std::string& title) {
    // Read now, so the recorded bytes stay the same if the file is later changed or deleted. The
    // result is the number of jobs so far: 1 for the first.
    jobs.push_back(Job{printer, title, ReadFile(QString::fromStdString(file)), file});
    return static_cast<int>(jobs.size());
}

std::string Readable(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, 0x87 would otherwise reach snprintf as a negative int and print as
        // FFFFFF87.
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case 0x1B:
            out += "<ESC>";
            break;
        case 0x0D:
            out += "<CR>";
            break;
        case 0x0A:
            out += "<LF>";
            break;
        case 0x0C:
            out += "<FF>";
            break;
        case 0x0F:
            out += "<SI>";
            break;
        case 0x12:
            out += "<DC2>";
            break;
        default:
            if (b < 0x20 || b >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "<0x%02X>", b);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll().toStdString();
}

std::string FileBytes(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // i * 7 alone repeats every 256 bytes and would make all 4096-byte blocks equal. i / 4096
        // shifts each block by one: byte 0 is seed, byte 4096 is seed + 1.
        bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7 + i / 4096));
    }
    return bytes;
}

void ForEachPlaceAround(const std::function<void(const std::string&, const std::string&)>& check) {
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            // The special sequence counts as one place: length 3 gives (empty, "bb"), ("a", "b")
            // and ("aa", empty).
            check(std::string(at, 'a'), std::string(length - at - 1, 'b'));
        }
    }
}

Page MakePage(int lines, int columns, int lpi, int cpi, std::vector<Entry> entries) {
    Page page;
    page.lines = lines;
    page.columns = columns;
    page.lpi = lpi;
    page.cpi = cpi;
    for (const Entry& e : entries) {
        page.Add(e.line, e.col, e.text, e.attrs);
    }
    return page;
}

} // namespace textprint::testing
