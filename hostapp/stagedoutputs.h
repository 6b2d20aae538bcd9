#pragma once
// The files a run writes (its page dump, its PDF, a print file) take their places only once the
// whole run has succeeded. The library writes them into a private folder; a run that fails half
// way (the server lost after some invoices, say) leaves the old files as they were and creates
// none. Devices, pipes and printer port names are written as they go: nothing can be held back
// there.

#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace host {

class StagedOutputs {
public:
    StagedOutputs();
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // Where the run is to write `target` (its own name in the private folder, so that a ".pdf"
    // still reads as one), or `target` itself when it is a device, a pipe or a port name.
    std::string Stage(const std::string& target);
    // Puts every file the run wrote in place of its target, each whole or not at all, and
    // never over the open database (rtl::OutputFile).
    void Publish();

private:
    QTemporaryDir folder_;
    std::vector<std::pair<std::string, std::string>> staged_; // written, target
};

} // namespace host
