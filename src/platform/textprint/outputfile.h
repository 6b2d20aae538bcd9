#pragma once
// Writing finished output to the file system. A regular file is written beside its final name and
// renamed over it once complete, so a reader never sees half a file; a device or pipe (a printer
// port such as /dev/usb/lp0) is written in place.

#include <string>
#include <string_view>

namespace textprint {

// Raises EPrintError naming the path when the file cannot be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// A port: an existing device or pipe is written directly, anything else as a regular file.
void WriteToPort(const std::string& port, std::string_view bytes);

} // namespace textprint
