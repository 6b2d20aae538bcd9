/*
 * Cuts, trims, pads and cleans UTF-8 texts for the page, with widths counted in characters rather
 * than bytes. Comprimento and Copiar ask Ascii first and decode only texts that need it; the
 * padding and cutting functions build on these two. The functions ending in Em work in place on
 * the end of a string, from byte `desde` on, so a field can be appended to a buffer and then
 * fitted without a temporary. The others return a new string and leave their argument alone.
 */
#include "mirror/textos.h"

#include "textprint/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace mirror {
namespace {

// Writes one code point in one to four bytes; the lead byte tells how many follow, and each later
// byte carries six bits. For é (0xE9), 0xE9 >> 6 is 3 and the low six bits are 0x29, giving C3 A9.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    // One byte per character is the least it can take; accented characters make the string grow
    // further.
    out.reserve(text.size());
    for (const char32_t ch : text)
        AppendUtf8(out, ch);
    return out;
}

// One replacement of RemoverAcentos: the codes first..last become `por` (0: a blank).
struct Troca {
    char32_t first;
    char32_t last;
    char por;
};

// Ranges are inclusive and do not overlap, so their order does not affect the result. Each
// replacement is a single ASCII character, which keeps the character count and therefore the
// column positions.
constexpr std::array kTrocas = {
    Troca{34, 34, ' '},   Troca{39, 39, ' '},   Troca{161, 161, 'I'},   Troca{162, 162, 'c'},
    Troca{163, 164, ' '}, Troca{165, 165, 'y'}, Troca{166, 166, 'a'},   Troca{167, 167, 'o'},
    Troca{169, 169, ' '}, Troca{170, 170, 'a'}, Troca{172, 172, ' '},   Troca{176, 176, 'o'},
    Troca{177, 177, ' '}, Troca{178, 178, '2'}, Troca{179, 179, '3'},   Troca{181, 181, 'u'},
    Troca{182, 182, ' '}, Troca{186, 186, 'o'}, Troca{188, 191, ' '},   Troca{192, 198, 'A'},
    Troca{199, 199, 'C'}, Troca{200, 203, 'E'}, Troca{204, 207, 'I'},   Troca{208, 208, 'D'},
    Troca{209, 209, 'N'}, Troca{210, 214, 'O'}, Troca{216, 216, 'O'},   Troca{217, 219, 'U'},
    Troca{221, 221, 'Y'}, Troca{222, 222, ' '}, Troca{223, 223, 'b'},   Troca{224, 230, 'a'},
    Troca{231, 231, 'c'}, Troca{232, 235, 'e'}, Troca{236, 239, 'i'},   Troca{241, 241, 'n'},
    Troca{242, 246, 'o'}, Troca{247, 247, ' '}, Troca{248, 248, 'o'},   Troca{249, 251, 'u'},
    Troca{253, 253, 'y'}, Troca{254, 254, ' '}, Troca{255, 255, 'y'},   Troca{338, 338, 'R'},
    Troca{339, 339, 'S'}, Troca{352, 352, 'S'}, Troca{376, 376, 'Y'},   Troca{381, 381, 'Z'},
    Troca{382, 382, 'z'}, Troca{402, 402, 'f'}, Troca{8221, 8221, ' '}, Troca{8224, 8225, ' '},
};

// Removes blanks only, not tabs or line breaks. The result is a view into the argument and must
// not outlive it.
std::string_view Trim(std::string_view texto) {
    const auto first = texto.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return texto.substr(first, texto.find_last_not_of(' ') - first + 1);
}

} // namespace

bool Ascii(std::string_view texto) {
    // A word at a time: no byte with its high bit set.
    constexpr std::uint64_t kAltos = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t palavra = 0;
        // Copying the bytes avoids an unaligned read, and the mask is the same in every byte, so
        // byte order does not matter.
        std::memcpy(&palavra, texto.data() + i, 8);
        if ((palavra & kAltos) != 0)
            return false;
    }
    // Checks the last bytes, at most seven, that do not fill a word.
    for (; i < texto.size(); ++i) {
        if (static_cast<unsigned char>(texto[i]) >= 0x80)
            return false;
    }
    return true;
}

int Comprimento(std::string_view texto) {
    // Most texts are plain ASCII, a byte per character; only the others are counted by decoding.
    return static_cast<int>(Ascii(texto) ? texto.size() : textprint::CharCount(texto));
}

// Positions start at 1 and a start below 1 counts as 1 without reducing the quantity. From
// "ABCDE", start 4 and quantity 9 give "DE"; a start past the end or a quantity of 0 or less gives
// an empty string.
std::string Copiar(std::string_view texto, int inicio, int quantidade) {
    if (Ascii(texto)) {
        // One byte per character.
        const auto from = static_cast<std::size_t>(std::max(inicio, 1) - 1);
        if (from >= texto.size() || quantidade <= 0)
            return {};
        // substr itself stops at the end of the text, so a quantity that is too large needs no
        // check here.
        return std::string(texto.substr(from, static_cast<std::size_t>(quantidade)));
    }
    const std::u32string chars = textprint::DecodeUtf8(texto);
    const int total = static_cast<int>(chars.size());
    const int from = std::max(inicio, 1) - 1;
    if (from >= total || quantidade <= 0)
        return {};
    const int count = std::min(quantidade, total - from);
    return Encode(std::u32string_view(chars).substr(static_cast<std::size_t>(from),
                                                    static_cast<std::size_t>(count)));
}

// Pads only the part from `desde` on, which must not lie past the end of the string. With "AB12",
// desde 2 and width 5, three blanks are missing: "12" moves from byte 2 to byte 5 and the result
// is "AB   12". Text already wide enough stays uncut.
void CompletarEsquerdaEm(std::string& texto, int largura, std::size_t desde) {
    const int brancos = largura - Comprimento(std::string_view(texto).substr(desde));
    if (brancos <= 0)
        return;
    // The end moves right by the blanks, which then fill the gap.
    const auto n = static_cast<std::size_t>(brancos);
    // Taken before the resize, because the old size gives the length of the part to move.
    const std::size_t tamanho = texto.size();
    texto.resize(tamanho + n);
    char* const dados = texto.data();
    // Source and destination overlap when the part is longer than the gap, which memmove allows
    // and memcpy does not.
    std::memmove(dados + desde + n, dados + desde, tamanho - desde);
    std::memset(dados + desde, ' ', n);
}

namespace {

// Drops the blanks at both ends of the text from byte `desde` on.
void AparaEm(std::string& texto, std::size_t desde) {
    const auto ultimo = texto.find_last_not_of(' ');
    // A last non-blank before `desde` belongs to earlier text, so the part is empty or all blanks
    // and is dropped whole.
    if (ultimo == std::string::npos || ultimo < desde) {
        texto.resize(desde);
        return;
    }
    // The end is cut first. A non-blank at or after `desde` is certain by now, so the search below
    // cannot fail.
    texto.resize(ultimo + 1);
    const auto primeiro = texto.find_first_not_of(' ', desde);
    texto.erase(desde, primeiro - desde);
}

} // namespace

// Trimming comes first so that old blanks do not count towards the width; a longer text is kept
// whole.
void AlinharDireitaEm(std::string& texto, int largura, std::size_t desde) {
    AparaEm(texto, desde);
    CompletarEsquerdaEm(texto, largura, desde);
}

void AlinharEsquerdaEm(std::string& texto, int largura, std::size_t desde) {
    AparaEm(texto, desde);
    const int brancos = largura - Comprimento(std::string_view(texto).substr(desde));
    if (brancos > 0)
        texto.append(static_cast<std::size_t>(brancos), ' ');
}

void PrimeirosEm(std::string& texto, int quantidade, std::size_t desde) {
    const std::string_view fim = std::string_view(texto).substr(desde);
    if (!Ascii(fim)) {
        // `fim` looks into `texto`, so the characters are copied out before the string is changed.
        std::string primeiros = Copiar(fim, 1, quantidade);
        texto.replace(desde, std::string::npos, primeiros);
        return;
    }
    // In ASCII, characters and bytes match and shortening is enough; a negative quantity counts as
    // 0 and empties the part.
    const auto guardados = std::min(fim.size(), static_cast<std::size_t>(std::max(quantidade, 0)));
    texto.resize(desde + guardados);
}

std::string AparaBrancos(std::string_view texto) {
    return std::string(Trim(texto));
}

std::string CompletarEsquerda(std::string_view texto, int largura) {
    const int brancos = std::max(largura - Comprimento(texto), 0);
    std::string out;
    // The width is in characters but the space needed is in bytes, hence texto.size() and not the
    // width.
    out.reserve(static_cast<std::size_t>(brancos) + texto.size());
    out.append(static_cast<std::size_t>(brancos), ' ');
    out.append(texto);
    return out;
}

std::string AlinharDireita(std::string_view texto, int largura) {
    return CompletarEsquerda(Trim(texto), largura);
}

std::string AlinharEsquerda(std::string_view texto, int largura) {
    const std::string_view trimmed = Trim(texto);
    const int brancos = std::max(largura - Comprimento(trimmed), 0);
    std::string out;
    out.reserve(trimmed.size() + static_cast<std::size_t>(brancos));
    out.append(trimmed);
    out.append(static_cast<std::size_t>(brancos), ' ');
    return out;
}

std::string RepetirCaractere(char caractere, int quantidade) {
    return quantidade > 0 ? std::string(static_cast<std::size_t>(quantidade), caractere)
                          : std::string();
}

// Works on code points, so a two-byte letter is replaced as one unit: é is 233, falls in 232 to
// 235 and becomes 'e'. Characters outside the table pass through unchanged.
std::string RemoverAcentos(std::string_view texto) {
    std::u32string chars = textprint::DecodeUtf8(texto);
    for (char32_t& ch : chars) {
        const auto it = std::find_if(kTrocas.begin(), kTrocas.end(), [ch](const Troca& t) {
            return ch >= t.first && ch <= t.last;
        });
        if (it != kTrocas.end())
            ch = static_cast<char32_t>(it->por);
    }
    return Encode(chars);
}

// "J" selects the 14-digit company form, so 12345678000190 becomes 12.345.678/0001-90; any other
// kind gets the 11-digit form, 123.456.789-01. The length is not checked: missing digits leave
// their group empty while the separators still print, so an empty number of kind "J" gives "../-".
std::string FormatarCnpjCpf(std::string_view digitos, std::string_view tipoPessoa) {
    if (tipoPessoa == "J")
        return Copiar(digitos, 1, 2) + "." + Copiar(digitos, 3, 3) + "." + Copiar(digitos, 6, 3) +
               "/" + Copiar(digitos, 9, 4) + "-" + Copiar(digitos, 13, 2);
    return Copiar(digitos, 1, 3) + "." + Copiar(digitos, 4, 3) + "." + Copiar(digitos, 7, 3) + "-" +
           Copiar(digitos, 10, 2);
}

} // namespace mirror
