#include "textprint/outputfile.h"

#include "textprint/errors.h"

#include "rtl/outputfile.h"

namespace textprint {

void WriteOutput(const std::string& path, std::string_view bytes) {
    try {
        rtl::WriteOutputFile(path, bytes);
    } catch (const rtl::EOutputFile& e) {
        throw EPrintError(e.Message());
    }
}

void RemoveOutput(const std::string& path) {
    try {
        rtl::RemoveOutputFile(path);
    } catch (const rtl::EOutputFile& e) {
        throw EPrintError(e.Message());
    }
}

} // namespace textprint
