// The translation INI reader (the grid localiser) against a writer of the same format: sections in
// order, "Name=Text" lines, LF or CRLF line ends, comment and blank lines between them. Every text
// written is the one the grid gets back through the localiser, in its language's section, and a
// name not written gives the grid's own text. On any other bytes the reader only has to come back.
//
// Input: one byte choosing written or raw; then the choices of the writer, or the file's bytes.

#include "fuzz_bytes.h"
#include "fuzz_check.h"

#include "datamodule/cxlocalizer.h"
#include "forms/GridTexts.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::Bytes;
using fuzzcheck::Check;

// Pieces of names and texts: letters, blanks inside, the format's own marks, non-ASCII letters.
constexpr std::array<std::string_view, 16> kPieces = {
    "a", "Z", "9", "_", ".", " ", "\t", "=", ";", "[", "]", "\xc3\xa7", "\xe2\x82\xac",
    "<", "&", "#"};

constexpr std::string_view kFallback = "\x01 fallback";

struct Section {
    std::string name;
    std::map<std::string, std::string> texts;
};

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// A run of pieces without blanks at either end; names also hold no "=" and start with no mark.
std::string Piece(Bytes& in, bool name) {
    std::string text;
    for (std::size_t n = 1 + in.Below(8); n > 0; --n) {
        const std::string_view piece = kPieces[in.Byte() % kPieces.size()];
        if (name && piece == "=") {
            continue;
        }
        text += piece;
    }
    while (!text.empty() && Blank(text.back())) {
        text.pop_back();
    }
    while (!text.empty() && (Blank(text.front()) || (name && (text[0] == ';' || text[0] == '[')))) {
        text.erase(0, 1);
    }
    return text.empty() ? "x" : text;
}

std::filesystem::path ScratchFile() {
    return std::filesystem::temp_directory_path() /
           ("qorda-ini-fuzz-" + std::to_string(::getpid()) + ".ini");
}

void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Written(Bytes& in) {
    std::vector<Section> sections(1 + in.Below(4));
    std::string file;
    const std::string end = in.Flag() ? "\r\n" : "\n";
    for (auto& section : sections) {
        if (in.Flag()) {
            file += "; " + Piece(in, false) + end + end;
        }
        section.name = Piece(in, false);
        file += "[" + section.name + "]" + end;
        for (std::size_t n = in.Below(6); n > 0; --n) {
            const std::string name = Piece(in, true);
            const std::string text = in.Below(8) == 0 ? "" : Piece(in, false);
            if (section.texts.emplace(name, text).second) {
                file += name + "=" + text + end;
            }
        }
    }
    const auto path = ScratchFile();
    Write(path, file);
    TcxLocalizer localizer;
    Check(localizer.LoadFromFile(path), "the written file loads", file);
    std::filesystem::remove(path);
    Check(localizer.LanguageCount() == static_cast<int>(sections.size()),
          "every section written is a language", file);
    localizer.SetActive(true);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        localizer.SetLanguageIndex(static_cast<int>(i + 1));
        for (const auto& [name, text] : sections[i].texts) {
            const std::string got = forms::GridText(name, std::string(kFallback));
            Check(got == text, "the grid gets the text written under its name",
                  "[" + sections[i].name + "] " + name + ": got [" + got + "] in\n" + file);
        }
        Check(forms::GridText("\x02 never written", std::string(kFallback)) == kFallback,
              "a name not written keeps the grid's own text", file);
    }
}

void Raw(std::string_view bytes) {
    const auto path = ScratchFile();
    Write(path, bytes);
    TcxLocalizer localizer;
    localizer.LoadFromFile(path);
    std::filesystem::remove(path);
    localizer.SetActive(true);
    for (int i = 0; i <= localizer.LanguageCount() + 1; ++i) {
        localizer.SetLanguageIndex(i);
        forms::GridText(forms::kGridNoDataText, forms::kGridNoDataDefault);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        Bytes in(data + 1, size - 1);
        Written(in);
    } else {
        Raw(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    return 0;
}
