#include "rtl/outputfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rtl {

namespace {

// --- files that must not be replaced ---------------------------------------------------------

struct FileId {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileId&) const = default;
};

struct Protected {
    std::mutex lock;
    std::multimap<const void*, FileId> files;
};

Protected& protectedFiles() {
    static Protected instance;
    return instance;
}

bool isProtected(const struct stat& st) {
    Protected& p = protectedFiles();
    const std::lock_guard guard(p.lock);
    const FileId id{st.st_dev, st.st_ino};
    for (const auto& [owner, file] : p.files) {
        if (file == id) {
            return true;
        }
    }
    return false;
}

// --- names -------------------------------------------------------------------------------------

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to: symlinks followed (each relative one from its own folder), up to
// the first name that is not a link or does not exist yet. 0, or the errno of the failure.
int followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            return errno;
        }
        link.resize(static_cast<std::size_t>(size));
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return ELOOP;
}

// A file beside the target is named "<target>.<pid>-<n>.tmp"; the pid tells whether the
// process that wrote it is still there.
constexpr std::string_view kSuffix = ".tmp";

bool processGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The pid of a name "<name>.<pid>-<n>.tmp", or 0 for any other name.
pid_t writerOf(std::string_view entry, std::string_view name) {
    if (entry.size() <= name.size() + 1 + kSuffix.size() || !entry.starts_with(name) ||
        entry[name.size()] != '.' || !entry.ends_with(kSuffix)) {
        return 0;
    }
    const std::string_view middle =
        entry.substr(name.size() + 1, entry.size() - name.size() - 1 - kSuffix.size());
    pid_t pid = 0;
    unsigned serial = 0;
    const char* const end = middle.data() + middle.size();
    const auto [afterPid, pidError] = std::from_chars(middle.data(), end, pid);
    if (pidError != std::errc{} || afterPid == end || *afterPid != '-') {
        return 0;
    }
    const auto [afterSerial, serialError] = std::from_chars(afterPid + 1, end, serial);
    return serialError == std::errc{} && afterSerial == end && pid > 0 ? pid : 0;
}

// Removes what killed writers of the same target left behind.
void removeLeftovers(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t pid = writerOf(entry->d_name, name);
        if (pid != 0 && processGone(pid)) {
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
        }
    }
}

// 0, or the errno of the failure; a file system that cannot sync a folder has nothing to do.
int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

// --- the open batch ------------------------------------------------------------------------------

// A file made ready while a batch is open: the written file beside the target (empty for a
// removal) and the names for the message.
struct Ready {
    std::string path;    // as the user gave it
    std::string target;  // symlinks followed
    std::string written; // complete and synced; empty: the target is to be removed
};

struct Batch {
    std::mutex lock;
    int depth = 0; // batches open (the outer one and those joined to it)
    std::vector<Ready> files;
};

Batch& openBatch() {
    static Batch instance;
    return instance;
}

void dropReady(std::vector<Ready>& files) {
    for (const Ready& file : files) {
        if (!file.written.empty()) {
            ::unlink(file.written.c_str());
        }
    }
    files.clear();
}

// Hands a ready file to the open batch; false when no batch is open. A later file for the same
// target supersedes an earlier one (a run that writes an output twice keeps its last).
bool holdInBatch(Ready file) {
    Batch& batch = openBatch();
    const std::lock_guard guard(batch.lock);
    if (batch.depth == 0) {
        return false;
    }
    for (Ready& held : batch.files) {
        if (held.target == file.target) {
            if (!held.written.empty()) {
                ::unlink(held.written.c_str());
            }
            held = std::move(file);
            return true;
        }
    }
    batch.files.push_back(std::move(file));
    return true;
}

} // namespace

// --- OutputFile --------------------------------------------------------------------------------

OutputFile::OutputFile(const std::string& path) : path_(path), target_(path) {
    if (path.empty()) {
        throw EOutputFile("Não foi possível gravar: nenhum arquivo foi indicado.");
    }
    if (const int error = followLinks(target_); error != 0) {
        fail(error);
    }
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && isProtected(st)) {
        throw EOutputFile("Não foi possível gravar \"" + path_ +
                          "\": é o banco de dados aberto e não pode ser substituído.");
    }
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            fail(errno);
        }
        device_ = true;
        writing_ = target_;
        return;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        fail(EISDIR);
    }
    if (exists && !S_ISREG(st.st_mode)) {
        throw EOutputFile("Não foi possível gravar \"" + path_ +
                          "\": não é um arquivo comum nem uma porta de impressora.");
    }
    removeLeftovers(target_);
    openBeside();
    // A replaced file keeps its permissions, as an edit in place would.
    if (exists && ::fchmod(fd_, st.st_mode & 07777) != 0) {
        fail(errno);
    }
}

// A name beside the target that no other writer holds, created with the permissions a new
// file gets (the umask applies).
void OutputFile::openBeside() {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        writing_ = target_ + "." + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
                   std::string(kSuffix);
        fd_ = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            return;
        }
        if (errno != EEXIST) {
            const int error = errno;
            writing_.clear();
            fail(error);
        }
    }
    writing_.clear();
    fail(EEXIST);
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (!device_ && !writing_.empty()) {
        ::unlink(writing_.c_str());
    }
    writing_.clear();
}

void OutputFile::fail(int error) {
    discard();
    throw EOutputFile("Não foi possível gravar \"" + path_ + "\": " + std::strerror(error));
}

// Writers such as the PDF writer hand over many small pieces; they go out in writes of this size.
constexpr std::size_t kPending = 64 * 1024;

void OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) {
        fail(EBADF);
    }
    if (pending_.size() + bytes.size() < kPending) {
        pending_ += bytes;
        return;
    }
    flush();
    writeOut(bytes);
}

void OutputFile::flush() {
    writeOut(pending_);
    pending_.clear();
}

void OutputFile::writeOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail(written < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputFile::Commit() {
    if (fd_ < 0) {
        fail(EBADF);
    }
    flush();
    if (device_) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            fail(errno);
        }
        writing_.clear();
        return;
    }
    // A sync is of the file, not of the descriptor: this one also brings to the disk what a
    // writer by name (SQLite, libxlsxwriter) put there through its own.
    if (::fdatasync(fd_) != 0) {
        fail(errno);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        fail(errno);
    }
    // The target may have become the open database since this writer started.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && isProtected(st)) {
        discard();
        throw EOutputFile("Não foi possível gravar \"" + path_ +
                          "\": é o banco de dados aberto e não pode ser substituído.");
    }
    if (holdInBatch({path_, target_, writing_})) {
        writing_.clear(); // the batch owns it now
        return;
    }
    if (::rename(writing_.c_str(), target_.c_str()) != 0) {
        fail(errno);
    }
    writing_.clear();
    // The new name lives in the folder: until the folder reaches the disk, a power cut may bring
    // back the old file (or none) although the run said it was done.
    if (const int error = syncFolder(folderOf(target_)); error != 0) {
        fail(error);
    }
}

// --- OutputBatch -------------------------------------------------------------------------------

OutputBatch::OutputBatch() {
    Batch& batch = openBatch();
    const std::lock_guard guard(batch.lock);
    outer_ = batch.depth++ == 0;
}

OutputBatch::~OutputBatch() {
    Batch& batch = openBatch();
    const std::lock_guard guard(batch.lock);
    --batch.depth;
    if (outer_ && !done_) {
        dropReady(batch.files);
    }
}

void OutputBatch::Commit() {
    done_ = true;
    if (!outer_) {
        return;
    }
    Batch& batch = openBatch();
    std::vector<Ready> files;
    {
        const std::lock_guard guard(batch.lock);
        files.swap(batch.files);
    }
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Ready& file = files[i];
        struct stat st {};
        const bool exists = ::stat(file.target.c_str(), &st) == 0;
        const bool removal = file.written.empty();
        if (removal && (!exists || !S_ISREG(st.st_mode) || isProtected(st))) {
            continue; // nothing there to remove, or nothing a run may remove
        }
        if (exists && isProtected(st)) {
            std::vector<Ready> rest(files.begin() + static_cast<std::ptrdiff_t>(i), files.end());
            dropReady(rest);
            throw EOutputFile("Não foi possível gravar \"" + file.path +
                              "\": é o banco de dados aberto e não pode ser substituído.");
        }
        int error = 0;
        if (!removal) {
            error = ::rename(file.written.c_str(), file.target.c_str()) == 0 ? 0 : errno;
        } else if (::unlink(file.target.c_str()) != 0) {
            error = errno == ENOENT ? 0 : errno;
        }
        if (error != 0) {
            std::vector<Ready> rest(files.begin() + static_cast<std::ptrdiff_t>(i), files.end());
            dropReady(rest);
            throw EOutputFile(std::string(removal ? "Não foi possível remover \""
                                                  : "Não foi possível gravar \"") +
                              file.path + "\": " + std::strerror(error));
        }
        const std::string folder = folderOf(file.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    for (const std::string& folder : folders) {
        if (const int error = syncFolder(folder); error != 0) {
            throw EOutputFile("Não foi possível gravar na pasta \"" + folder +
                              "\": " + std::strerror(error));
        }
    }
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    file.Write(bytes);
    file.Commit();
}

void RemoveOutputFile(const std::string& path) {
    std::string target = path;
    int error = followLinks(target);
    struct stat st {};
    if (error == 0 && holdInBatch({path, target, {}})) {
        return;
    }
    if (error == 0 && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !isProtected(st) &&
        ::unlink(target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0 && error != ENOENT) {
        throw EOutputFile("Não foi possível remover \"" + path + "\": " + std::strerror(error));
    }
}

void ProtectFile(const void* owner, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return;
    }
    Protected& p = protectedFiles();
    const std::lock_guard guard(p.lock);
    p.files.emplace(owner, FileId{st.st_dev, st.st_ino});
}

void ReleaseFiles(const void* owner) {
    Protected& p = protectedFiles();
    const std::lock_guard guard(p.lock);
    p.files.erase(owner);
}

} // namespace rtl
