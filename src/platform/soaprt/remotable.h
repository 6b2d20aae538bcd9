#pragma once
// TRemotable: the base of every binding class and of the runtime's value classes. Objects are
// created empty and own what they hold; the live count lets tests see that nothing is left
// behind when an object graph is destroyed.

#include "soaprt/typeinfo.h"

namespace soaprt {

class TRemotable {
public:
    TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    virtual ~TRemotable();

    virtual const TClassInfo& ClassInfo() const = 0;

    // Number of TRemotable objects alive in the process.
    static long LiveCount();
};

} // namespace soaprt
