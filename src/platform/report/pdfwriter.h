#pragma once
// A PDF 1.4 file written object by object: numbered objects at recorded byte offsets, streams
// compressed with zlib, the cross-reference table and the trailer. The file is written to a
// temporary file next to its target and takes the target's place only in Finish, so a failure
// (or an exception while the content is still being made) leaves no partial file and keeps the
// file that was there before.

#include "rtl/outputfile.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

class PdfWriter {
public:
    // Opens the output; raises rtl::Exception when the file cannot be written.
    explicit PdfWriter(const QString& fileName);
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // A number for an object written later (an object others refer to before it exists).
    int ReserveObject();

    // Writes object `number` (from ReserveObject) with `body` as its content ("<< ... >>").
    void WriteObject(int number, std::string_view body);
    // Writes object `number` as a stream: `dictionary` holds the entries other than /Length and
    // /Filter (without the brackets); `data` is compressed with zlib at its fastest level.
    void WriteStream(int number, std::string_view dictionary, std::string_view data);

    // Writes the cross-reference table and the trailer and puts the file in place.
    void Finish(int catalog, int info);

private:
    void beginObject(int number);
    void write(std::string_view bytes);

    rtl::OutputFile file_;
    std::int64_t offset_ = 0;
    std::vector<std::int64_t> offsets_; // by object number - 1; -1 while not written
    std::string compressed_;            // buffer kept between streams
};

// Numbers as PDF content writes them: fixed point, at most `decimals` places, no trailing zeros.
void AppendNumber(std::string& out, double value, int decimals = 2);
// A PDF text string (document information): plain ASCII as a literal, anything else as UTF-16BE.
std::string PdfTextString(const QString& text);
// A literal string of bytes with ( ) \ and control bytes escaped, brackets included.
void AppendLiteral(std::string& out, std::string_view bytes);

} // namespace report
