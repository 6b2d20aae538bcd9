// The atomic file writer on a file system that takes the direct-I/O flag but refuses direct
// writes, as some network and FUSE file systems do: the rest of the file goes the usual way and
// the file holds every byte. This program wraps write() to play that file system; it runs apart
// from the other textprint tests so the wrapper touches nothing else.

#include "textprint/outputfile.h"

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>

namespace {

// While set, a write on a descriptor open for direct I/O fails with EINVAL once
// `directWritesLeft` of them went through.
std::atomic<bool> refuseDirect{false};
std::atomic<int> directWritesLeft{0};
std::atomic<int> refusals{0};

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto next = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    if (refuseDirect.load()) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_DIRECT) != 0 && directWritesLeft.fetch_sub(1) <= 0) {
            refusals.fetch_add(1);
            errno = EINVAL;
            return -1;
        }
    }
    return next(fd, data, size);
}

namespace textprint {
namespace {

using testing::FileBytes;
using testing::ReadFile;

// Sets the wrapper for a scope.
struct RefusedDirectWrites {
    explicit RefusedDirectWrites(int allowed) {
        directWritesLeft = allowed;
        refusals = 0;
        refuseDirect = true;
    }
    ~RefusedDirectWrites() { refuseDirect = false; }
    RefusedDirectWrites(const RefusedDirectWrites&) = delete;
    RefusedDirectWrites& operator=(const RefusedDirectWrites&) = delete;
};

// Whether files in the folder take the direct-I/O flag at all.
bool TakesDirectFlag(const QTemporaryDir& dir) {
    const std::string probe = dir.filePath("sonda").toStdString();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const bool takes = fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_DIRECT) == 0;
    if (fd >= 0)
        ::close(fd);
    ::unlink(probe.c_str());
    return takes;
}

TEST(AtomicFileWriterRefusedDirect, TheRestGoesTheUsualWayAndTheFileIsWhole) {
    constexpr std::size_t kMiB = 1024 * 1024;
    struct Case {
        int directWritesAllowed; // before the file system starts refusing
        std::size_t pieceSize;
        bool alignedPieces;
    };
    const Case cases[] = {
        {0, kMiB, true}, {0, 5000, false}, {1, kMiB, true}, {2, 4096, true}, {1, 12345, false},
    };
    const QTemporaryDir dir;
    if (!TakesDirectFlag(dir))
        GTEST_SKIP() << "the temporary folder's file system never writes directly";
    const std::string path = dir.filePath("saida.json").toStdString();
    const std::string bytes = FileBytes(4 * kMiB + 321, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.directWritesAllowed << " allowed, pieces of "
                                          << c.pieceSize << (c.alignedPieces ? " aligned" : ""));
        {
            const RefusedDirectWrites refused(c.directWritesAllowed);
            AtomicFileWriter file(path);
            const FileBuffer aligned = AllocateFileBuffer(c.pieceSize);
            for (std::size_t at = 0; at < bytes.size(); at += c.pieceSize) {
                const std::string_view piece = std::string_view(bytes).substr(at, c.pieceSize);
                if (c.alignedPieces) {
                    piece.copy(aligned.get(), piece.size());
                    file.Write(std::string_view(aligned.get(), piece.size()));
                } else {
                    file.Write(piece);
                }
            }
            file.Commit();
            EXPECT_EQ(refusals.load(), 1) << "the writer asked for direct writes again";
        }
        EXPECT_EQ(ReadFile(QString::fromStdString(path)), bytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"saida.json"});
    }
}

} // namespace
} // namespace textprint
