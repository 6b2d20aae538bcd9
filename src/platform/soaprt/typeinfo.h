#pragma once
// Static descriptions of the binding classes, enumerations, arrays and service interfaces: what
// the SOAP runtime needs to know about them to register and write them. The binding generator
// writes these tables as constant data; nothing here is built at run time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace soaprt {

class TRemotable;
class TXSDecimal;
class TXSDateTime;
struct TOwnedValue;
struct TClassInfo;
struct TEnumInfo;
struct TArrayInfo;

// Flag word bits of a property or parameter.
inline constexpr int pfOptional = 1;
inline constexpr int pfNillable = 4;

// Flag word of RegisterMethodInfo for the document-style operations (optional and nillable).
inline constexpr int mfOptionalNillable = pfOptional | pfNillable;

enum class TKind {
    String,
    Int,
    Long,
    Double,
    Boolean,
    Decimal,
    DateTime,
    AnyType,
    Enumeration,
    Array,
    Complex,
    Bytes, // StreamBody: the raw bytes of a message body
};

// A field, parameter, array item or result type. `cls`, `enm` and `arr` are set for the complex,
// enumeration and array kinds; they are functions so that tables in different files can point at
// each other without an initialisation order.
struct TTypeRef {
    TKind kind = TKind::String;
    const TClassInfo& (*cls)() = nullptr;
    const TEnumInfo& (*enm)() = nullptr;
    const TArrayInfo& (*arr)() = nullptr;
};

// The value of an anyType field: nothing, or one simple value.
using TAnyValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

struct TEnumValue {
    const TEnumInfo* info = nullptr;
    int ordinal = 0;
};

struct TArrayValue {
    const TArrayInfo* info = nullptr;
    const void* storage = nullptr; // the std::vector that holds the items
};

using TBytes = std::vector<std::uint8_t>;

// A read-only view of one value held by a binding object. A null pointer of an object kind
// (decimal, dateTime, complex) is "no object".
using TValue = std::variant<const std::string*, std::int32_t, std::int64_t, double, bool,
                            const TXSDecimal*, const TXSDateTime*, const TAnyValue*, TEnumValue,
                            TArrayValue, const TRemotable*, const TBytes*>;

struct TPropInfo {
    const char* name = ""; // the element name on the wire (UTF-8)
    TTypeRef type;
    int flags = 0;
    bool (*stored)(const TRemotable&) = nullptr; // the stored predicate
    TValue (*get)(const TRemotable&) = nullptr;
    // Stores a value read from the wire through the field's setter (which marks it present).
    void (*set)(TRemotable&, TOwnedValue&&) = nullptr;
};

struct TClassInfo {
    const char* name = "";      // the class name in code (type class: local name and 2)
    const char* localName = ""; // the schema type's local name
    const char* ns = "";        // the schema type's namespace URI
    const TClassInfo& (*parent)() = nullptr;
    std::span<const TPropInfo> props;
    bool element = false;       // an element class: derives from its type class, adds nothing
    bool alwaysWritten = false; // every field is written (no presence flags)
    std::unique_ptr<TRemotable> (*create)() = nullptr; // a new, empty object of the class
};

struct TEnumInfo {
    const char* name = "";
    const char* ns = "";
    std::span<const char* const> values; // wire names in order, UTF-8
};

struct TArrayInfo {
    const char* name = "";
    const char* ns = "";
    TTypeRef item;
    const char* itemName = ""; // the item element's name: the item type's local name
    std::size_t (*count)(const void* storage) = nullptr;
    TValue (*at)(const void* storage, std::size_t index) = nullptr;
};

// Service interfaces, as the runtime knows them before any registration.
struct TParamDesc {
    const char* name = "";
    TTypeRef type;
    bool nullable = false; // marked '?': a value kind that may be nil
};

struct TMethodDesc {
    const char* name = "";
    std::span<const TParamDesc> params;
    TTypeRef result;
};

struct TInterfaceInfo {
    const char* name = "";
    std::span<const TMethodDesc> methods;
};

// All properties of a class, those of its ancestors first.
std::vector<const TPropInfo*> AllProps(const TClassInfo& cls);

// The wire name of an enumeration value; throws ERemotableError when out of range.
std::string EnumWireName(const TEnumValue& value);

} // namespace soaprt
