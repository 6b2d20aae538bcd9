/*
 * Writes a PDF file front to back: header, objects, cross-reference table, trailer. All output
 * goes through write, which keeps offset_ equal to the position in the file; beginObject records
 * that offset for its object, and Finish prints the recorded offsets as the table. Every reserved
 * number therefore has to be written before Finish, which comes last. The free functions at the
 * end format numbers and strings in PDF syntax.
 */
#include "report/pdfwriter.h"

#include "rtl/exceptions.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace report {

namespace {

// The header's second line marks the file as binary for programs that guess.
constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

std::string ObjectHeader(int number) {
    return std::to_string(number) + " 0 obj\n";
}

} // namespace

PdfWriter::PdfWriter(const QString& fileName) : file_(fileName.toStdString()) {
    write(kHeader);
}

int PdfWriter::ReserveObject() {
    // Numbers start at 1, as object 0 is the fixed free entry of the table; the first call stores
    // at index 0 and returns 1.
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void PdfWriter::beginObject(int number) {
    // A number that was never reserved makes at() throw before anything of the object is written.
    offsets_.at(static_cast<std::size_t>(number - 1)) = offset_;
    write(ObjectHeader(number));
}

void PdfWriter::WriteObject(int number, std::string_view body) {
    beginObject(number);
    write(body);
    write("\nendobj\n");
}

void PdfWriter::WriteStream(int number, std::string_view dictionary, std::string_view data) {
    // compressBound gives the largest size the result can have; compress2 then lowers size to the
    // real one. Only that many bytes of the buffer are written and counted in /Length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    compressed_.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(compressed_.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_SPEED) != Z_OK) {
        throw rtl::Exception("The PDF content could not be compressed");
    }
    beginObject(number);
    std::string head = "<< ";
    head += dictionary;
    head += " /Filter /FlateDecode /Length " + std::to_string(size) + " >>\nstream\n";
    write(head);
    write(std::string_view(compressed_.data(), size));
    write("\nendstream\nendobj\n");
}

void PdfWriter::Finish(int catalog, int info) {
    const std::int64_t xref = offset_;
    std::string table =
        "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        // Throwing here comes before Commit, so a file with a dangling reference does not take its
        // target's place.
        if (offsets_[i] < 0) {
            throw rtl::Exception("PDF object " + std::to_string(i + 1) + " was never written");
        }
        // Each entry has to be exactly 20 bytes, because readers find entries by multiplying; the
        // space before the line end makes up the count.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(offsets_[i]));
        table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
             std::to_string(catalog) + " 0 R /Info " + std::to_string(info) +
             " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    write(table);
    file_.Commit();
}

void PdfWriter::write(std::string_view bytes) {
    file_.Write(bytes);
    offset_ += static_cast<std::int64_t>(bytes.size());
}

void AppendNumber(std::string& out, double value, int decimals) {
    // to_chars would write "inf" or "nan", which are not PDF numbers.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    char buffer[32];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    char* last = end;
    // Zeros are cut only after a decimal point: "12.50" becomes "12.5" and "100.00" becomes "100",
    // while "100" written with no decimals stays whole.
    if (decimals > 0) {
        while (last[-1] == '0') {
            --last;
        }
        if (last[-1] == '.') {
            --last;
        }
    }
    std::string_view text(buffer, static_cast<std::size_t>(last - buffer));
    // A small negative value such as -0.001 rounds to "-0.00" and is trimmed to "-0".
    if (text == "-0") {
        text = "0";
    }
    out += text;
}

void AppendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            // Three octal digits are always written, so a digit that follows in the text is not
            // read as part of the escape.
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += ')';
}

std::string PdfTextString(const QString& text) {
    bool ascii = true;
    for (const QChar c : text) {
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    }
    std::string out;
    if (ascii) {
        AppendLiteral(out, text.toStdString());
        return out;
    }
    // The FEFF mark announces UTF-16BE; "Ü" gives <FEFF00DC>. A character outside the basic plane
    // goes out as its two surrogates.
    out = "<FEFF";
    char hex[5];
    for (const QChar c : text) {
        std::snprintf(hex, sizeof hex, "%04X", c.unicode());
        out += hex;
    }
    out += '>';
    return out;
}

} // namespace report
