/*
 * Turns a value into text by recursion: DumpText starts a Dumper at depth 0, Value picks the Write
 * overload for the type held, and Write passes its text to Line, which appends to one shared
 * stream. Arrays and objects write a heading line, then go back to Value one level deeper for
 * their contents. An owned string or object is first viewed as a TValue and then takes the same
 * path.
 */
#include "soaprt/textdump.h"

#include "soaprt/remotable.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

#include <QByteArray>

#include <charconv>
#include <sstream>

namespace soaprt {

namespace {

std::string Number(double value) {
    char text[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double
    // (0.1 stays "0.1"). It writes no terminating NUL, so the end comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

class Dumper {
public:
    void Line(int depth, const std::string& name, const std::string& text) {
        // An empty text drops the space after the colon too, so the heading of an object is just
        // "name:".
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << name << ":"
             << (text.empty() ? "" : " " + text) << "\n";
    }

    void Value(int depth, const std::string& name, const TValue& value) {
        // Overload resolution chooses the Write. A new pointer alternative in TValue needs its own
        // overload: a pointer converts to bool, so it could compile and print "true".
        std::visit([&](const auto& v) { Write(depth, name, v); }, value);
    }

    std::string Text() const { return out_.str(); }

private:
    void Write(int d, const std::string& n, const std::string* v) { Line(d, n, "\"" + *v + "\""); }
    void Write(int d, const std::string& n, std::int32_t v) { Line(d, n, std::to_string(v)); }
    void Write(int d, const std::string& n, std::int64_t v) { Line(d, n, std::to_string(v)); }
    void Write(int d, const std::string& n, double v) { Line(d, n, Number(v)); }
    void Write(int d, const std::string& n, bool v) { Line(d, n, v ? "true" : "false"); }
    void Write(int d, const std::string& n, const TXSDecimal* v) {
        Line(d, n, v == nullptr ? "nil" : v->NativeToXS());
    }
    void Write(int d, const std::string& n, const TXSDateTime* v) {
        Line(d, n, v == nullptr ? "nil" : v->NativeToXS());
    }
    void Write(int d, const std::string& n, const TAnyValue* v) {
        // The empty alternative is handled here because the visitor below has no branch for it and
        // would print no line.
        if (v == nullptr || std::holds_alternative<std::monostate>(*v)) {
            Line(d, n, "nil");
            return;
        }
        std::visit(
            [&](const auto& any) {
                using T = std::decay_t<decltype(any)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    // The quotes tell the text "5" from the number 5.
                    Line(d, n, "\"" + any + "\"");
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    Line(d, n, std::to_string(any));
                } else if constexpr (std::is_same_v<T, double>) {
                    Line(d, n, Number(any));
                } else if constexpr (std::is_same_v<T, bool>) {
                    Line(d, n, any ? "true" : "false");
                }
            },
            *v);
    }
    void Write(int d, const std::string& n, const TEnumValue& v) { Line(d, n, EnumWireName(v)); }
    void Write(int d, const std::string& n, const TBytes* v) {
        const QByteArray bytes(reinterpret_cast<const char*>(v->data()),
                               static_cast<qsizetype>(v->size()));
        Line(d, n, "base64 " + bytes.toBase64().toStdString());
    }
    void Write(int d, const std::string& n, const TArrayValue& v) {
        // Null storage counts as an empty array, so count and at are not called on it.
        const std::size_t count = v.storage == nullptr ? 0 : v.info->count(v.storage);
        Line(d, n, "(" + std::to_string(count) + (count == 1 ? " item)" : " items)"));
        for (std::size_t i = 0; i < count; ++i) {
            Value(d + 1, "[" + std::to_string(i) + "]", v.info->at(v.storage, i));
        }
    }
    void Write(int d, const std::string& n, const TRemotable* v) {
        if (v == nullptr) {
            Line(d, n, "nil");
            return;
        }
        Line(d, n, "");
        // Inherited fields come first. A field that is not stored gets no line, while a stored
        // field holding a null object prints "nil".
        for (const TPropInfo* prop : AllProps(v->ClassInfo())) {
            if (prop->stored(*v)) {
                Value(d + 1, prop->name, prop->get(*v));
            }
        }
    }

    std::ostringstream out_;
};

} // namespace

std::string DumpText(const std::string& name, const TValue& value) {
    Dumper dumper;
    dumper.Value(0, name, value);
    return dumper.Text();
}

std::string DumpText(const std::string& name, const TOwnedValue& value) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return name + ": nil\n";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return DumpText(name, TValue(&v));
            } else if constexpr (std::is_same_v<T, std::unique_ptr<TRemotable>>) {
                // The view only borrows the object, which the unique_ptr still owns. An empty
                // pointer becomes a null view and prints "nil".
                return DumpText(name, TValue(static_cast<const TRemotable*>(v.get())));
            } else {
                return name + ": (a value of another kind)\n";
            }
        },
        value.value);
}

} // namespace soaprt
