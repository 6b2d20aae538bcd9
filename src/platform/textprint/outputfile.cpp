/*
 * Serves callers whose content is already whole in memory, and removes outputs with the same error
 * translation as writing.
 */
#include "textprint/outputfile.h"

namespace textprint {

void WriteOutput(const std::string& path, std::string_view bytes) {
    WriteOutputWith(path, [bytes](rtl::OutputFile& file) { file.Write(bytes); });
}

void RemoveOutput(const std::string& path) {
    try {
        rtl::RemoveOutputFile(path);
    } catch (const rtl::EOutputFile& e) {
        throw EPrintError(e.Message());
    }
}

} // namespace textprint
