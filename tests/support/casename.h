#pragma once
// Readable names for the cases of a parameterised test: without them gtest names a case by its
// index and prints its parameter as raw bytes ("StrToFloatTable.Reads/3", "24-byte object <C0-3F
// ...>"), and a failure says nothing about which case broke. With them it reads
// "StrToFloatTable.Reads/c1_minus_12_5".

#include <cctype>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace qordatest {

namespace casename {

inline std::string Text(std::string_view text) {
    return std::string(text);
}
inline std::string Text(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}
inline std::string Text(bool value) {
    return value ? "yes" : "no";
}
template <class T>
requires std::is_arithmetic_v<T> std::string Text(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
template <class T> std::string Text(const std::optional<T>& value) {
    return value ? Text(*value) : std::string("none");
}

// Letters and digits as they are; a sign spelled out; any other run of characters one '_'.
inline std::string Identifier(std::string_view text) {
    std::string out;
    const auto separate = [&out] {
        if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    };
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += c;
        } else if (c == '-' || c == '+') {
            separate();
            out += c == '-' ? "minus" : "plus";
            separate();
        } else {
            separate();
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out.empty() ? std::string("empty") : out;
}

} // namespace casename

// The name of case `index` from the values that tell it apart ("c4_0_00_minus_1_5"). The index in
// front keeps two cases whose values read alike apart.
template <class... Parts> std::string CaseName(std::size_t index, const Parts&... parts) {
    std::string name = "c" + std::to_string(index);
    ((name += '_', name += casename::Identifier(casename::Text(parts))), ...);
    return name;
}

} // namespace qordatest
