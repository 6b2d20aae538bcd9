/*
 * Finds the installed font files and embeds a face in a PDF, reduced to the characters that were
 * printed. FontFaceFile asks fontconfig for the file and remembers the answer. WriteEmbeddedFont
 * loads that file with HarfBuzz, takes widths and metrics from the full face, and writes the
 * subset, the ToUnicode map, the descriptor and finally the font dictionary that ties them
 * together. The set of used bytes steers each of these steps, so widths, glyphs and map describe
 * the same characters.
 */
#include "report/pdffontfile.h"

#include "report/pdffonts.h"
#include "report/pdfwriter.h"
#include "rtl/exceptions.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace report {

namespace {

// Lets a unique_ptr release a C library object with the library's own function. The function is
// part of the type, so no pointer to it is stored.
template <typename T, void (*Destroy)(T*)> struct Deleter {
    void operator()(T* p) const { Destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Deleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Deleter<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, Deleter<hb_font_t, hb_font_destroy>>;
using SubsetInput =
    std::unique_ptr<hb_subset_input_t, Deleter<hb_subset_input_t, hb_subset_input_destroy>>;
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;

// Tables a PDF viewer never reads from an embedded TrueType face: text is placed glyph by glyph
// with the widths of the font dictionary, so shaping, kerning and grid-fitting data only add size.
constexpr std::array kDroppedTables{
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
    HB_TAG('k', 'e', 'r', 'n'), HB_TAG('g', 'a', 's', 'p'), HB_TAG('D', 'S', 'I', 'G'),
    HB_TAG('h', 'd', 'm', 'x'), HB_TAG('L', 'T', 'S', 'H'), HB_TAG('V', 'D', 'M', 'X'),
};

QString FindFaceFile(int index) {
    const char* family = FontFaceFamily(index);
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        FontFaceBold(index) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        FontFaceItalic(index) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before a match: the first applies the configuration's
    // rules, the second fills in properties the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    // The configuration answers with its nearest face when the family is missing; embedding that
    // one would print other widths than the layout measured.
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch ||
        QString::fromUtf8(reinterpret_cast<const char*>(matched))
                .compare(QLatin1String(family), Qt::CaseInsensitive) != 0) {
        throw rtl::Exception(std::string("The font ") + FontFaceName(index) +
                             " is not installed (Debian package fonts-liberation2)");
    }
    // The strings belong to the matched pattern, so the path is copied before that pattern is
    // released on return.
    return QString::fromUtf8(reinterpret_cast<const char*>(file));
}

Face LoadFace(int index) {
    const QByteArray file = FontFaceFile(index).toLocal8Bit();
    const Blob blob(hb_blob_create_from_file_or_fail(file.constData()));
    // The face keeps its own reference to the file data, so the blob can be released here.
    Face face(blob ? hb_face_create(blob.get(), 0) : nullptr);
    // HarfBuzz returns a face even for data that is not a font; having no glyphs is what gives it
    // away.
    if (!face || hb_face_get_glyph_count(face.get()) == 0) {
        throw rtl::Exception("The font file " + file.toStdString() + " could not be read");
    }
    return face;
}

Face Subset(hb_face_t* face, const UsedBytes& used) {
    const SubsetInput input(hb_subset_input_create_or_fail());
    if (!input) {
        throw rtl::Exception("Out of memory while subsetting a font");
    }
    // The set belongs to the subset input and is released with it, so it has no owner of its own
    // here. Used bytes that stand for no character are left out below.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (int byte = 0; byte < 256; ++byte) {
        if (used[static_cast<std::size_t>(byte)] && WinAnsiChar(byte) != 0) {
            hb_set_add(unicodes, WinAnsiChar(byte));
        }
    }
    // The tags are added to the tables HarfBuzz already drops by default.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : kDroppedTables) {
        hb_set_add(dropped, tag);
    }
    // The layout measures unhinted outlines; the grid-fitting programs are of no use.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    Face subset(hb_subset_or_fail(face, input.get()));
    if (!subset) {
        throw rtl::Exception("The font could not be subset");
    }
    return subset;
}

// A big-endian 16-bit signed value of a table, 0 past its end.
int TableShort(hb_blob_t* table, unsigned offset) {
    unsigned length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(table, &length));
    if (data == nullptr || offset + 2 > length) {
        return 0;
    }
    // The cast restores the sign: the bytes FF 38 give 65336, which becomes -200.
    return static_cast<std::int16_t>((data[offset] << 8) | data[offset + 1]);
}

// Six capitals that name the subset: the same glyphs give the same name, so files made from
// the same data are identical.
std::string SubsetTag(const UsedBytes& used, int index) {
    // The face index goes into the starting value, so two faces that print the same characters
    // start from different hashes. The arithmetic is unsigned and simply wraps on overflow.
    std::uint64_t hash = 1469598103934665603ULL ^ static_cast<std::uint64_t>(index);
    for (int byte = 0; byte < 256; ++byte) {
        hash = (hash ^ (used[static_cast<std::size_t>(byte)] ? 1U : 0U)) * 1099511628211ULL;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        // Takes the hash apart as base-26 digits, lowest first: a remainder of 0 gives A, 25 gives
        // Z.
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

// Builds the map with which a viewer turns the bytes of a text back into Unicode for searching and
// copying. Each block starts with its number of entries, so entries are gathered apart until that
// number is known. With 120 characters there is one block of 100 and one of 20.
std::string ToUnicodeMap(const UsedBytes& used) {
    std::string entries;
    int count = 0;
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    const auto flush = [&] {
        // After exactly 100 characters the last flush finds nothing to write, and no empty block
        // is added.
        if (count > 0) {
            map += std::to_string(count) + " beginbfchar\n" + entries + "endbfchar\n";
        }
        entries.clear();
        count = 0;
    };
    char line[24];
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t c = WinAnsiChar(byte);
        if (!used[static_cast<std::size_t>(byte)] || c == 0) {
            continue;
        }
        // The euro sign, byte 0x80, gives "<80> <20AC>". A char16_t needs at most four hex digits,
        // so the line fits its buffer.
        std::snprintf(line, sizeof line, "<%02X> <%04X>\n", byte, static_cast<unsigned>(c));
        entries += line;
        if (++count == 100) { // a block holds at most 100 entries
            flush();
        }
    }
    flush();
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

} // namespace

QString FontFaceFile(int index) {
    static std::mutex mutex;
    static std::array<QString, kFontFaceCount> files;
    // The lock is held during the search too, so threads asking for the same face do not both look
    // for it. When the search throws, the entry stays empty and the next call tries again.
    const std::lock_guard lock(mutex);
    QString& file = files.at(static_cast<std::size_t>(index));
    if (file.isEmpty()) {
        file = FindFaceFile(index);
    }
    return file;
}

void WriteEmbeddedFont(PdfWriter& writer, int object, int index, const UsedBytes& used) {
    const Face face = LoadFace(index);
    const Font font(hb_font_create(face.get()));
    const int upem = static_cast<int>(hb_face_get_upem(face.get()));
    // With the scale equal to the units per em, HarfBuzz answers in the font's own units. PDF
    // wants thousandths of an em: with 2048 units, an advance of 1139 becomes 556.2.
    hb_font_set_scale(font.get(), upem, upem);
    const auto thousandths = [upem](double units) { return units * 1000.0 / upem; };

    // The starting values lie outside the byte range, so the first used byte replaces both. If no
    // byte was used, last stays -1 and the range becomes the blank alone.
    int first = 256;
    int last = -1;
    for (int byte = 0; byte < 256; ++byte) {
        if (used[static_cast<std::size_t>(byte)]) {
            first = std::min(first, byte);
            last = byte;
        }
    }
    if (last < 0) {
        first = last = ' ';
    }
    std::string widths;
    // The array needs one width for each code from first to last, gaps included. If only A (65)
    // and C (67) are used, three widths are written and the middle one is 0.
    for (int byte = first; byte <= last; ++byte) {
        hb_codepoint_t glyph = 0;
        double width = 0.0;
        if (used[static_cast<std::size_t>(byte)] && WinAnsiChar(byte) != 0 &&
            hb_font_get_nominal_glyph(font.get(), WinAnsiChar(byte), &glyph)) {
            width = thousandths(hb_font_get_glyph_h_advance(font.get(), glyph));
        }
        AppendNumber(widths, width, 1);
        widths += ' ';
    }

    const Face subset = Subset(face.get(), used);
    // This blob owns the bytes written below, so it has to live until WriteStream returns.
    const Blob data(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(data.get(), &length);
    const int fontFile = writer.ReserveObject();
    writer.WriteStream(fontFile, "/Length1 " + std::to_string(length),
                       std::string_view(bytes, length));

    const int toUnicode = writer.ReserveObject();
    writer.WriteStream(toUnicode, {}, ToUnicodeMap(used));

    // PDF marks a subset font by six capitals and a plus sign before the name. The descriptor and
    // the font dictionary both use this name and must agree.
    const std::string name = SubsetTag(used, index) + '+' + FontFaceName(index);
    const Blob head(hb_face_reference_table(face.get(), HB_TAG('h', 'e', 'a', 'd')));
    hb_position_t ascender = 0;
    hb_position_t descender = 0;
    hb_position_t capHeight = 0;
    hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
    hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
    hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight);
    // Flags: fixed pitch 1, serif 2, non-symbolic 32 (the WinAnsi names find the glyphs through
    // the face's Unicode map), italic 64.
    const int family = index / 4;
    const int flags =
        (family == 2 ? 1 : 0) + (family == 1 ? 2 : 0) + 32 + (FontFaceItalic(index) ? 64 : 0);
    std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                             std::to_string(flags) + " /FontBBox [";
    // Positions of xMin, yMin, xMax and yMax in the head table, in the order FontBBox wants them.
    for (const unsigned offset : {36U, 38U, 40U, 42U}) {
        descriptor += ' ';
        AppendNumber(descriptor, thousandths(TableShort(head.get(), offset)), 0);
    }
    descriptor += " ] /ItalicAngle ";
    AppendNumber(descriptor, hb_style_get_value(font.get(), HB_STYLE_TAG_SLANT_ANGLE), 1);
    descriptor += " /Ascent ";
    AppendNumber(descriptor, thousandths(ascender), 0);
    descriptor += " /Descent ";
    AppendNumber(descriptor, thousandths(descender), 0);
    descriptor += " /CapHeight ";
    AppendNumber(descriptor, thousandths(capHeight), 0);
    descriptor += " /StemV " + std::string(FontFaceBold(index) ? "120" : "80") + " /FontFile2 " +
                  std::to_string(fontFile) + " 0 R >>";
    const int descriptorObject = writer.ReserveObject();
    writer.WriteObject(descriptorObject, descriptor);

    // The caller reserved this number earlier, so pages may already refer to it; here it gets its
    // content.
    writer.WriteObject(object, "<< /Type /Font /Subtype /TrueType /BaseFont /" + name +
                                   " /FirstChar " + std::to_string(first) + " /LastChar " +
                                   std::to_string(last) + " /Widths [ " + widths +
                                   "] /FontDescriptor " + std::to_string(descriptorObject) +
                                   " 0 R /Encoding /WinAnsiEncoding /ToUnicode " +
                                   std::to_string(toUnicode) + " 0 R >>");
}

} // namespace report
