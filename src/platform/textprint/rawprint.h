#pragma once
// Sending a finished byte stream to its target: a raw job on a spooler printer, or the bytes
// written to a port (device or file). A job is submitted only once the whole stream sits in a
// temporary file, and only to a printer the spooler knows, so a failure never leaves half a job.

#include "textprint/hooks.h"
#include "textprint/piecebuffer.h"

#include <functional>
#include <string>

namespace textprint {

// True for the classic port names that stand for "the printer" (LPT1..LPT9, PRN, COM1..COM9),
// which here mean the spooler's default printer.
bool IsClassicPortName(const std::string& port);

// Writes a stream in pieces to whatever out leads to (see WriteEscP).
using StreamWriter = std::function<void(const PieceBuffer::HandOn& out)>;

// Raises EPrintError when the printer does not exist, is disabled or rejects jobs, the spooler
// refuses the job or the port cannot be written; a printer that cannot take the job gets none.
void SendRaw(const PrintTarget& target, const StreamWriter& stream, const std::string& title);

} // namespace textprint
