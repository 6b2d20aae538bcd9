#pragma once
// Whether a queue would print a job now. Every print path asks before it makes the job: a queue
// that rejects jobs would lose it, and a disabled one would hold it and print it whenever someone
// enables the queue, long after the user was told it failed and printed it again elsewhere.

#include "print/spooler.h"

#include <string>

namespace print {

// Raises EPrintError, naming the queue, when the spooler does not know the printer, or the
// printer would not print a job now: it rejects jobs, or it is disabled.
void CheckPrinterReady(RawSpooler& spooler, const std::string& printer);
// The same against the spooler in force (see hooks.h).
void CheckPrinterReady(const std::string& printer);

} // namespace print
