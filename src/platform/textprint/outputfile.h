#pragma once
// The kit's outputs reach the disk through the product's one file writer (rtl/outputfile.h);
// here its failures become the kit's own error.

#include <string>
#include <string_view>

namespace textprint {

// Writes bytes as the whole content of path: a regular file is replaced atomically, a device
// or FIFO (a printer port) is written directly. Raises EPrintError naming the path and why.
void WriteOutput(const std::string& path, std::string_view bytes);

// Removes the file an output at path would replace (see rtl::RemoveOutputFile).
void RemoveOutput(const std::string& path);

// A port given as a path: a device, a pipe or a file.
inline void WriteToPort(const std::string& port, std::string_view bytes) {
    WriteOutput(port, bytes);
}

} // namespace textprint
