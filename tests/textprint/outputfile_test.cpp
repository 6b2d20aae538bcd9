// The atomic file writer: whatever pieces it is given, of any size and alignment, the file holds
// exactly their bytes once committed; dropped before, the previous file stays and nothing is left
// beside it.

#include "textprint/errors.h"
#include "textprint/outputfile.h"

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace textprint {
namespace {

using testing::FileBytes;
using testing::ReadFile;

// A copy of the bytes on a block boundary, as the dump hands out its pieces.
struct BlockAligned {
    // One byte more than the piece is allocated, so an empty piece still asks for a buffer of
    // non-zero size; the size member keeps the real length, which is what the writer is given.
    explicit BlockAligned(const std::string& bytes)
        : data(AllocateFileBuffer(bytes.size() + 1)), size(bytes.size()) {
        bytes.copy(data.get(), bytes.size());
    }
    FileBuffer data;
    std::size_t size;
};

TEST(AtomicFileWriter, FileHoldsEveryPieceInOrder) {
    constexpr std::size_t kMiB = 1024 * 1024;
    // The sizes sit on and next to 4096 bytes and 1 MiB. The empty list commits without a single
    // Write and expects an empty file; the last one starts with 100 bytes, so its 1 MiB piece
    // begins at offset 100, off any block boundary.
    const std::vector<std::vector<std::size_t>> cases = {
        {},
        {1},
        {4095},
        {4096},
        {4097},
        {kMiB - 1, 1, 4096, 3},
        {kMiB, kMiB, 12345},
        {3 * kMiB + 123},
        {100, kMiB, 4096, 5000, 2 * kMiB, 7},
    };
    const QTemporaryDir dir;
    for (const auto& sizes : cases) {
        // Both rounds use the same path, so every commit after the first also replaces an existing
        // file.
        for (const bool alignedPieces : {false, true}) {
            const std::string path = dir.filePath("saida.json").toStdString();
            std::string expected;
            {
                AtomicFileWriter file(path);
                char seed = 'a';
                for (const std::size_t size : sizes) {
                    const std::string piece = FileBytes(size, seed++);
                    expected += piece;
                    if (alignedPieces) {
                        // The copy is freed when this block ends, before Commit, so Write must be
                        // done with the caller's memory by the time it returns.
                        const BlockAligned copy(piece);
                        file.Write(std::string_view(copy.data.get(), copy.size));
                    } else {
                        file.Write(piece);
                    }
                }
                file.Commit();
            }
            EXPECT_EQ(ReadFile(QString::fromStdString(path)), expected)
                << sizes.size() << " pieces, " << expected.size() << " bytes";
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"saida.json"});
        }
    }
}

TEST(AtomicFileWriter, WithoutCommitThePreviousFileStays) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("saida.json").toStdString();
    WriteFileAtomically(path, "ANTERIOR");
    {
        // The writer is destroyed at the end of this scope with 3 MiB written and no Commit.
        AtomicFileWriter file(path);
        file.Write(FileBytes(3 * 1024 * 1024, 'x'));
    }
    EXPECT_EQ(ReadFile(QString::fromStdString(path)), "ANTERIOR");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"saida.json"});
}

mode_t PermissionsOf(const std::string& path) {
    // Zeroed because a failed stat is reported without stopping the function, which then returns
    // 0.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Sets the process's umask for a scope.
struct Umask {
    // umask returns the mask it replaces, so one call both sets the new one and saves the old.
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    mode_t previous;
};

TEST(AtomicFileWriter, ReplacedFileKeepsItsPermissionsNewFileFollowsTheUmask) {
    const Umask mask(022);
    const QTemporaryDir dir;
    // 0664 has the group write bit that umask 022 would clear, and 0444 denies writing to the old
    // file itself.
    for (const mode_t mode : {0600, 0640, 0664, 0444}) {
        const std::string path = dir.filePath("saida.prn").toStdString();
        // Without this, the file from the previous round would pass its mode on; in the first
        // round there is nothing to remove, which is no error.
        std::filesystem::remove(path);
        WriteFileAtomically(path, "ANTERIOR");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        WriteFileAtomically(path, "NOVO");
        EXPECT_EQ(ReadFile(QString::fromStdString(path)), "NOVO");
        EXPECT_EQ(PermissionsOf(path), mode) << std::oct << mode;
    }
    const std::string fresh = dir.filePath("nova.prn").toStdString();
    WriteFileAtomically(fresh, "NOVO");
    // 0666 without the bits of 022 is 0644.
    EXPECT_EQ(PermissionsOf(fresh), mode_t{0644});
}

TEST(AtomicFileWriter, MissingFolderIsAClearError) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("nao/existe.json").toStdString();
    try {
        // The constructor itself must throw, before any Write.
        AtomicFileWriter file(path);
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace textprint
