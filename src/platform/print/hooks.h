#pragma once
// The spooler every print path of the platform talks to: the report kit's printer output and the
// text kit's raw jobs alike ask it whether a queue takes jobs, list its queues in the print
// dialog and, for raw jobs, hand it the job. It starts as CUPS; a test (or a host without a
// spooler) replaces it for a scope with ScopedSpooler, which puts the previous one back.

#include "print/spooler.h"

#include <memory>

namespace print {

// The spooler in force.
RawSpooler& Spooler();

class ScopedSpooler {
public:
    explicit ScopedSpooler(std::shared_ptr<RawSpooler> spooler);
    ~ScopedSpooler();
    ScopedSpooler(const ScopedSpooler&) = delete;
    ScopedSpooler& operator=(const ScopedSpooler&) = delete;

private:
    std::shared_ptr<RawSpooler> saved_;
};

} // namespace print
