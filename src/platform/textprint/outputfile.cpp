#include "textprint/outputfile.h"

#include "textprint/errors.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace textprint {

namespace {

[[noreturn]] void fail(const std::string& path, const QString& reason) {
    throw EPrintError("Não foi possível gravar em \"" + path + "\": " + reason.toStdString());
}

void writeAll(QIODevice& device, const std::string& path, std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (device.write(bytes.data(), size) != size) {
        fail(path, device.errorString());
    }
}

// Pieces smaller than this are gathered before they are written.
constexpr std::size_t kStaging = 1024 * 1024;

bool aligned(const char* data, std::size_t size) {
    return reinterpret_cast<std::uintptr_t>(data) % kFileBlock == 0 && size % kFileBlock == 0;
}

std::string lastError() {
    return std::strerror(errno);
}

// A name beside the final one that no other writer holds, created with the permissions a new
// file gets (the process's umask applies).
int createBeside(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A file that replaces another keeps its permissions, as an edit of it in place would; a new one
// keeps those it was created with.
bool keepPermissionsOf(const std::string& path, int fd) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) {
        return true;
    }
    return ::fchmod(fd, existing.st_mode & 0777) == 0;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
    fd_ = createBeside(path_, temporary_);
    if (fd_ < 0) {
        const std::string reason = lastError();
        temporary_.clear();
        fail(reason);
    }
    if (!keepPermissionsOf(path_, fd_)) {
        const std::string reason = lastError();
        discard();
        fail(reason);
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    direct_ = flags >= 0 && ::fcntl(fd_, F_SETFL, flags | O_DIRECT) == 0;
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

// Drops the file being written; whatever was at the path stays.
void AtomicFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void AtomicFileWriter::fail(const std::string& reason) const {
    throw EPrintError("Não foi possível gravar em \"" + path_ + "\": " + reason);
}

// Direct writes stop here: a file system that refuses them takes the rest the usual way.
void AtomicFileWriter::leaveDirect() {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) {
        fail(lastError());
    }
    direct_ = false;
}

void AtomicFileWriter::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno == EINVAL && direct_) {
            leaveDirect();
            continue;
        }
        if (written <= 0) {
            fail(lastError());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Writes the whole blocks gathered so far and keeps the rest at the front.
void AtomicFileWriter::flushBlocks() {
    const std::size_t whole = staged_ / kFileBlock * kFileBlock;
    writeAll(staging_.get(), whole);
    std::memmove(staging_.get(), staging_.get() + whole, staged_ - whole);
    staged_ -= whole;
}

void AtomicFileWriter::Write(std::string_view bytes) {
    // Written as they are when nothing waits before them: on the usual way any piece, directly
    // a piece of whole blocks on a block boundary.
    if (staged_ == 0 && (!direct_ || aligned(bytes.data(), bytes.size()))) {
        writeAll(bytes.data(), bytes.size());
        return;
    }
    if (!staging_) {
        staging_ = AllocateFileBuffer(kStaging);
    }
    while (!bytes.empty()) {
        const std::size_t take = std::min(bytes.size(), kStaging - staged_);
        std::memcpy(staging_.get() + staged_, bytes.data(), take);
        staged_ += take;
        bytes.remove_prefix(take);
        if (staged_ == kStaging) {
            flushBlocks();
        }
    }
}

void AtomicFileWriter::Commit() {
    if (staged_ > 0) {
        flushBlocks();
        if (direct_) { // less than a block is left: it goes the usual way
            leaveDirect();
        }
        writeAll(staging_.get(), staged_);
        staged_ = 0;
    }
    if (::fdatasync(fd_) != 0) {
        fail(lastError());
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        fail(lastError());
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail(lastError());
    }
    temporary_.clear();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileWriter file(path);
    file.Write(bytes);
    file.Commit();
}

void WriteToPort(const std::string& port, std::string_view bytes) {
    const QFileInfo info(QString::fromStdString(port));
    if (!info.exists() || info.isFile() || info.isDir()) {
        WriteFileAtomically(port, bytes);
        return;
    }
    QFile device(info.filePath());
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(port, device.errorString());
    }
    writeAll(device, port, bytes);
}

} // namespace textprint
