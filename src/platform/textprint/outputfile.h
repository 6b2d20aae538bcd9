#pragma once
// The kit's outputs reach the disk through the product's one file writer (rtl/outputfile.h);
// here its failures become the kit's own error.

#include "textprint/errors.h"

#include "rtl/outputfile.h"

#include <string>
#include <string_view>

namespace textprint {

// Writes bytes as the whole content of path: a regular file is replaced atomically, a device
// or FIFO (a printer port) is written directly. Raises EPrintError naming the path and why.
void WriteOutput(const std::string& path, std::string_view bytes);

// The same for an output written piece by piece: write(file) hands its pieces to file.Write,
// and the file is put in place once write returns.
template <typename Writer> void WriteOutputWith(const std::string& path, Writer&& write) {
    try {
        rtl::OutputFile file(path);
        write(file);
        file.Commit();
    } catch (const rtl::EOutputFile& e) {
        throw EPrintError(e.Message());
    }
}

// Removes the file an output at path would replace (see rtl::RemoveOutputFile).
void RemoveOutput(const std::string& path);

} // namespace textprint
