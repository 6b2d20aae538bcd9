/*
 * Counts the living objects in an atomic, so several threads may create and destroy them, and
 * answers questions about class and enumeration descriptions.
 */
#include "soaprt/remotable.h"

#include "soaprt/errors.h"

#include <atomic>

namespace soaprt {

namespace {
std::atomic<long> liveObjects{0};
} // namespace

TRemotable::TRemotable() {
    ++liveObjects;
}

TRemotable::~TRemotable() {
    --liveObjects;
}

long TRemotable::LiveCount() {
    return liveObjects.load();
}

// Recurses to the root class first, so inherited properties come before a class's own. The
// pointers lead into the class descriptions and own nothing.
std::vector<const TPropInfo*> AllProps(const TClassInfo& cls) {
    std::vector<const TPropInfo*> props;
    if (cls.parent != nullptr) {
        props = AllProps(cls.parent());
    }
    for (const TPropInfo& prop : cls.props) {
        props.push_back(&prop);
    }
    return props;
}

std::string EnumWireName(const TEnumValue& value) {
    // A negative ordinal must be ruled out before the cast, which would turn it into a huge index.
    if (value.info == nullptr || value.ordinal < 0 ||
        static_cast<std::size_t>(value.ordinal) >= value.info->values.size()) {
        throw ERemotableError("Invalid value " + std::to_string(value.ordinal) +
                              " for enumeration " +
                              (value.info != nullptr ? value.info->name : "?"));
    }
    return value.info->values[static_cast<std::size_t>(value.ordinal)];
}

} // namespace soaprt
