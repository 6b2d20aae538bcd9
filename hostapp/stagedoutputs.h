#pragma once
// The files a mirror run writes (its page dump, its PDF, a print file) go first to a private
// folder, each starting as a copy of the file it will replace, so that the library writes,
// replaces or removes them there as it would in place. Once the run is over they are put in
// place (Publish), or dropped when the run was cut off (the server lost midway): the pages of
// such a run are not the print asked for, and a file of them would pass for it. Devices, pipes
// and printer port names are written as they go: nothing can be held back there. The folder
// carries the process id; the next run removes the folder of a run that was killed.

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

    // Where the run is to write `target` (a file of the same name in the private folder, so
    // that a ".pdf" still reads as one), or `target` itself when it is a device, a pipe or a
    // port name.
    std::string Stage(const std::string& target);
    // Makes every target what the run left in its place: the new file, each whole or not at all
    // and never over the open database (rtl::OutputFile), or no file where the run removed it.
    // A target the run left as it was is not touched.
    void Publish() const;

private:
    QTemporaryDir folder_;
    std::vector<std::pair<std::string, std::string>> staged_; // written, target
};

} // namespace host
