#pragma once
// Where raw print jobs go: the system's print spooler. The kit talks to it through this small
// interface so that tests can stand in for it (see hooks.h); production uses CUPS.

#include <memory>
#include <string>

namespace textprint {

class RawSpooler {
public:
    virtual ~RawSpooler() = default;
    // True when the spooler knows a printer (queue) of that name.
    virtual bool PrinterExists(const std::string& printer) = 0;
    // The spooler's default printer; empty when there is none.
    virtual std::string DefaultPrinter() = 0;
    // Queues the whole file as one raw job (no filtering) and returns the job number;
    // raises EPrintError when the spooler refuses it.
    virtual int Submit(const std::string& printer, const std::string& file,
                       const std::string& title) = 0;
};

std::shared_ptr<RawSpooler> MakeCupsSpooler();

} // namespace textprint
