/*
 * Turns a method call or a single object into XML through the libxml2 text writer. The two request
 * functions look up the interface and method in the registry, line up one value per parameter and
 * pass them to WriteEnvelope, which writes the envelope and body in document or RPC style. XmlOut
 * holds the open document with its stacks of open elements and namespace prefixes, while
 * ValueWriter walks values recursively and writes through it. Calls on XmlOut must follow document
 * order: start an element, add its declarations and attributes, then its content, then end it, and
 * take the text with Finish at the end.
 */
#include "soaprt/soapwriter.h"

#include "soaprt/errors.h"
#include "soaprt/invregistry.h"
#include "soaprt/typeregistry.h"
#include "soaprt/xmltext.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

#include <libxml/xmlwriter.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace soaprt {

namespace {

const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Uses the XML Schema spellings NaN, INF and -INF. Finite values get the shortest text that reads
// back to the same double, whatever the locale: 0.1 gives "0.1" and 100000 gives "1e+05".
std::string FormatDouble(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room and its error code is not examined.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Owns the libxml2 buffer and writer, and keeps the namespace prefixes in scope.
class XmlOut {
public:
    XmlOut() : buffer_(xmlBufferCreate(), xmlBufferFree) {
        writer_ = xmlNewTextWriterMemory(buffer_.get(), 0);
        // A throw here skips the destructor, but buffer_ is already constructed and frees itself.
        if (writer_ == nullptr) {
            throw ERemotableError("Cannot create the XML writer");
        }
    }
    // Runs before the members are destroyed, so the writer goes before the buffer it writes into.
    // After Finish writer_ is null and there is nothing left to free.
    ~XmlOut() {
        if (writer_ != nullptr) {
            xmlFreeTextWriter(writer_);
        }
    }
    XmlOut(const XmlOut&) = delete;
    XmlOut& operator=(const XmlOut&) = delete;

    // From here on libxml2 converts the UTF-8 it is given into this encoding. Without this call
    // the output has no XML declaration and stays UTF-8, which WriteElement relies on.
    void StartDocument(const std::string& encoding) {
        Check(xmlTextWriterStartDocument(writer_, "1.0", encoding.c_str(), nullptr));
    }

    // Starts `name` in namespace `ns` ("" for an unqualified element), declaring a prefix for the
    // namespace when none is in scope.
    void Start(const std::string& ns, const std::string& name) {
        // Each open element has one entry in scopes_ and one in members_, even if empty, so that
        // End can pop both blindly. The scope must exist before Declare adds to it.
        scopes_.emplace_back();
        // Envelope elements get an empty name, which Member skips, so error paths begin at the
        // operation element.
        members_.push_back(ns == SoapEnvelopeNamespace ||
                                   (ns.empty() && name.starts_with("SOAP-ENV:"))
                               ? std::string()
                               : name);
        // The name is written as given. The Envelope element comes this way with its prefix
        // spelled out, because its namespace can only be declared once the tag is open.
        if (ns.empty()) {
            Check(xmlTextWriterStartElement(writer_, X(name.c_str())));
            return;
        }
        std::string prefix = PrefixOf(ns);
        const bool declare = prefix.empty();
        if (declare) {
            prefix = "ns" + std::to_string(nextPrefix_++);
        }
        // The tag already uses the new prefix; the matching xmlns attribute follows while the
        // start tag is still open, which is valid XML.
        Check(xmlTextWriterStartElement(writer_, X((prefix + ":" + name).c_str())));
        if (declare) {
            Declare(prefix, ns);
        }
    }

    // Call it after Start and before any content, since a declaration is an attribute. The prefix
    // belongs to the innermost open element and goes out of scope with its End.
    void Declare(const std::string& prefix, const std::string& ns) {
        Attribute("xmlns:" + prefix, ns);
        scopes_.back().emplace_back(ns, prefix);
    }

    void Attribute(const std::string& name, const std::string& value) {
        Check(xmlTextWriterWriteAttribute(writer_, X(name.c_str()), X(value.c_str())));
    }

    // A text XML cannot carry is refused, naming the member, rather than written raw or cut at
    // a NUL byte: the peer would reject the request or, worse, act on a shortened value.
    void Text(const std::string& text) {
        if (const auto problem = XmlTextProblem(text)) {
            throw ERemotableError("Cannot write " + Member() + ": the text " + *problem);
        }
        // libxml2 escapes markup characters such as < and & here, so callers pass plain text.
        Check(xmlTextWriterWriteString(writer_, X(text.c_str())));
    }

    void Base64(const TBytes& bytes) {
        // An empty value leaves the element without content. The data pointer of an empty
        // container may be null, which libxml2 would report as an error.
        if (!bytes.empty()) {
            Check(xmlTextWriterWriteBase64(writer_, reinterpret_cast<const char*>(bytes.data()), 0,
                                           static_cast<int>(bytes.size())));
        }
    }

    void End() {
        Check(xmlTextWriterEndElement(writer_));
        scopes_.pop_back();
        members_.pop_back();
    }

    std::string Finish() {
        Check(xmlTextWriterEndDocument(writer_));
        // Freeing the writer flushes what it still holds, so the buffer is read only after this.
        // Clearing the pointer keeps the destructor from freeing it again; no other writing call
        // may follow.
        xmlFreeTextWriter(writer_);
        writer_ = nullptr;
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_.get())),
                           static_cast<std::size_t>(xmlBufferLength(buffer_.get())));
    }

    // Searches from the innermost element outwards. An empty result means no prefix is in scope,
    // and Start then declares one.
    std::string PrefixOf(const std::string& ns) const {
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
            for (const auto& [uri, prefix] : *scope) {
                if (uri == ns) {
                    return prefix;
                }
            }
        }
        return {};
    }

private:
    // The element being written, with its enclosing elements below the SOAP body
    // ("the member EnviarCTe.cte.Observacao").
    std::string Member() const {
        std::string path;
        for (const std::string& name : members_) {
            if (!name.empty()) {
                path += (path.empty() ? "" : ".") + name;
            }
        }
        return "the member " + path;
    }

    static void Check(int rc) {
        // The writer functions return a byte count or -1, so 0 is a success.
        if (rc < 0) {
            throw ERemotableError("The XML writer failed (bad text for the output encoding?)");
        }
    }

    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer_;
    xmlTextWriterPtr writer_ = nullptr;
    // One list of (namespace, prefix) pairs per open element, outermost first.
    std::vector<std::vector<std::pair<std::string, std::string>>> scopes_;
    std::vector<std::string> members_;
    // Only grows, so a generated prefix is not reused for another namespace: after ns1 has gone
    // out of scope the next one is ns2.
    int nextPrefix_ = 1;
};

// Writes values by what the type registry knows.
class ValueWriter {
public:
    // Keeps a reference to the XmlOut, which must outlive this object.
    explicit ValueWriter(XmlOut& out) : out_(out), types_(RemTypeRegistry()) {}

    // Writes one element `name` in `ns` holding `value`. `itemName` overrides the item element
    // name of an array; `nillable` says whether "no object" may be written as xsi:nil (otherwise
    // the element is left out).
    void Element(const std::string& ns, const std::string& name, const TValue& value, bool nillable,
                 const std::string& itemName = {}) {
        if (IsNoObject(value)) {
            if (nillable) {
                Nil(ns, name);
            }
            return;
        }
        out_.Start(ns, name);
        Content(value, itemName);
        out_.End();
    }

    // Relies on the xsi prefix being declared further out; WriteEnvelope and WriteElement both do
    // so on the root element.
    void Nil(const std::string& ns, const std::string& name) {
        out_.Start(ns, name);
        out_.Attribute("xsi:nil", "true");
        out_.End();
    }

    // Writes only what goes inside an element the caller has already started. The overload of
    // Write is chosen by the type held, and a pointer type without its own overload would silently
    // convert to bool and be written as "true".
    void Content(const TValue& value, const std::string& itemName) {
        std::visit([&](const auto& v) { Write(v, itemName); }, value);
    }

    void Fields(const TRemotable& object) {
        const TClassInfo& cls = object.ClassInfo();
        // The fields go into the namespace registered for this object's class, so a nested object
        // may switch namespace inside its parent's element.
        const std::string ns = Registered(types_.FindClass(cls), cls.name).ns;
        for (const TPropInfo* prop : AllProps(cls)) {
            if (!prop->stored(object)) {
                continue;
            }
            // Only the array item name is taken from this text; the element itself is named by
            // prop->name.
            const std::string external = types_.ExternalPropName(cls, prop->name);
            const TValue value = prop->get(object);
            const bool nillable = (prop->flags & pfNillable) != 0;
            // Must come before Element, which would drop a required field that holds a null
            // decimal or date-time.
            if (cls.alwaysWritten && !nillable && WriteDefault(ns, prop->name, value)) {
                continue;
            }
            Element(ns, prop->name, value, nillable, AttributeValue(external, "ArrayItemName"));
        }
    }

    const TTypeEntry& Registered(const TTypeEntry* entry, const char* what) const {
        if (entry == nullptr) {
            throw ERemotableError(std::string("Type ") + what + " is not registered");
        }
        return *entry;
    }

private:
    // A class whose every field is always written cannot leave out a required decimal or
    // date-time it was never given, and nil is not allowed there: it carries the peer's default
    // value (0 and the minimum date-time), as the peer's own serialiser writes it.
    bool WriteDefault(const std::string& ns, const char* name, const TValue& value) {
        const char* text = nullptr;
        if (const auto* d = std::get_if<const TXSDecimal*>(&value); d != nullptr && *d == nullptr) {
            text = "0";
        } else if (const auto* t = std::get_if<const TXSDateTime*>(&value);
                   t != nullptr && *t == nullptr) {
            text = "0001-01-01T00:00:00";
        }
        // Other kinds, and decimals or date-times that have a value, go back to Fields to be
        // written by Element.
        if (text == nullptr) {
            return false;
        }
        out_.Start(ns, name);
        out_.Text(text);
        out_.End();
        return true;
    }

    // Numbers, text, bytes, enumerations and arrays always count as present: an empty string or
    // array gives an empty element, not xsi:nil. An any value counts as absent both when its
    // pointer is null and when it holds nothing.
    static bool IsNoObject(const TValue& value) {
        if (const auto* d = std::get_if<const TXSDecimal*>(&value)) {
            return *d == nullptr;
        }
        if (const auto* t = std::get_if<const TXSDateTime*>(&value)) {
            return *t == nullptr;
        }
        if (const auto* o = std::get_if<const TRemotable*>(&value)) {
            return *o == nullptr;
        }
        if (const auto* a = std::get_if<const TAnyValue*>(&value)) {
            return *a == nullptr || std::holds_alternative<std::monostate>(**a);
        }
        return false;
    }

    // The pointer overloads dereference without a check. Element filters out null objects
    // beforehand, but text and bytes pointers must never be null.
    void Write(const std::string* text, const std::string&) { out_.Text(*text); }
    void Write(std::int32_t v, const std::string&) { out_.Text(std::to_string(v)); }
    void Write(std::int64_t v, const std::string&) { out_.Text(std::to_string(v)); }
    void Write(double v, const std::string&) { out_.Text(FormatDouble(v)); }
    void Write(bool v, const std::string&) { out_.Text(v ? "true" : "false"); }
    void Write(const TXSDecimal* v, const std::string&) { out_.Text(v->NativeToXS()); }
    void Write(const TXSDateTime* v, const std::string&) { out_.Text(v->NativeToXS()); }
    void Write(const TBytes* v, const std::string&) { out_.Base64(*v); }
    void Write(const TEnumValue& v, const std::string&) {
        // The entry is not used; the call is there to throw when the enumeration is not
        // registered.
        Registered(types_.FindEnum(*v.info), v.info->name);
        out_.Text(EnumWireName(v));
    }
    // The declared type does not tell what is inside, so xsi:type does, and it must be written
    // before the text closes the start tag. Integers go out as xsd:long whatever their size.
    void Write(const TAnyValue* v, const std::string&) {
        std::visit(
            [&](const auto& any) {
                using T = std::decay_t<decltype(any)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    out_.Attribute("xsi:type", "xsd:string");
                    out_.Text(any);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    out_.Attribute("xsi:type", "xsd:long");
                    out_.Text(std::to_string(any));
                } else if constexpr (std::is_same_v<T, double>) {
                    out_.Attribute("xsi:type", "xsd:double");
                    out_.Text(FormatDouble(any));
                } else if constexpr (std::is_same_v<T, bool>) {
                    out_.Attribute("xsi:type", "xsd:boolean");
                    out_.Text(any ? "true" : "false");
                }
            },
            *v);
    }
    void Write(const TArrayValue& v, const std::string& itemName) {
        const TArrayInfo& arr = *v.info;
        const std::string ns = Registered(types_.FindArray(arr), arr.name).ns;
        const std::string item = itemName.empty() ? arr.itemName : itemName;
        // Null storage stands for an empty array; ZeroValue produces it.
        const std::size_t count = v.storage == nullptr ? 0 : arr.count(v.storage);
        for (std::size_t i = 0; i < count; ++i) {
            // Items are in the array type's namespace and always nillable, so positions survive:
            // three items with a null second one still give three elements, the middle one
            // xsi:nil.
            Element(ns, item, arr.at(v.storage, i), true);
        }
    }
    void Write(const TRemotable* v, const std::string&) { Fields(*v); }

    XmlOut& out_;
    const TRemotableTypeRegistry& types_;
};

// A decimal or date-time parameter not marked nullable is optional and not nillable: with no value
// it is left out, never sent as nil. Every other kind that can hold "no object" is nillable.
bool ParamNillable(const TParamDesc& param) {
    const bool valueKind = param.type.kind == TKind::Decimal || param.type.kind == TKind::DateTime;
    return param.nullable || !valueKind;
}

// Reads args by parameter index without a bounds check, so callers must supply one value per
// parameter.
std::string WriteEnvelope(const TInterfaceEntry& entry, const TMethodDesc& method,
                          std::span<const TValue> args) {
    XmlOut out;
    out.StartDocument(entry.encoding.empty() ? "utf-8" : entry.encoding);
    // The three prefixes are declared on the root before anything else starts. Body then finds
    // SOAP-ENV in scope, and the xsi and xsd attributes deeper down can use theirs.
    out.Start({}, "SOAP-ENV:Envelope");
    out.Declare("SOAP-ENV", SoapEnvelopeNamespace);
    out.Declare("xsd", XMLSchemaNamespace);
    out.Declare("xsi", XMLSchemaInstanceNamespace);
    out.Start(SoapEnvelopeNamespace, "Body");
    ValueWriter values(out);
    // May be null; parameters then keep the names from the method description and have no item
    // name override.
    const TMethodEntry* info = entry.FindMethod(method.name);
    if (entry.IsDocument()) {
        out.Start(entry.ns, method.name);
        for (std::size_t i = 0; i < method.params.size(); ++i) {
            const TParamDesc& param = method.params[i];
            const TParamEntry* registered = info != nullptr ? info->FindParam(param.name) : nullptr;
            const std::string name = registered != nullptr && !registered->externalName.empty()
                                         ? registered->externalName
                                         : std::string(param.name);
            const std::string item = registered != nullptr
                                         ? AttributeValue(registered->attributes, "ArrayItemName")
                                         : std::string();
            // Parameters share the namespace of the operation element, so they reuse its prefix
            // instead of declaring another.
            values.Element(entry.ns, name, args[i], ParamNillable(param), item);
        }
        out.End();
    } else {
        out.Start(entry.ns, method.name);
        out.Attribute("SOAP-ENV:encodingStyle", SoapEncodingNamespace);
        for (std::size_t i = 0; i < method.params.size(); ++i) {
            const TParamDesc& param = method.params[i];
            // Text carries an explicit xsi:type, which has to go between the start tag and the
            // content, so the element is opened by hand here.
            if (std::holds_alternative<const std::string*>(args[i])) {
                out.Start({}, param.name);
                out.Attribute("xsi:type", "xsd:string");
                values.Content(args[i], {});
                out.End();
            } else {
                // In RPC style a missing object is always sent as xsi:nil, whereas document style
                // leaves out a decimal or date-time not marked nullable.
                values.Element({}, param.name, args[i], true);
            }
        }
        out.End();
    }
    out.End();
    out.End();
    return out.Finish();
}

const TInterfaceEntry& RegisteredInterface(const TInterfaceInfo& intf) {
    const TInterfaceEntry* entry = InvRegistry().FindInterface(intf.name);
    // Compares addresses, so a different description registered under the same name is refused
    // too.
    if (entry == nullptr || entry->info != &intf) {
        throw ERemotableError(std::string("Interface ") + intf.name + " is not registered");
    }
    return *entry;
}

const TMethodDesc& MethodOf(const TInterfaceEntry& entry, std::string_view method) {
    const TMethodDesc* desc = entry.FindMethodDesc(method);
    if (desc == nullptr) {
        throw ERemotableError("Interface " + std::string(entry.info->name) + " has no operation " +
                              std::string(method));
    }
    return *desc;
}

} // namespace

TValue ZeroValue(const TTypeRef& type) {
    // A TValue points at text and bytes instead of holding them, so these empties are static to
    // stay valid after the return.
    static const std::string emptyText;
    static const TBytes emptyBytes;
    switch (type.kind) {
    case TKind::String:
        return &emptyText;
    case TKind::Int:
        return std::int32_t{0};
    case TKind::Long:
        return std::int64_t{0};
    case TKind::Double:
        return 0.0;
    case TKind::Boolean:
        return false;
    case TKind::Decimal:
        return static_cast<const TXSDecimal*>(nullptr);
    case TKind::DateTime:
        return static_cast<const TXSDateTime*>(nullptr);
    case TKind::AnyType:
        return static_cast<const TAnyValue*>(nullptr);
    case TKind::Enumeration:
        return TEnumValue{&type.enm(), 0};
    case TKind::Array:
        return TArrayValue{&type.arr(), nullptr};
    case TKind::Complex:
        return static_cast<const TRemotable*>(nullptr);
    case TKind::Bytes:
        return &emptyBytes;
    }
    return &emptyText;
}

std::string WriteRequest(const TInterfaceInfo& intf, std::string_view method,
                         std::span<const TValue> args) {
    const TInterfaceEntry& entry = RegisteredInterface(intf);
    const TMethodDesc& desc = MethodOf(entry, method);
    // WriteEnvelope indexes args by parameter, so the count must be settled first.
    if (args.size() != desc.params.size()) {
        throw ERemotableError(std::string(method) + " takes " + std::to_string(desc.params.size()) +
                              " arguments, " + std::to_string(args.size()) + " given");
    }
    return WriteEnvelope(entry, desc, args);
}

std::string WriteEmptyRequest(const TInterfaceInfo& intf, std::string_view method) {
    const TInterfaceEntry& entry = RegisteredInterface(intf);
    const TMethodDesc& desc = MethodOf(entry, method);
    // Built from the parameter list, so the count always matches. In document style a non-nullable
    // decimal or date-time is then left out, a null object becomes xsi:nil and text an empty
    // element.
    std::vector<TValue> args;
    for (const TParamDesc& param : desc.params) {
        args.push_back(ZeroValue(param.type));
    }
    return WriteEnvelope(entry, desc, args);
}

std::string WriteElement(const TRemotable& object, std::string_view elementName) {
    XmlOut out;
    ValueWriter values(out);
    // Looked up before anything is written: the root needs the namespace, and an unregistered
    // class throws here. The object's direct fields use the same namespace and so share the root's
    // prefix.
    const TTypeEntry& entry =
        values.Registered(RemTypeRegistry().FindClass(object.ClassInfo()), object.ClassInfo().name);
    out.Start(entry.ns, std::string(elementName));
    out.Declare("xsi", XMLSchemaInstanceNamespace);
    out.Declare("xsd", XMLSchemaNamespace);
    values.Fields(object);
    out.End();
    return out.Finish();
}

} // namespace soaprt
