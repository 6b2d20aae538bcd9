#pragma once
// TOwnedValue: one value read from the wire, owned until a field's setter takes it. It is what
// the response reader hands to the generated setters; Take turns it into the field's own storage
// type (text, number, enumeration, owned object, array).

#include "soaprt/remotable.h"
#include "soaprt/typeinfo.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace soaprt {

struct TOwnedValue;
using TOwnedItems = std::vector<TOwnedValue>;

struct TOwnedValue {
    // monostate: nil (no object, no value).
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, bool,
                 std::unique_ptr<TXSDecimal>, std::unique_ptr<TXSDateTime>, TAnyValue, TEnumValue,
                 std::unique_ptr<TRemotable>, TBytes, TOwnedItems>
        value;

    bool IsNil() const { return std::holds_alternative<std::monostate>(value); }
};

namespace detail {
[[noreturn]] void WrongOwnedKind(const char* wanted);

template <class T> T TakeAlternative(TOwnedValue&& v, const char* wanted) {
    if (v.IsNil()) {
        return T{};
    }
    if (auto* held = std::get_if<T>(&v.value)) {
        return std::move(*held);
    }
    WrongOwnedKind(wanted);
}
} // namespace detail

// Overloads by the storage type of a field, chosen with std::type_identity. Nil gives the zero
// value of the type (empty text, 0, no object, empty array).
inline std::string Take(std::type_identity<std::string>, TOwnedValue&& v) {
    return detail::TakeAlternative<std::string>(std::move(v), "text");
}
inline std::int32_t Take(std::type_identity<std::int32_t>, TOwnedValue&& v) {
    return detail::TakeAlternative<std::int32_t>(std::move(v), "int");
}
inline std::int64_t Take(std::type_identity<std::int64_t>, TOwnedValue&& v) {
    return detail::TakeAlternative<std::int64_t>(std::move(v), "long");
}
inline double Take(std::type_identity<double>, TOwnedValue&& v) {
    return detail::TakeAlternative<double>(std::move(v), "double");
}
inline bool Take(std::type_identity<bool>, TOwnedValue&& v) {
    return detail::TakeAlternative<bool>(std::move(v), "boolean");
}
inline TAnyValue Take(std::type_identity<TAnyValue>, TOwnedValue&& v) {
    return detail::TakeAlternative<TAnyValue>(std::move(v), "anyType");
}
inline TBytes Take(std::type_identity<TBytes>, TOwnedValue&& v) {
    return detail::TakeAlternative<TBytes>(std::move(v), "bytes");
}
inline std::unique_ptr<TXSDecimal> Take(std::type_identity<std::unique_ptr<TXSDecimal>>,
                                        TOwnedValue&& v) {
    return detail::TakeAlternative<std::unique_ptr<TXSDecimal>>(std::move(v), "decimal");
}
inline std::unique_ptr<TXSDateTime> Take(std::type_identity<std::unique_ptr<TXSDateTime>>,
                                         TOwnedValue&& v) {
    return detail::TakeAlternative<std::unique_ptr<TXSDateTime>>(std::move(v), "dateTime");
}

template <class E>
requires std::is_enum_v<E> E Take(std::type_identity<E>, TOwnedValue&& v) {
    return static_cast<E>(detail::TakeAlternative<TEnumValue>(std::move(v), "enumeration").ordinal);
}

template <class C>
requires std::is_base_of_v<TRemotable, C> std::unique_ptr<C>
Take(std::type_identity<std::unique_ptr<C>>, TOwnedValue&& v) {
    std::unique_ptr<TRemotable> object =
        detail::TakeAlternative<std::unique_ptr<TRemotable>>(std::move(v), "object");
    if (object != nullptr && dynamic_cast<C*>(object.get()) == nullptr) {
        detail::WrongOwnedKind("object of another class");
    }
    return std::unique_ptr<C>(static_cast<C*>(object.release()));
}

template <class T> std::vector<T> Take(std::type_identity<std::vector<T>>, TOwnedValue&& v) {
    TOwnedItems items = detail::TakeAlternative<TOwnedItems>(std::move(v), "array");
    std::vector<T> taken;
    taken.reserve(items.size());
    for (TOwnedValue& item : items) {
        taken.push_back(Take(std::type_identity<T>{}, std::move(item)));
    }
    return taken;
}

} // namespace soaprt
