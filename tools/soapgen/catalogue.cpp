/*
 * Reads a folder of line-based text files into one catalogue of SOAP types and service units, and
 * answers the questions a generator has about it. Loading has two phases. First, the files named
 * in the manifest are read in order, and types are kept as plain text; then, with every definition
 * known, those texts are resolved to indexes into the definition list, so a type may be used
 * before it is defined. The functions after Load depend on these resolved kinds. Errors in the
 * input end the load with an exception that names the place.
 */
#include "catalogue.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace soapgen {

namespace {

// Line feeds need no handling because getline has removed them; the carriage return is in the set
// so that files with CRLF endings read the same. A blank text gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) {
        parts.push_back(Trim(part));
    }
    // getline reports no empty part after a final separator, so it is added here: "a|b|" gives
    // three parts, the last one empty. This lets a cell be present but empty and still count. An
    // empty text gives no parts at all.
    if (!s.empty() && s.back() == sep) {
        parts.emplace_back();
    }
    return parts;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// Being noreturn, it can end a function that returns a value, as FindNs does.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// "Name: kind (annotation)" -> name, kind text.
std::pair<std::string, std::string> NameAndKind(const std::string& text, const std::string& where) {
    // Splits at the first colon only, so a qualified kind keeps its own: "Motorista:
    // Embarcador.Carga:Motorista" gives the name Motorista and the kind
    // Embarcador.Carga:Motorista. "Codigo: int? (required)" gives Codigo and int?.
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        Fail(where, "expected 'name: kind' in '" + text + "'");
    }
    std::string kind = Trim(text.substr(colon + 1));
    if (const auto paren = kind.find('('); paren != std::string::npos) {
        kind = Trim(kind.substr(0, paren)); // "(required)" and the like: the rule gives flags
    }
    return {Trim(text.substr(0, colon)), kind};
}

// Holds the catalogue while it grows. Definitions and namespaces refer to each other by index, so
// entries are only appended, never removed or reordered. currentNs is the index chosen by the last
// 'in' line, or -1 when the current file has none yet.
struct Loader {
    Catalogue cat;
    int currentNs = -1;

    // Searches only the namespaces read so far, so a 'namespace' line must come before the first
    // 'in' that uses it, in the same file or in one listed earlier in the manifest.
    int FindNs(const std::string& shortForm, const std::string& where) const {
        for (std::size_t i = 0; i < cat.namespaces.size(); ++i) {
            if (cat.namespaces[i].shortForm == shortForm) {
                return static_cast<int>(i);
            }
        }
        Fail(where, "unknown namespace '" + shortForm + "'");
    }

    // Handles one line of a contract file. 'namespace' and 'in' change the state of the loader and
    // return early; the other known keywords each append one definition, with its types still as
    // text.
    void Contract(const std::string& line, const std::string& where) {
        const auto space = line.find(' ');
        const std::string keyword = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (keyword == "namespace") {
            const auto w = Words(rest);
            if (w.size() != 2) {
                Fail(where, "expected 'namespace <short form> <uri>'");
            }
            std::string ident = w[0];
            // Dots cannot appear in a C++ identifier: Embarcador.Carga becomes Embarcador_Carga.
            std::replace(ident.begin(), ident.end(), '.', '_');
            cat.namespaces.push_back({w[0], w[1], ident});
            return;
        }
        if (keyword == "in") {
            currentNs = FindNs(rest, where);
            return;
        }
        // Tested before the keyword itself, so a misspelt keyword ahead of the first 'in' is
        // reported with this message.
        if (currentNs < 0) {
            Fail(where, "'" + keyword + "' before any 'in <namespace>'");
        }
        const auto cells = Split(rest, '|');
        Def def;
        def.ns = currentNs;
        def.where = where;
        def.name = cells[0];
        if (cells.size() > 1) {
            def.units = Words(cells[1]);
        }
        const std::string body = cells.size() > 2 ? cells[2] : "";
        // 'declare' is the one form that may leave out cells, so it is tested ahead of the count.
        // The branches after the count check can rely on exactly three cells.
        if (keyword == "declare") {
            def.category = Category::Declared;
        } else if (cells.size() != 3) {
            Fail(where, "expected '<name> | <units> | <content>'");
        } else if (keyword == "type" || keyword == "booking") {
            def.category = keyword == "type" ? Category::Type : Category::Booking;
            for (const std::string& f : Split(body, ';')) {
                // Skipping empty parts allows a semicolon after the last field.
                if (!f.empty()) {
                    auto [name, kind] = NameAndKind(f, where);
                    def.fields.push_back({name, kind, {}});
                }
            }
        } else if (keyword == "envelope") {
            // An envelope has a fixed set of fields, and its content cell only names the kind of
            // Objeto. A page below works the same way, with the content naming the kind of Itens.
            def.fields = {{"CodigoMensagem", "int", {}},
                          {"DataRetorno", "string", {}},
                          {"Mensagem", "string", {}},
                          {"Objeto", body, {}},
                          {"Status", "boolean", {}}};
        } else if (keyword == "page") {
            def.fields = {{"Itens", body, {}}, {"NumeroTotalDeRegistro", "int", {}}};
        } else if (keyword == "array") {
            def.category = Category::Array;
            // The item has no name, only a kind; ResolveAll fills that in before it looks at any
            // fields.
            def.item = {"", body, {}};
        } else if (keyword == "enum") {
            def.category = Category::Enumeration;
            def.values = Split(body, ',');
        } else {
            Fail(where, "unknown keyword '" + keyword + "'");
        }
        cat.defs.push_back(std::move(def));
    }

    // Handles one line of a unit file. The lines may come in any order, because completeness is
    // checked only at the end of the file. A repeated single-value keyword such as 'style'
    // replaces the earlier value, while 'operation' lines add up.
    void UnitLine(Unit& unit, const std::string& line, const std::string& where) {
        const auto space = line.find(' ');
        const std::string keyword = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (keyword == "unit") {
            unit.name = rest;
        } else if (keyword == "interface") {
            unit.interfaceName = rest;
        } else if (keyword == "style") {
            if (rest != "document" && rest != "rpc") {
                Fail(where, "style is 'document' or 'rpc'");
            }
            unit.style = rest;
        } else if (keyword == "namespace") {
            unit.ns = rest;
        } else if (keyword == "encoding") {
            unit.encoding = rest;
        } else if (keyword == "action") {
            unit.action = rest;
        } else if (keyword == "expect") {
            const auto w = Words(rest);
            // The words are taken in pairs of key and value; the bound i + 1 keeps the last read
            // inside the list.
            for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
                unit.expect[w[i]] = w[i + 1];
            }
        } else if (keyword == "name") {
            const auto w = Words(rest);
            if (w.size() < 2 || w.size() > 3) {
                Fail(where, "expected 'name <Short:Name> <class> [<element class>]'");
            }
            // Keyed by the qualified type name, which is how BindingNames looks it up. Without a
            // third word the element class stays empty.
            unit.names[w[0]] = {w[1], w.size() == 3 ? w[2] : ""};
        } else if (keyword == "operation") {
            const auto cells = Split(rest, '|');
            if (cells.size() != 3) {
                Fail(where, "expected 'operation <name> | <parameters> | <result>'");
            }
            // The result is treated like a named parameter: an operation Buscar gets the result
            // name BuscarResult and takes its kind from the third cell.
            Operation op{cells[0], {}, {cells[0] + "Result", cells[2], {}}};
            for (const std::string& p : Split(cells[1], ',')) {
                if (!p.empty()) {
                    auto [name, kind] = NameAndKind(p, where);
                    op.params.push_back({name, kind, {}});
                }
            }
            unit.operations.push_back(std::move(op));
        } else {
            Fail(where, "unknown keyword '" + keyword + "'");
        }
    }

    // Reads one file, as a unit if its label ends in ".unit" and as a contract otherwise. The path
    // is used for opening and the shorter label for messages.
    void File(const std::string& path, const std::string& label) {
        std::ifstream in(path);
        if (!in) {
            throw std::runtime_error("cannot read " + path);
        }
        const bool isUnit = label.size() > 5 && label.substr(label.size() - 5) == ".unit";
        Unit unit;
        unit.where = label;
        // The namespace choice does not carry over from the previous file: each contract file
        // needs its own 'in' line.
        currentNs = -1;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Counted before blank lines and comments are skipped, so the number in a message
            // matches the line in the file.
            ++number;
            line = Trim(line);
            if (line.empty() || line[0] == '#') {
                continue;
            }
            const std::string where = label + ":" + std::to_string(number);
            if (isUnit) {
                UnitLine(unit, line, where);
            } else {
                Contract(line, where);
            }
        }
        if (isUnit) {
            // Only now can a missing keyword be told from one that comes later in the file.
            if (unit.name.empty() || unit.interfaceName.empty() || unit.style.empty()) {
                Fail(label, "a unit needs 'unit', 'interface' and 'style'");
            }
            cat.units.push_back(std::move(unit));
        }
    }

    // Resolves a kind text ("string", "int?", "Embarcador.Carga:Motorista", "ArrayOfint").
    Kind Resolve(const std::string& text, const std::string& where) const {
        Kind kind;
        std::string name = text;
        if (!name.empty() && name.back() == '?') {
            kind.nullable = true;
            name.pop_back();
        }
        // Built-in names are matched before the catalogue, so a catalogued type with such a name
        // can be reached only in its qualified form. The question mark is already gone here, so
        // "int?" finds int with nullable set.
        static const std::map<std::string, Base> builtins = {
            {"string", Base::String},     {"int", Base::Int},         {"long", Base::Long},
            {"double", Base::Double},     {"boolean", Base::Boolean}, {"decimal", Base::Decimal},
            {"dateTime", Base::DateTime}, {"anyType", Base::AnyType}, {"byte", Base::Byte}};
        if (const auto it = builtins.find(name); it != builtins.end()) {
            kind.base = it->second;
            return kind;
        }
        const auto colon = name.find(':');
        std::vector<int> found;
        for (std::size_t i = 0; i < cat.defs.size(); ++i) {
            const Def& d = cat.defs[i];
            // A text with a colon is compared with the full qualified name, one without with the
            // bare name in all namespaces. The search does not stop at the first hit, because a
            // bare name found twice has to be refused rather than silently bound to the first.
            if (colon == std::string::npos ? d.name == name : cat.Qualified(d) == name) {
                found.push_back(static_cast<int>(i));
            }
        }
        if (found.empty()) {
            Fail(where, "unknown type '" + name + "'");
        }
        if (found.size() > 1) {
            Fail(where, "'" + name + "' exists in several namespaces: qualify it");
        }
        kind.def = found[0];
        const Def& def = cat.defs[static_cast<std::size_t>(kind.def)];
        if (def.category == Category::Enumeration) {
            kind.base = Base::Enumeration;
        } else if (def.category == Category::Array) {
            // Depends on the item kind of the array being resolved already, which is why
            // ResolveAll handles arrays ahead of fields. An array of byte becomes Bytes, other
            // arrays stay Array.
            kind.base = def.item.kind.base == Base::Byte ? Base::Bytes : Base::Array;
        } else {
            kind.base = Base::Complex;
        }
        return kind;
    }

    // Runs once, after all files are read, so definitions may refer forward and across files.
    void ResolveAll() {
        std::set<std::string> seen;
        for (const Def& def : cat.defs) {
            // Once duplicates are refused, a qualified name matches at most one definition, so the
            // advice in Resolve to qualify an ambiguous name does settle it.
            if (!seen.insert(cat.Qualified(def)).second) {
                Fail(def.where, "'" + cat.Qualified(def) + "' is catalogued twice");
            }
        }
        // Arrays first, so that a field typed by an array of bytes knows it is StreamBody.
        for (Def& def : cat.defs) {
            if (def.category == Category::Array) {
                def.item.kind = Resolve(def.item.text, def.where);
            }
        }
        for (Def& def : cat.defs) {
            for (Field& f : def.fields) {
                f.kind = Resolve(f.text, def.where);
            }
        }
        for (Unit& unit : cat.units) {
            for (Operation& op : unit.operations) {
                for (Param& p : op.params) {
                    p.kind = Resolve(p.text, unit.where + " " + op.name);
                }
                op.result.kind = Resolve(op.result.text, unit.where + " " + op.name);
            }
            for (const auto& [key, names] : unit.names) {
                // The result is dropped on purpose: the call only makes sure that the key names a
                // known type, so that a typing error in the name table stops the load instead of
                // leaving an entry that is never used.
                Resolve(key, unit.where + " name table");
            }
        }
    }
};

} // namespace

// Reads the manifest, loads the listed files in that order and resolves the result. The order
// matters for namespaces, not for types. The path of each listed file is appended to files, whose
// earlier content is kept; the manifest itself is not added.
Catalogue Load(const std::string& dir, std::vector<std::string>& files) {
    Loader loader;
    std::ifstream manifest(dir + "/manifest");
    if (!manifest) {
        throw std::runtime_error("cannot read " + dir + "/manifest");
    }
    std::string line;
    while (std::getline(manifest, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        files.push_back(dir + "/" + line);
        loader.File(dir + "/" + line, line);
    }
    loader.ResolveAll();
    // A member of a local object is not moved on return by itself; without std::move the whole
    // catalogue would be copied.
    return std::move(loader.cat);
}

// Bookings ignore nullable and the others do not: "int?" gives 0 in a booking and 5 elsewhere,
// plain int gives 0 and 1, and string gives 4 and 5. Enumerations, decimal and dateTime count with
// the plain values, not with the objects.
int FieldFlags(const Kind& kind, bool booking) {
    const bool object = kind.base == Base::String || kind.base == Base::AnyType ||
                        kind.base == Base::Array || kind.base == Base::Complex ||
                        kind.base == Base::Bytes;
    if (booking) {
        return object ? 4 : 0;
    }
    return object || kind.nullable ? 5 : 1;
}

// Finds the definitions a unit needs, directly or through other types, starting from the
// parameters and results of its operations. The kinds must be resolved, since the walk follows
// kind.def; built-in types have no definition and are passed over.
std::vector<int> Reached(const Catalogue& cat, const Unit& unit) {
    std::vector<bool> reached(cat.defs.size(), false);
    std::vector<int> todo;
    const auto visit = [&](const Kind& k) {
        if (k.def >= 0 && !reached[static_cast<std::size_t>(k.def)]) {
            // Marked when queued and not when handled, so a type is queued at most once and types
            // that contain themselves or each other do not loop forever.
            reached[static_cast<std::size_t>(k.def)] = true;
            todo.push_back(k.def);
        }
    };
    for (const Operation& op : unit.operations) {
        for (const Param& p : op.params) {
            visit(p.kind);
        }
        visit(op.result.kind);
    }
    while (!todo.empty()) {
        const Def& def = cat.defs[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        for (const Field& f : def.fields) {
            visit(f.kind);
        }
        if (def.category == Category::Array) {
            visit(def.item.kind);
        }
    }
    // Collected by index, so the result follows the order of the catalogue and does not change
    // when operations are rearranged.
    std::vector<int> order;
    for (std::size_t i = 0; i < reached.size(); ++i) {
        if (reached[i]) {
            order.push_back(static_cast<int>(i));
        }
    }
    return order;
}

// Returns the class name and the element class name for a definition. An entry in the name table
// of the unit wins; a null unit means there is no table to ask. Otherwise a complex type Motorista
// gives Motorista2 and Motorista, and other types give their own name and an empty second one.
std::pair<std::string, std::string> BindingNames(const Catalogue& cat, const Unit* unit,
                                                 const Def& def) {
    if (unit != nullptr) {
        if (const auto it = unit->names.find(cat.Qualified(def)); it != unit->names.end()) {
            return it->second;
        }
    }
    if (def.IsComplex()) {
        return {def.name + "2", def.name};
    }
    return {def.name, ""};
}

// Turns a UTF-8 name into an ASCII identifier: "Código" becomes Codigo and "class" becomes class_.
// A letter missing from the table throws instead of being dropped, since dropping it could make
// two names equal without notice.
std::string Identifier(const std::string& name) {
    static const std::map<std::string, std::string> letters = {
        {"\xC3\xA1", "a"}, {"\xC3\xA0", "a"}, {"\xC3\xA2", "a"}, {"\xC3\xA3", "a"},
        {"\xC3\xA7", "c"}, {"\xC3\xA9", "e"}, {"\xC3\xAA", "e"}, {"\xC3\xAD", "i"},
        {"\xC3\xB3", "o"}, {"\xC3\xB4", "o"}, {"\xC3\xB5", "o"}, {"\xC3\xBA", "u"},
        {"\xC3\xBC", "u"}, {"\xC3\x81", "A"}, {"\xC3\x87", "C"}, {"\xC3\x89", "E"},
        {"\xC3\x8D", "I"}, {"\xC3\x93", "O"}, {"\xC3\x9A", "U"}, {"\xC3\x83", "A"},
        {"\xC3\x95", "O"}};
    // Besides C++ keywords, this holds names such as NULL, EOF and ClassInfo that are not keywords
    // but get the underscore too.
    static const std::set<std::string> keywords = {
        "and",       "auto",           "bool",     "break",    "case",     "catch",  "char",
        "class",     "const",          "continue", "default",  "delete",   "do",     "double",
        "else",      "enum",           "explicit", "export",   "extern",   "false",  "float",
        "for",       "friend",         "goto",     "if",       "inline",   "int",    "long",
        "mutable",   "namespace",      "new",      "not",      "operator", "or",     "private",
        "protected", "public",         "register", "return",   "short",    "signed", "sizeof",
        "static",    "struct",         "switch",   "template", "this",     "throw",  "true",
        "try",       "typedef",        "typename", "union",    "unsigned", "using",  "virtual",
        "void",      "volatile",       "while",    "NULL",     "EOF",      "TRUE",   "FALSE",
        "ClassInfo", "StaticClassInfo"};
    std::string id;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            id += static_cast<char>(c);
            ++i;
            continue;
        }
        // The letters in the table take two bytes in UTF-8, so two are compared and skipped. The
        // start of a longer sequence, or a single byte left at the end, finds no match and throws.
        const auto it = letters.find(name.substr(i, 2));
        if (it == letters.end()) {
            throw std::runtime_error("no ASCII spelling for a letter of '" + name + "'");
        }
        id += it->second;
        i += 2;
    }
    // Checked after the accents are replaced, so a name that only turns into a keyword through the
    // replacement is caught as well.
    return keywords.count(id) != 0 ? id + "_" : id;
}

} // namespace soapgen
