#pragma once
// The error the print kit raises when a document cannot reach its printer, port or file.

#include "rtl/exceptions.h"

namespace print {

class EPrintError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    std::string ClassName() const override { return "EPrintError"; }
};

} // namespace print
