#pragma once
// The binding catalogue as the generator holds it: namespaces, contract types, arrays,
// enumerations and binding units, read from the line-based catalogue files and resolved.

#include <map>
#include <string>
#include <vector>

namespace soapgen {

enum class Base {
    String,
    Int,
    Long,
    Double,
    Boolean,
    Decimal,
    DateTime,
    AnyType,
    Byte,
    Enumeration,
    Array,
    Complex,
    Bytes
};

struct Kind {
    Base base = Base::String;
    bool nullable = false; // marked '?'
    int def = -1;          // the catalogue entry of an enumeration, array or complex type
};

struct Field {
    std::string name;
    std::string text; // the kind as written in the catalogue
    Kind kind;
};

enum class Category { Type, Booking, Declared, Array, Enumeration };

struct Namespace {
    std::string shortForm, uri, ident;
};

struct Def {
    Category category = Category::Type;
    std::string name;
    int ns = -1;
    std::vector<std::string> units;
    std::vector<Field> fields;       // complex types
    Field item;                      // arrays
    std::vector<std::string> values; // enumerations
    std::string where;               // file and line, for messages

    bool IsComplex() const {
        return category == Category::Type || category == Category::Booking ||
               category == Category::Declared;
    }
};

struct Param {
    std::string name, text;
    Kind kind;
};

struct Operation {
    std::string name;
    std::vector<Param> params;
    Param result;
};

struct Unit {
    std::string name, interfaceName, style, ns, encoding, action, where;
    std::map<std::string, std::string> expect;
    // "Short:Name" -> binding names (type class or array/enumeration, element class)
    std::map<std::string, std::pair<std::string, std::string>> names;
    std::vector<Operation> operations;
    bool IsDocument() const { return style == "document"; }
};

struct Catalogue {
    std::vector<Namespace> namespaces;
    std::vector<Def> defs;
    std::vector<Unit> units; // in registration order

    std::string Qualified(const Def& def) const {
        return namespaces[static_cast<std::size_t>(def.ns)].shortForm + ":" + def.name;
    }
    const Namespace& NsOf(const Def& def) const {
        return namespaces[static_cast<std::size_t>(def.ns)];
    }
};

// Reads the manifest in `dir` and every file it lists; throws std::runtime_error with the file
// and line of the first fault (unknown type, ambiguous bare name, malformed row, ...).
Catalogue Load(const std::string& dir, std::vector<std::string>& files);

// Flag word of a field by the fixed rule (booking family: `booking` true).
int FieldFlags(const Kind& kind, bool booking);

// The entries a unit's operations reach, directly or through fields and items, in catalogue
// order.
std::vector<int> Reached(const Catalogue& cat, const Unit& unit);

// Binding names of an entry in a unit: type class (or array/enumeration name) and element class.
std::pair<std::string, std::string> BindingNames(const Catalogue& cat, const Unit* unit,
                                                 const Def& def);

// C++ identifier for a wire name: ASCII letters for accented ones, keywords escaped.
std::string Identifier(const std::string& name);

} // namespace soapgen
