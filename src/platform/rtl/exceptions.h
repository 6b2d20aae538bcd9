#pragma once
// The exception kinds every layer raises. Code does not catch database errors where they arise:
// they travel to the one installed handler, which shows them.

#include <stdexcept>
#include <string>

namespace rtl {

// Base of every error the library raises on purpose; carries the text meant for the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
    // The class name shown in technical reports ("EDatabaseError", "EConvertError", ...).
    virtual std::string ClassName() const { return "Exception"; }
};

// The silent abort: ends the current action without any message.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    std::string ClassName() const override { return "EAbort"; }
};

// A text that is not a number or a date, or a value out of range for the conversion asked.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    std::string ClassName() const override { return "EConvertError"; }
};

// A Variant that cannot become the type asked for (Null to a number, for one).
class EVariantError : public Exception {
public:
    using Exception::Exception;
    std::string ClassName() const override { return "EVariantTypeCastError"; }
};

// Raises EAbort.
[[noreturn]] inline void Abort() {
    throw EAbort();
}

} // namespace rtl
