#include "textprint/pagemodel.h"

#include <algorithm>
#include <array>
#include <utility>

namespace textprint {

namespace {

// Pitch of each default-pitch value, in the order of TFonteTamanhoPadrao.
constexpr std::array<int, 6> kDefaultPitches = {5, 10, 12, 17, 20, 15};

// The pitch bits, lowest first, with the pitch each selects.
constexpr std::array<std::pair<unsigned, int>, 5> kPitchBits = {{
    {Atributo::Cpp10, 10},
    {Atributo::Cpp12, 12},
    {Atributo::Cpp17, 17},
    {Atributo::Cpp20, 20},
    {Atributo::Cpp15, 15},
}};

} // namespace

int CppDe(TFonteTamanhoPadrao fonte) {
    return kDefaultPitches.at(static_cast<std::size_t>(fonte));
}

int LppDe(TTamanhoQteLPP lpp) {
    return lpp == TTamanhoQteLPP::Seis ? 6 : 8;
}

int PitchOf(unsigned attrs, int defaultCpi) {
    for (const auto& [bit, cpi] : kPitchBits) {
        if ((attrs & bit) != 0) {
            return cpi;
        }
    }
    return defaultCpi;
}

int CharWidth120(unsigned attrs, int defaultCpi) {
    const int cpi = PitchOf(attrs, defaultCpi);
    const int width = cpi == 5 ? 24 : cpi == 17 ? 7 : 120 / cpi;
    const bool doubled = cpi != 5 && (attrs & Atributo::Expandido) != 0;
    return doubled ? 2 * width : width;
}

int Page::lastLine() const {
    int last = lines;
    for (const Entry& e : entries) {
        last = std::max(last, e.line);
    }
    return last;
}

void SortEntries(Page& page) {
    std::stable_sort(page.entries.begin(), page.entries.end(), [](const Entry& a, const Entry& b) {
        return a.line != b.line ? a.line < b.line : a.col < b.col;
    });
}

} // namespace textprint
