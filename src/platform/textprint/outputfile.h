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

} // namespace textprint
