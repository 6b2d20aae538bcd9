// The atomic file writer: whatever pieces it is given, of any size and alignment, the file holds
// exactly their bytes once committed; dropped before, the previous file stays and nothing is left
// beside it.

#include "textprint/errors.h"
#include "textprint/outputfile.h"

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace textprint {
namespace {

using testing::ReadFile;

// Bytes that differ from block to block, so that a misplaced block shows.
std::string Pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7 + i / 4096));
    }
    return bytes;
}

// A copy of the bytes on a block boundary, as the dump hands out its pieces.
struct BlockAligned {
    explicit BlockAligned(const std::string& bytes)
        : data(AllocateFileBuffer(bytes.size() + 1)), size(bytes.size()) {
        bytes.copy(data.get(), bytes.size());
    }
    FileBuffer data;
    std::size_t size;
};

TEST(AtomicFileWriter, FileHoldsEveryPieceInOrder) {
    constexpr std::size_t kMiB = 1024 * 1024;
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
        for (const bool alignedPieces : {false, true}) {
            const std::string path = dir.filePath("saida.json").toStdString();
            std::string expected;
            {
                AtomicFileWriter file(path);
                char seed = 'a';
                for (const std::size_t size : sizes) {
                    const std::string piece = Pattern(size, seed++);
                    expected += piece;
                    if (alignedPieces) {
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
        AtomicFileWriter file(path);
        file.Write(Pattern(3 * 1024 * 1024, 'x'));
    }
    EXPECT_EQ(ReadFile(QString::fromStdString(path)), "ANTERIOR");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"saida.json"});
}

TEST(AtomicFileWriter, MissingFolderIsAClearError) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("nao/existe.json").toStdString();
    try {
        AtomicFileWriter file(path);
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace textprint
