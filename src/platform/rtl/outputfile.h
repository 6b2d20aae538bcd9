#pragma once
// The one way the product writes a finished file: a PDF, a page dump, an ESC/P stream, a
// spreadsheet, the settings file or a new database.
//
// - A regular file (or a path that does not exist yet) is written beside its name and renamed
//   over it once complete and flushed to the disk, so a reader never sees half a file and a
//   failure keeps the old one; the new file keeps the old one's permissions. The folder is
//   synced after the rename, so the new name survives a power cut once Commit returns.
// - A symlink is followed, and the file it leads to is replaced the same way.
// - A character device or a FIFO (a printer port, /dev/null, a pipe) is written directly.
// - A file an open database lives in (see ProtectFile) is refused: it is never replaced.
// Every failure raises EOutputFile naming the file and the reason, and removes the file being
// written beside it. A run killed half-way leaves that file behind under a name that tells
// which process wrote it; the next writer of the same output removes it once that process is
// gone.
//
// While an OutputBatch is open, Commit (and RemoveOutputFile) only make the file ready: it is
// complete and on the disk beside its name, and it takes its place when the batch commits, with
// every other file of the run. A run that fails drops the batch and leaves every earlier file as
// it was. Devices are still written as the bytes come: nothing can be held back there.

#include "rtl/exceptions.h"

#include <string>
#include <string_view>

namespace rtl {

class EOutputFile : public Exception {
public:
    using Exception::Exception;
    std::string ClassName() const override { return "EOutputFile"; }
};

class OutputFile {
public:
    // Opens the output of path; raises EOutputFile when it cannot be written.
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without Commit: the file being written is removed and the old one stays.
    ~OutputFile();

    // Where the bytes go until Commit: the file beside the target, or the device itself. A
    // writer that opens files by name (SQLite, libxlsxwriter) writes here and closes its own
    // handle before Commit.
    const std::string& WritingPath() const { return writing_; }
    // The file replaced on Commit, symlinks followed.
    const std::string& Target() const { return target_; }

    void Write(std::string_view bytes);
    // Flushes the bytes to the disk and puts the file in place.
    void Commit();

private:
    [[noreturn]] void fail(int error);
    void openBeside();
    void discard();
    void writeOut(std::string_view bytes);
    void flush();

    std::string path_;    // as given, for messages
    std::string target_;  // symlinks followed
    std::string writing_; // target_ itself for a device
    int fd_ = -1;
    bool device_ = false;
    std::string pending_; // small pieces gathered into fewer writes
};

// The files one run writes, replaced together once the run has succeeded (see above). One batch
// is open at a time in a process, whichever thread writes: a batch opened while another is
// open joins it, and only the outer one commits. Without Commit every file made ready is
// removed and the old ones stay.
class OutputBatch {
public:
    OutputBatch();
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;
    ~OutputBatch();

    // Puts every file made ready in its place (or removes the ones the run removed), in the
    // order they were made ready, then syncs their folders. A failure names the user's file;
    // the files not yet in place are dropped.
    void Commit();
    // Whether this batch is the one that commits (not joined to an outer one).
    bool Outer() const { return outer_; }

private:
    bool outer_;
    bool done_ = false;
};

// Writes bytes as the whole content of path (see OutputFile).
void WriteOutputFile(const std::string& path, std::string_view bytes);

// Removes the regular file an output at path would replace (symlinks followed), for a run that
// has nothing to write there and must not leave an earlier run's file looking like its own. A
// device, a missing file or a protected one is left as it is.
void RemoveOutputFile(const std::string& path);

// The file at path may not be replaced while owner holds it (compared by device and inode, so
// another name of the same file is caught too). Paths that do not name a file are ignored.
void ProtectFile(const void* owner, const std::string& path);
// Ends every protection owner holds.
void ReleaseFiles(const void* owner);

} // namespace rtl
