/*
 * Registers a class and the types its properties lead to in the shared type registry, and reads
 * text back out of written XML. RegisterReached opens the "test" unit scope, then ReachClass and
 * Reach call each other through properties and array items, looking each type up before
 * registering it. On the way back, Parse hands over an owned document and TextOf searches it by
 * local name.
 */
#include "test_registration.h"

#include "soaprt/registrationlog.h"
#include "soaprt/typeregistry.h"

#include <cstring>

namespace soaptest {

namespace {
void Reach(const soaprt::TTypeRef& type);

void ReachClass(const soaprt::TClassInfo& cls) {
    auto& types = soaprt::RemTypeRegistry();
    if (types.FindClass(cls) != nullptr) {
        return;
    }
    // Must come before the walk over the properties: a class that reaches itself again is then
    // found above and the recursion ends.
    types.RegisterXSClass(cls, cls.ns, cls.name, cls.localName);
    for (const soaprt::TPropInfo* prop : soaprt::AllProps(cls)) {
        Reach(prop->type);
    }
}

void Reach(const soaprt::TTypeRef& type) {
    auto& types = soaprt::RemTypeRegistry();
    switch (type.kind) {
    case soaprt::TKind::Enumeration:
        if (types.FindEnum(type.enm()) == nullptr) {
            types.RegisterXSInfo(type.enm(), type.enm().ns, type.enm().name);
        }
        break;
    case soaprt::TKind::Array:
    case soaprt::TKind::Bytes:
        // As with classes, the array is registered before its item is followed, so an item type
        // leading back to it stops here.
        if (types.FindArray(type.arr()) == nullptr) {
            types.RegisterXSInfo(type.arr(), type.arr().ns, type.arr().name);
            Reach(type.arr().item);
        }
        break;
    case soaprt::TKind::Complex:
        ReachClass(type.cls());
        break;
    default:
        break;
    }
}
} // namespace

void RegisterReached(const soaprt::TClassInfo& cls) {
    const soaprt::TRegistrationUnitScope scope("test");
    if (cls.parent != nullptr) {
        ReachClass(cls.parent());
    }
    ReachClass(cls);
}

XmlDoc Parse(const std::string& xml) {
    // Malformed input yields a null document, which callers have to check. XML_PARSE_NONET keeps
    // the parser off the network.
    return XmlDoc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "message.xml", nullptr,
                                XML_PARSE_NONET),
                  xmlFreeDoc);
}

namespace {
xmlNodePtr Find(xmlNodePtr node, const std::string& localName) {
    // Checks a node, then its children, then its next sibling, which is document order. libxml2
    // keeps the prefix out of node->name, so prefixed elements match too.
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE &&
            std::strcmp(reinterpret_cast<const char*>(node->name), localName.c_str()) == 0) {
            return node;
        }
        if (xmlNodePtr found = Find(node->children, localName)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

std::string TextOf(xmlDocPtr doc, const std::string& localName) {
    xmlNodePtr node = Find(xmlDocGetRootElement(doc), localName);
    if (node == nullptr) {
        return {};
    }
    // libxml2 returns an allocated copy, so it is copied into the string before being freed.
    xmlChar* text = xmlNodeGetContent(node);
    std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return result;
}

} // namespace soaptest
