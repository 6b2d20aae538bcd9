#pragma once
// Writing finished output to the file system. A regular file is written beside its final name and
// renamed over it once complete, so a reader never sees half a file; a device or pipe (a printer
// port such as /dev/usb/lp0) is written in place.

#include <memory>
#include <string>
#include <string_view>

class QSaveFile;

namespace textprint {

// A regular file written in pieces and put in place only by Commit; dropped without Commit, it
// leaves whatever was at the path before. Each step raises EPrintError naming the path.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    void Write(std::string_view bytes);
    void Commit();

private:
    std::string path_;
    std::unique_ptr<QSaveFile> file_;
};

// Raises EPrintError naming the path when the file cannot be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// A port: an existing device or pipe is written directly, anything else as a regular file.
void WriteToPort(const std::string& port, std::string_view bytes);

} // namespace textprint
