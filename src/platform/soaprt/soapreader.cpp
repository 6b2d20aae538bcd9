/*
 * Turns XML text into owned values, guided by the type descriptions of the bindings. ReadResponse
 * parses the answer, checks the envelope, raises a fault if there is one, and finds the result
 * element; ReadElement starts from a single element instead. Both hand over to ValueReader, which
 * recurses through objects and arrays and leaves the simple kinds to ReadSimpleValue. Nodes belong
 * to the parsed document and are only borrowed, while the values returned are copies that outlive
 * it. Content that does not fit its type raises ERemotableError naming the element.
 */
#include "soaprt/soapreader.h"

#include "soaprt/invregistry.h"
#include "soaprt/soapwriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace soaprt {

namespace {

using XmlDocPtr = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

// libxml2 stores the name without its prefix, so <a:Body> and <Body> both give "Body".
std::string_view Name(xmlNodePtr node) {
    return reinterpret_cast<const char*>(node->name);
}

// Compares the namespace URI, as the prefix is the sender's free choice.
bool InNamespace(xmlNodePtr node, std::string_view ns) {
    return node->ns != nullptr &&
           std::string_view(reinterpret_cast<const char*>(node->ns->href)) == ns;
}

// Direct children only; the text between them, often just indentation, and comments are left out.
std::vector<xmlNodePtr> Elements(xmlNodePtr node) {
    std::vector<xmlNodePtr> found;
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            found.push_back(c);
        }
    }
    return found;
}

// The first child of that name in document order, whatever its namespace.
xmlNodePtr Child(xmlNodePtr node, std::string_view name) {
    for (xmlNodePtr c : Elements(node)) {
        if (Name(c) == name) {
            return c;
        }
    }
    return nullptr;
}

// Accepts null, so the result of Child can be passed straight in. The text of nested elements is
// joined into one string. libxml2 allocates the copy, which is why it is released with xmlFree.
std::string Content(xmlNodePtr node) {
    if (node == nullptr) {
        return {};
    }
    const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text.get());
}

// A missing attribute and an empty one both give "".
std::string Attribute(xmlNodePtr node, const char* name, const char* ns) {
    const std::unique_ptr<xmlChar, void (*)(void*)> text(
        xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name),
                     reinterpret_cast<const xmlChar*>(ns)),
        xmlFree);
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text.get());
}

bool IsNil(xmlNodePtr node) {
    const std::string nil = Attribute(node, "nil", XMLSchemaInstanceNamespace);
    return nil == "true" || nil == "1";
}

// Whitespace of the numeric, boolean and date types is collapsed on the wire.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

[[noreturn]] void Bad(std::string_view name, std::string_view text, const char* what) {
    throw ERemotableError("Element " + std::string(name) + ": '" + std::string(text) + "' is not " +
                          what);
}

// from_chars takes no leading plus sign, so it is removed first: " +42 " gives 42. The parse must
// also use up the whole text, which rejects "12a", and a number beyond T, such as 2147483648 for a
// 32-bit int, is refused instead of wrapped.
template <class T> T Integer(std::string_view text, std::string_view name, const char* what) {
    text = Trimmed(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, rc] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (rc != std::errc() || end != text.data() + text.size() || text.empty()) {
        Bad(name, text, what);
    }
    return value;
}

double Double(std::string_view text, std::string_view name) {
    text = Trimmed(text);
    // These are XML Schema's spellings of the special values and are matched before the number
    // parser sees the text.
    if (text == "INF" || text == "+INF") {
        return HUGE_VAL;
    }
    if (text == "-INF") {
        return -HUGE_VAL;
    }
    if (text == "NaN") {
        return std::nan("");
    }
    double value = 0;
    const auto [end, rc] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (rc != std::errc() || end != text.data() + text.size() || text.empty()) {
        Bad(name, text, "a double");
    }
    return value;
}

bool Boolean(std::string_view text, std::string_view name) {
    text = Trimmed(text);
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    Bad(name, text, "a boolean");
}

TBytes Base64(std::string_view text, std::string_view name) {
    QByteArray packed;
    // Base64 is often broken into lines. The decoder runs in the mode that stops at a foreign
    // character, so the blanks have to go first.
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            packed.append(c);
        }
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(packed, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        // Only the first 40 characters are quoted, as the data may be very long.
        Bad(name, text.substr(0, 40), "base64");
    }
    return TBytes(decoded.decoded.begin(), decoded.decoded.end());
}

// The position in the list becomes the ordinal: with the values "Low" and "High", the text "High"
// gives 1. Case must match.
TEnumValue Enumeration(const TEnumInfo& enm, std::string_view text, std::string_view name) {
    text = Trimmed(text);
    for (std::size_t i = 0; i < enm.values.size(); ++i) {
        if (text == enm.values[i]) {
            return TEnumValue{&enm, static_cast<int>(i)};
        }
    }
    Bad(name, text, (std::string("a value of ") + enm.name).c_str());
}

// An anyType element tells its real type in xsi:type. The integer types listed widen to 64 bits,
// decimal is read as a double, and an unlisted or missing type leaves the content as text.
TAnyValue Any(xmlNodePtr node, std::string_view text, std::string_view name) {
    std::string type = Attribute(node, "type", XMLSchemaInstanceNamespace);
    // "xsd:int" has its colon at 3, so "int" remains. Without a colon find returns npos, and npos
    // + 1 wraps to 0, which keeps the whole text.
    type = type.substr(type.find(':') + 1);
    if (type == "long" || type == "int" || type == "short" || type == "byte") {
        return Integer<std::int64_t>(text, name, "an integer");
    }
    if (type == "double" || type == "float" || type == "decimal") {
        return Double(text, name);
    }
    if (type == "boolean") {
        return Boolean(text, name);
    }
    return std::string(text);
}

// The kinds stored as bare values, which have no way to express nil; Field asks for this.
bool IsValueKind(TKind kind) {
    return kind == TKind::Int || kind == TKind::Long || kind == TKind::Double ||
           kind == TKind::Boolean || kind == TKind::Enumeration;
}

// Walks the XML and the type description side by side. The path grows on the way down, as in
// "LoginResult.items[2].name", and appears in error messages.
class ValueReader {
public:
    TOwnedValue Read(xmlNodePtr node, const TTypeRef& type, const std::string& path) {
        // Nil is settled before the kind matters, so the content of a nil element is never parsed.
        // Whether nil is allowed here is for the caller to decide.
        if (IsNil(node)) {
            return {};
        }
        switch (type.kind) {
        case TKind::Complex:
            return Object(node, type.cls(), path);
        case TKind::Array:
            return Array(node, type.arr(), path);
        case TKind::AnyType:
            return TOwnedValue{Any(node, Content(node), path)};
        default:
            return ReadSimpleValue(type, Content(node), path);
        }
    }

    // Fills a new object from child elements, which may come in any order. Elements that match no
    // property are skipped, and a repeated one sets its property again. If a child cannot be read,
    // the half-filled object is destroyed as the exception leaves.
    TOwnedValue Object(xmlNodePtr node, const TClassInfo& cls, const std::string& path) {
        if (cls.create == nullptr) {
            throw ERemotableError("Class " + std::string(cls.name) + " cannot be created");
        }
        std::unique_ptr<TRemotable> object = cls.create();
        const std::vector<const TPropInfo*> props = AllProps(cls);
        // Runs parallel to `props` and marks the elements that were present, nil ones included,
        // for the check after the loop.
        std::vector<bool> seen(props.size(), false);
        for (xmlNodePtr child : Elements(node)) {
            for (std::size_t i = 0; i < props.size(); ++i) {
                if (Name(child) == props[i]->name) {
                    Field(*object, *props[i], child, path + "." + props[i]->name);
                    seen[i] = true;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < props.size(); ++i) {
            if (!seen[i] && (props[i]->flags & pfOptional) == 0) {
                throw ERemotableError("Element " + path + "." + props[i]->name +
                                      " is required and missing");
            }
        }
        return TOwnedValue{std::move(object)};
    }

private:
    void Field(TRemotable& object, const TPropInfo& prop, xmlNodePtr node,
               const std::string& path) {
        TOwnedValue value = Read(node, prop.type, path);
        if (value.IsNil()) {
            if ((prop.flags & pfNillable) == 0) {
                throw ERemotableError("Element " + path + " is nil but not nillable");
            }
            // The other kinds can express nil, so their setter is still called with it.
            if (IsValueKind(prop.type.kind)) {
                return; // a nil number keeps the field unset: it has no "no value"
            }
        }
        prop.set(object, std::move(value));
    }

    // Items are taken by position and their element names are not checked. An element without
    // children gives an empty array, which is not the same as nil.
    TOwnedValue Array(xmlNodePtr node, const TArrayInfo& arr, const std::string& path) {
        TOwnedItems items;
        int index = 0;
        for (xmlNodePtr child : Elements(node)) {
            items.push_back(Read(child, arr.item, path + "[" + std::to_string(index++) + "]"));
        }
        return TOwnedValue{std::move(items)};
    }
};

// Returns null for text that libxml2 cannot parse, so callers must test the result. The options
// forbid fetching over the network and keep libxml2 from printing its own messages.
XmlDocPtr Parse(std::string_view xml, std::string_view charset) {
    // The document's own declaration wins; the transport's charset only fills in for a document
    // without one.
    const bool declared =
        xml.starts_with("<?xml") && xml.substr(0, 100).find("encoding") != std::string_view::npos;
    // An encoding passed to libxml2 would override the declaration, so none is given when there is
    // one. The string also supplies the ending zero that a view lacks.
    const std::string encoding(declared ? std::string_view() : charset);
    return XmlDocPtr(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr,
                                   encoding.empty() ? nullptr : encoding.c_str(),
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                     xmlFreeDoc);
}

std::string Excerpt(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, 80)) {
        // Line breaks and other control characters become blanks, which keeps the error message on
        // one line.
        shown += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    }
    return shown + (text.size() > 80 ? "..." : "");
}

// A part missing from the fault gives an empty text, so an incomplete fault is still reported as
// one.
[[noreturn]] void ThrowFault(xmlNodePtr fault) {
    throw ESOAPFault(std::string(Trimmed(Content(Child(fault, "faultcode")))),
                     Content(Child(fault, "faultstring")), Content(Child(fault, "detail")));
}

} // namespace

// The base class is built before the members, so the message is composed while both strings are
// intact; only then are they moved.
ESOAPFault::ESOAPFault(std::string faultCode, std::string faultString, std::string detail)
    : ERemotableError("The service answered with a fault: " + faultString + " (fault code " +
                      faultCode + ")"),
      faultCode_(std::move(faultCode)), faultString_(std::move(faultString)),
      detail_(std::move(detail)) {}

namespace detail {
void WrongOwnedKind(const char* wanted) {
    throw ERemotableError(std::string("The value read is not the ") + wanted + " the field holds");
}
} // namespace detail

TOwnedValue ReadSimpleValue(const TTypeRef& type, std::string_view text, std::string_view name) {
    switch (type.kind) {
    case TKind::String:
        // Text keeps its blanks, unlike the numbers, dates and enumerations below.
        return TOwnedValue{std::string(text)};
    case TKind::Int:
        return TOwnedValue{Integer<std::int32_t>(text, name, "an int")};
    case TKind::Long:
        return TOwnedValue{Integer<std::int64_t>(text, name, "a long")};
    case TKind::Double:
        return TOwnedValue{Double(text, name)};
    case TKind::Boolean:
        return TOwnedValue{Boolean(text, name)};
    case TKind::Decimal:
        if (!TXSDecimal::IsValid(Trimmed(text))) {
            Bad(name, text, "a decimal");
        }
        return TOwnedValue{TXSDecimal::Create(Trimmed(text))};
    case TKind::DateTime:
        // The conversion error is turned into an ERemotableError that names the element, so
        // callers such as Invoke have one family of errors to catch. Bad does not return, so
        // control cannot run on into the next case.
        try {
            return TOwnedValue{TXSDateTime::FromXS(Trimmed(text))};
        } catch (const rtl::EConvertError&) {
            Bad(name, text, "a date and time");
        }
    case TKind::Enumeration:
        return TOwnedValue{Enumeration(type.enm(), text, name)};
    case TKind::Bytes:
        return TOwnedValue{Base64(text, name)};
    case TKind::AnyType:
        // There is only text here and no xsi:type to consult, so the value stays text.
        return TOwnedValue{TAnyValue{std::string(text)}};
    case TKind::Array:
    case TKind::Complex:
        break;
    }
    throw ERemotableError("Element " + std::string(name) + " is not a simple value");
}

std::unique_ptr<TRemotable> ReadElement(const TClassInfo& cls, std::string_view xml) {
    const XmlDocPtr doc = Parse(xml, {});
    xmlNodePtr root = doc == nullptr ? nullptr : xmlDocGetRootElement(doc.get());
    if (root == nullptr) {
        throw ERemotableError("The text is not XML: " + Excerpt(xml));
    }
    // A nil root is a valid answer and gives a null pointer; the root's name is not compared with
    // anything.
    if (IsNil(root)) {
        return nullptr;
    }
    TOwnedValue value = ValueReader().Object(root, cls, std::string(Name(root)));
    // Object returns an object or throws, so std::get finds the alternative it asks for.
    return std::move(std::get<std::unique_ptr<TRemotable>>(value.value));
}

TOwnedValue ReadResponse(const TInterfaceInfo& intf, std::string_view method, std::string_view xml,
                         std::string_view charset) {
    const TInterfaceEntry* entry = InvRegistry().FindInterface(intf.name);
    // The operation is looked up before the XML is parsed, since without its description the
    // result type is unknown.
    const TMethodDesc* desc = entry == nullptr ? nullptr : entry->FindMethodDesc(method);
    if (desc == nullptr) {
        throw ERemotableError("Interface " + std::string(intf.name) +
                              " has no registered operation " + std::string(method));
    }
    // Must stay in scope to the end: the node pointers below lead into this document.
    const XmlDocPtr doc = Parse(xml, charset);
    if (doc == nullptr) {
        throw ERemotableError("The answer to " + std::string(method) +
                              " is not XML: " + Excerpt(xml));
    }
    xmlNodePtr envelope = xmlDocGetRootElement(doc.get());
    xmlNodePtr body = envelope == nullptr ? nullptr : Child(envelope, "Body");
    if (envelope == nullptr || Name(envelope) != "Envelope" ||
        !InNamespace(envelope, SoapEnvelopeNamespace) || body == nullptr) {
        throw ERemotableError("The answer to " + std::string(method) +
                              " is not a SOAP 1.1 envelope");
    }
    const std::vector<xmlNodePtr> content = Elements(body);
    if (content.empty()) {
        throw ERemotableError("The answer to " + std::string(method) + " has an empty body");
    }
    // A fault takes the place of the response element, so it has to be recognised before that
    // element is read as a result.
    if (Name(content.front()) == "Fault" && InNamespace(content.front(), SoapEnvelopeNamespace)) {
        ThrowFault(content.front());
    }
    xmlNodePtr response = content.front();
    // For an interface without ioDocument the first child of the response element is the result,
    // whatever its name, and is returned as text; no child gives nil.
    if (!entry->IsDocument()) {
        const std::vector<xmlNodePtr> parts = Elements(response);
        return parts.empty() ? TOwnedValue{} : TOwnedValue{Content(parts.front())};
    }
    const TMethodEntry* info = entry->FindMethod(method);
    // A method registered with `[ReturnName="out"]` has its result in the element "out". Without
    // that attribute, or without method information, Login falls back to "LoginResult".
    std::string resultName =
        info == nullptr ? std::string() : AttributeValue(info->returnName, "ReturnName");
    if (resultName.empty()) {
        resultName = std::string(method) + "Result";
    }
    xmlNodePtr result = Child(response, resultName);
    if (result == nullptr) {
        return {}; // the result element is optional and nillable
    }
    return ValueReader().Read(result, desc->result, resultName);
}

} // namespace soaprt
