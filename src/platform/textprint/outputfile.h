#pragma once
// Writing finished output to the file system. A regular file is written beside its final name and
// renamed over it once complete, so a reader never sees half a file; a device or pipe (a printer
// port such as /dev/usb/lp0) is written in place.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace textprint {

// Memory a file written by AtomicFileWriter takes as it is: it starts on a block boundary.
inline constexpr std::size_t kFileBlock = 4096;
struct FileBufferFree {
    void operator()(char* p) const { ::operator delete[](p, std::align_val_t{kFileBlock}); }
};
using FileBuffer = std::unique_ptr<char, FileBufferFree>;
inline FileBuffer AllocateFileBuffer(std::size_t size) {
    return FileBuffer(new (std::align_val_t{kFileBlock}) char[size]);
}

// A regular file written in pieces and put in place only by Commit; dropped without Commit, it
// leaves whatever was at the path before, and a file it replaces passes on its permissions. Each
// step raises EPrintError naming the path.
//
// The pieces go to the disk around the page cache where the file system allows it (whole blocks
// from an aligned buffer): a dump of a long run is tens of megabytes, and copied through the
// cache it would cost the copy and push the run's own data out of the processor caches. The rest
// of the file, and file systems that refuse such writes, go the usual way. Commit makes the data
// durable before the file takes the path.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    void Write(std::string_view bytes);
    void Commit();

private:
    [[noreturn]] void fail(const std::string& reason) const;
    void writeAll(const char* data, std::size_t size);
    void flushBlocks();
    void leaveDirect();
    void discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool direct_ = false;
    FileBuffer staging_; // pieces gathered into whole blocks
    std::size_t staged_ = 0;
};

// Raises EPrintError naming the path when the file cannot be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// A port: an existing device or pipe is written directly, anything else as a regular file.
void WriteToPort(const std::string& port, std::string_view bytes);

} // namespace textprint
