#pragma once
// The error the SOAP runtime raises: a value it cannot write, a type nobody registered, a text that
// is not a decimal or a date and time.

#include "rtl/exceptions.h"

namespace soaprt {

class ERemotableError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    std::string ClassName() const override { return "ERemotableException"; }
};

} // namespace soaprt
