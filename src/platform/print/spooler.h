#pragma once
// The system's print spooler: the queues every print path asks about before it prints, and where
// raw jobs go. The platform talks to it through this small interface so that tests can stand in
// for it (see ScopedSpooler in print/hooks.h); production uses CUPS.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace print {

// A printer (queue) as the spooler reports it.
struct PrinterQueue {
    std::string name = {};
    bool isDefault = false;
    bool accepting = true;   // takes new jobs (a rejecting queue refuses them outright)
    bool enabled = true;     // prints the jobs it holds (a disabled queue keeps them waiting)
    std::string reason = {}; // the spooler's own word on its state, when it gives one
};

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

    // Every queue the spooler knows, by name. A spooler that keeps no state reports the
    // printers it knows of by name only: just the default, ready.
    virtual std::vector<PrinterQueue> Printers();
    // The queue of that name with its state; nothing when the spooler does not know it.
    virtual std::optional<PrinterQueue> Queue(const std::string& printer);
};

std::shared_ptr<RawSpooler> MakeCupsSpooler();

} // namespace print
