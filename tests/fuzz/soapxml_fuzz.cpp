// The XML writer against the response reader, over every binding class the library registers:
// an object filled from the fuzzer's bytes (texts with markup characters, line ends and non-ASCII
// letters, numbers at their limits, decimals, dates with and without offset, enumerations, arrays,
// nested objects, nil) is written; the writer refuses only a text XML cannot carry; what it writes
// always parses with libxml2; the reader reads it back to the same values, and writing the copy
// gives the same bytes. No binding object outlives the test.
//
// Input: the choices of a Builder (the class, then each field's presence and value).

#include "fuzz_bytes.h"
#include "fuzz_check.h"

#include "soap/binding.h"
#include "soaprt/ownedvalue.h"
#include "soaprt/remotable.h"
#include "soaprt/soapreader.h"
#include "soaprt/soapwriter.h"
#include "soaprt/xmltext.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

#include "rtl/exceptions.h"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::Bytes;
using fuzzcheck::Check;
using namespace soaprt;

// Depth at which Builder stops nesting: a value at depth 3 gets no array items and no nested
// object. Without this bound, a class that can hold itself could recurse for as long as the input
// kept asking.
constexpr int kDeepest = 3;

// The classes an input can pick from, as unowned pointers. LLVMFuzzerInitialize fills the list
// before the first input runs; the pick indexes into it, so it must not be empty.
std::vector<const TClassInfo*>& Classes() {
    static std::vector<const TClassInfo*> classes;
    return classes;
}

// Pieces texts are made of: markup characters, the three line ends, multi-byte letters, a
// character XML cannot carry.
constexpr std::array<std::string_view, 20> kPieces = {"a",
                                                      "Z",
                                                      "0",
                                                      " ",
                                                      "&",
                                                      "<",
                                                      ">",
                                                      "\"",
                                                      "'",
                                                      "\t",
                                                      "\n",
                                                      "\r",
                                                      "\r\n",
                                                      "\xc3\xa7",
                                                      "\xe2\x82\xac",
                                                      "\xf0\x9d\x84\x9e",
                                                      "]]>",
                                                      "&amp;",
                                                      "  x  ",
                                                      "\x01"};

// Turns the input into one object: each choice is drawn from the shared reader in turn, so the
// order of draws is the input format. Reordering draws, or adding one, changes what a kept corpus
// file means. badText is never cleared, so a builder serves for one object; RoundTrip reads it to
// know whether the writer had to refuse.
class Builder {
public:
    explicit Builder(Bytes& in) : in_(in) {}

    bool badText = false; // a text was made that XML cannot carry

    // Visits the fields in AllProps order and spends one flag on each. A field whose flag is off
    // is not set at all and stays as create() left it, which differs from a field set to nil.
    std::unique_ptr<TRemotable> Object(const TClassInfo& cls, int depth) {
        auto object = cls.create();
        for (const TPropInfo* prop : AllProps(cls)) {
            if (!in_.Flag()) {
                continue;
            }
            // The draw happens only for a nillable field; for others the short circuit consumes no
            // input. One outcome in eight gives nil.
            const bool nil = (prop->flags & pfNillable) != 0 && in_.Below(8) == 0;
            prop->set(*object, nil ? TOwnedValue{} : Value(prop->type, depth));
        }
        return object;
    }

private:
    // Joins up to 11 pieces. Every text made here ends up in the object, as RoundTrip expects a
    // refusal as soon as one of them is bad.
    std::string Text() {
        std::string text;
        for (std::size_t n = in_.Below(12); n > 0; --n) {
            const std::uint8_t b = in_.Byte();
            // The 240 byte values below 0xF0 divide evenly over the 20 pieces, 12 values each; the
            // other 16 take the next input byte as it is. Changing the number of pieces changes
            // what kept inputs spell.
            if (b >= 0xF0) {
                text += static_cast<char>(in_.Byte()); // a raw byte, maybe not UTF-8 at all
            } else {
                text += kPieces[b % kPieces.size()];
            }
        }
        // Judged on the whole text, not piece by piece, because raw bytes may form a valid
        // multi-byte letter only together.
        badText = badText || XmlTextProblem(text).has_value();
        return text;
    }

    // Gives 0 to `most` digits, so the result may be empty or start with zeros; Decimal deals with
    // the empty case.
    std::string Digits(std::size_t most) {
        std::string digits;
        for (std::size_t n = in_.Below(most + 1); n > 0; --n) {
            digits += static_cast<char>('0' + in_.Byte() % 10);
        }
        return digits;
    }

    TOwnedValue Decimal() {
        std::string text = in_.Flag() ? "-" : "";
        std::string integer = Digits(20);
        std::string fraction = in_.Flag() ? Digits(12) : "";
        // Only when both parts are empty does a "0" stand in. An empty integer part with fraction
        // "25" is left as ".25", or "-.25" with the sign, and long runs such as "007" keep their
        // zeros, so Create sees unnormalised spellings too.
        text += integer.empty() && fraction.empty() ? "0" : integer;
        if (!fraction.empty()) {
            text += "." + fraction;
        }
        return TOwnedValue{TXSDecimal::Create(text)};
    }

    TOwnedValue DateTime() {
        TXSDateTimeParts p;
        p.year = 1 + static_cast<int>(in_.Below(9999));
        p.month = 1 + static_cast<int>(in_.Below(12));
        // Stops at 28 so that the day exists in every month, whatever month and year were drawn.
        p.day = 1 + static_cast<int>(in_.Below(28));
        p.hour = static_cast<int>(in_.Below(24));
        p.minute = static_cast<int>(in_.Below(60));
        p.second = static_cast<int>(in_.Below(60));
        p.millisecond = static_cast<int>(in_.Below(1000));
        if (in_.Flag()) {
            // Below(1681) gives 0 to 1680, and taking off 840 makes it -840 to 840 minutes, that
            // is -14:00 to +14:00 with both ends included. Without the flag the field keeps its
            // default.
            p.offsetMinutes = static_cast<int>(in_.Below(2 * 14 * 60 + 1)) - 14 * 60;
        }
        return TOwnedValue{std::make_unique<TXSDateTime>(p)};
    }

    // Makes a value of the kind the field's type asks for. Where nothing is put in, as for an
    // object at the depth limit or an enumeration without values, the result is the same empty
    // TOwnedValue that Object uses for nil.
    TOwnedValue Value(const TTypeRef& type, int depth) {
        TOwnedValue v;
        switch (type.kind) {
        case TKind::String:
            v.value.emplace<std::string>(Text());
            break;
        case TKind::Int:
            v.value.emplace<std::int32_t>(static_cast<std::int32_t>(in_.Unsigned(4)));
            break;
        case TKind::Long:
            v.value.emplace<std::int64_t>(static_cast<std::int64_t>(in_.Unsigned(8)));
            break;
        case TKind::Double: {
            // Any bit pattern is allowed, so NaN, the infinities, negative zero and subnormal
            // numbers all come up.
            const std::uint64_t bits = in_.Unsigned(8);
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            v.value.emplace<double>(d);
            break;
        }
        case TKind::Boolean:
            v.value.emplace<bool>(in_.Flag());
            break;
        case TKind::Decimal:
            return Decimal();
        case TKind::DateTime:
            return DateTime();
        case TKind::AnyType:
            if (in_.Flag()) {
                v.value.emplace<TAnyValue>(Text());
            }
            break;
        case TKind::Enumeration: {
            const TEnumInfo& info = type.enm();
            if (!info.values.empty()) {
                v.value.emplace<TEnumValue>(
                    TEnumValue{&info, static_cast<int>(in_.Below(info.values.size()))});
            }
            break;
        }
        case TKind::Array: {
            TOwnedItems items;
            // Items are made one level deeper, and an object inside an item one deeper again, so
            // an array of objects uses up two levels. At the limit the array is present but empty,
            // and no count is drawn.
            for (std::size_t n = depth < kDeepest ? in_.Below(4) : 0; n > 0; --n) {
                items.push_back(Value(type.arr().item, depth + 1));
            }
            v.value.emplace<TOwnedItems>(std::move(items));
            break;
        }
        case TKind::Complex:
            if (depth < kDeepest && in_.Flag()) {
                v.value.emplace<std::unique_ptr<TRemotable>>(Object(type.cls(), depth + 1));
            }
            break;
        case TKind::Bytes: {
            TBytes bytes;
            for (std::size_t n = in_.Below(16); n > 0; --n) {
                bytes.push_back(in_.Byte());
            }
            v.value.emplace<TBytes>(std::move(bytes));
            break;
        }
        }
        return v;
    }

    // Borrowed from the caller, which has already drawn the class from it; it must outlive the
    // builder.
    Bytes& in_;
};

// Where two values differ ("" when they are the same). A class writing every field gives a
// decimal or date-time it was never given the peer's default; that is what reads back.
std::string Differs(const TTypeRef& type, const TValue& a, const TValue& b, bool always,
                    const std::string& path);

// Compares two objects field by field and returns the first difference, with a path such as
// "Class.items[2].name". It and Differs call each other to go down through nested objects and
// arrays.
std::string DiffersObject(const TRemotable& a, const TRemotable& b, const std::string& path) {
    const TClassInfo& cls = a.ClassInfo();
    // Class descriptions are compared by address; the fields below are read from both objects
    // through the one list, so the classes must match first.
    if (&b.ClassInfo() != &cls) {
        return path + ": read back as another class";
    }
    for (const TPropInfo* prop : AllProps(cls)) {
        const std::string at = path + "." + prop->name;
        // A field without a `stored` function counts as present. Presence is compared before the
        // value, so a field that was left out and one that came back set are told apart.
        const bool storedA = prop->stored == nullptr || prop->stored(a);
        const bool storedB = prop->stored == nullptr || prop->stored(b);
        if (storedA != storedB) {
            return at + ": present " + (storedA ? "before" : "after") + " only";
        }
        if (storedA) {
            if (auto d = Differs(prop->type, prop->get(a), prop->get(b), cls.alwaysWritten, at);
                !d.empty()) {
                return d;
            }
        }
    }
    return {};
}

std::string Differs(const TTypeRef& type, const TValue& a, const TValue& b, bool always,
                    const std::string& path) {
    // Every std::get on `b` below relies on this: with equal indexes it cannot throw.
    if (a.index() != b.index()) {
        return path + ": another kind of value";
    }
    if (const auto* s = std::get_if<const std::string*>(&a)) {
        const auto* t = std::get<const std::string*>(b);
        return **s == *t ? "" : path + ": [" + **s + "] read back as [" + *t + "]";
    }
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        // NaN is unequal to itself, so two NaNs are accepted explicitly, whatever their payload.
        // 0.0 == -0.0 holds, so the sign bit is compared as well to catch a lost minus.
        const bool same =
            (std::isnan(*x) && std::isnan(y)) || (*x == y && std::signbit(*x) == std::signbit(y));
        return same ? "" : path + ": a double changed";
    }
    if (const auto* d = std::get_if<const TXSDecimal*>(&a)) {
        const auto* e = std::get<const TXSDecimal*>(b);
        if (*d == nullptr) {
            // An absent decimal may come back as "0", but only in a class that writes every field;
            // elsewhere it must stay absent.
            return e == nullptr || (always && e->DecimalString() == "0")
                       ? ""
                       : path + ": a decimal appeared";
        }
        return e != nullptr && e->DecimalString() == (*d)->DecimalString()
                   ? ""
                   : path + ": decimal " + (*d)->DecimalString() + " changed";
    }
    if (const auto* t = std::get_if<const TXSDateTime*>(&a)) {
        const auto* u = std::get<const TXSDateTime*>(b);
        if (*t == nullptr) {
            return u == nullptr || (always && u->NativeToXS() == "0001-01-01T00:00:00")
                       ? ""
                       : path + ": a date and time appeared";
        }
        return u != nullptr && u->Parts() == (*t)->Parts()
                   ? ""
                   : path + ": date and time " + (*t)->NativeToXS() + " changed";
    }
    if (const auto* x = std::get_if<const TAnyValue*>(&a)) {
        const auto* y = std::get<const TAnyValue*>(b);
        // A null pointer and an empty variant both count as no value.
        const bool emptyX = *x == nullptr || std::holds_alternative<std::monostate>(**x);
        const bool emptyY = y == nullptr || std::holds_alternative<std::monostate>(*y);
        return (emptyX && emptyY) || (!emptyX && !emptyY && **x == *y) ? ""
                                                                       : path + ": anyType changed";
    }
    if (const auto* e = std::get_if<TEnumValue>(&a)) {
        return e->ordinal == std::get<TEnumValue>(b).ordinal ? "" : path + ": enumeration changed";
    }
    if (const auto* x = std::get_if<TArrayValue>(&a)) {
        const auto& y = std::get<TArrayValue>(b);
        const TArrayInfo& arr = type.arr();
        // A missing array counts as zero items, so it equals an empty one, and `count` is not
        // called on null storage.
        const std::size_t n = x->storage == nullptr ? 0 : arr.count(x->storage);
        const std::size_t m = y.storage == nullptr ? 0 : arr.count(y.storage);
        if (n != m) {
            return path + ": " + std::to_string(n) + " items read back as " + std::to_string(m);
        }
        for (std::size_t i = 0; i < n; ++i) {
            // `always` is false for items: the allowance for defaults belongs to the fields of a
            // class, so an absent decimal in an array must come back absent.
            if (auto d = Differs(arr.item, arr.at(x->storage, i), arr.at(y.storage, i), false,
                                 path + "[" + std::to_string(i) + "]");
                !d.empty()) {
                return d;
            }
        }
        return {};
    }
    if (const auto* o = std::get_if<const TRemotable*>(&a)) {
        const auto* p = std::get<const TRemotable*>(b);
        if (*o == nullptr || p == nullptr) {
            return (*o == nullptr) == (p == nullptr) ? "" : path + ": an object appeared or went";
        }
        return DiffersObject(**o, *p, path);
    }
    if (const auto* x = std::get_if<const TBytes*>(&a)) {
        return **x == *std::get<const TBytes*>(b) ? "" : path + ": bytes changed";
    }
    if (const auto* i = std::get_if<std::int32_t>(&a)) {
        return *i == std::get<std::int32_t>(b) ? "" : path + ": an int changed";
    }
    if (const auto* l = std::get_if<std::int64_t>(&a)) {
        return *l == std::get<std::int64_t>(b) ? "" : path + ": a long changed";
    }
    // Boolean is what remains; a kind of value added to TValue without a branch above would make
    // std::get throw here.
    return std::get<bool>(a) == std::get<bool>(b) ? "" : path + ": a boolean changed";
}

// Writes the object, parses the text with libxml2, reads it back, then compares both the bytes and
// the values. Both objects are owned by locals, so they are gone on return, before the caller
// counts live objects.
void RoundTrip(const TClassInfo& cls, Builder& builder) {
    const auto object = builder.Object(cls, 0);
    std::string xml;
    try {
        xml = WriteElement(*object, "Fuzz");
    } catch (const ERemotableError& e) {
        Check(builder.badText, "the writer refuses only a text XML cannot carry", e.what());
        return;
    }
    Check(!builder.badText, "a text XML cannot carry is refused", xml);
    // An independent parser is asked first, since a reader that shared the writer's mistake would
    // accept malformed text. The options forbid network access and keep parser messages off
    // stderr.
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    Check(doc != nullptr, "what the writer writes parses as XML", xml);
    std::unique_ptr<TRemotable> read;
    try {
        read = ReadElement(cls, xml);
    } catch (const std::exception& e) {
        fuzzcheck::Fail("what the writer writes reads back", std::string(e.what()) + "\n" + xml);
    }
    Check(read != nullptr, "an object written reads back as an object", xml);
    const std::string again = WriteElement(*read, "Fuzz");
    Check(again == xml, "the copy read back writes the same bytes", xml + "\n" + again);
    // Equal bytes are not enough: a field the writer dropped would be missing from both texts
    // alike, and only comparing with the original object shows it.
    const std::string differs = DiffersObject(*object, *read, cls.name);
    Check(differs.empty(), "the copy read back holds the same values", differs + "\n" + xml);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    soap::RegisterBindings();
    for (const soap::TBindingUnit* unit : soap::BindingUnits()) {
        // One class may be reached both as a type and as the element of another, so the list can
        // hold repeats until the erase below.
        for (const auto& type : unit->types) {
            if (type.type.kind == TKind::Complex) {
                Classes().push_back(&type.type.cls());
            }
            if (type.element != nullptr) {
                Classes().push_back(&type.element());
            }
        }
    }
    auto& classes = Classes();
    // Sorting by name keeps an input's class independent of registration order. The address breaks
    // ties so that equal pointers end up side by side: with two classes sharing a name, an order
    // like A, B, A would leave a repeat that std::unique misses. std::less orders unrelated
    // pointers, which a bare < does not promise.
    std::sort(classes.begin(), classes.end(), [](const TClassInfo* a, const TClassInfo* b) {
        const int order = std::strcmp(a->name, b->name);
        return order != 0 ? order < 0 : std::less<>()(a, b);
    });
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    Check(!classes.empty(), "the bindings register classes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const TClassInfo& cls = *Classes()[in.Below(Classes().size())];
    // Compared with the count at the start, not with zero, so objects that live outside this input
    // do not matter.
    const long live = TRemotable::LiveCount();
    {
        Builder builder(in);
        RoundTrip(cls, builder);
    }
    Check(TRemotable::LiveCount() == live, "no binding object outlives its owner", cls.name);
    return 0;
}
