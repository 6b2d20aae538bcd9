/*
 * Holds back a run's output files: Stage gives the run a path in a private temporary folder and
 * records it with the real target, and Publish later carries each recorded result to its target,
 * in the order staged. Without Publish, staged targets stay as they were.
 */
#include "stagedoutputs.h"

#include "rtl/outputfile.h"
#include "textprint/rawprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// Port names are tested first because they need not exist as files. A path that stat cannot find
// is staged.
bool WrittenAsItGoes(const std::string& target) {
    if (textprint::IsClassicPortName(target))
        return true;
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Keeps a missing file (no value) apart from an empty one (an empty array): Publish removes the
// target for the first and writes an empty file for the second.
std::optional<QByteArray> Contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path + ": " + file.errorString().toStdString());
    return file.readAll();
}

const QString kFolderPrefix = QStringLiteral("qorda-run-");

QString FolderTemplate() {
    return QDir::temp().filePath(kFolderPrefix + QString::number(::getpid()) +
                                 QStringLiteral("-XXXXXX"));
}

// The folders of runs killed before they could remove their own ("qorda-run-PID-XXXXXX" whose
// process is gone), so that no copy of an output outlives the next run.
void RemoveFoldersOfEndedRuns() {
    const QDir temp = QDir::temp();
    const QStringList names =
        temp.entryList({kFolderPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool number = false;
        // In qorda-run-4312-aB3xYz the sections are qorda, run, 4312 and aB3xYz, so section 2 is
        // the process id.
        const pid_t pid = name.section(QLatin1Char('-'), 2, 2).toInt(&number);
        struct stat st {};
        const std::string path = temp.filePath(name).toStdString();
        // A pid of 0 or less would make kill address process groups instead of one process.
        if (!number || pid <= 0 || ::lstat(path.c_str(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        // Signal 0 only probes. Any error but ESRCH, such as EPERM, leaves the folder, as the
        // process may still run.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace

StagedOutputs::StagedOutputs() : folder_(FolderTemplate()) {
    // folder_ already exists here, but it carries this live process's id, so the sweep passes it
    // by.
    RemoveFoldersOfEndedRuns();
    if (!folder_.isValid())
        throw std::runtime_error("cannot create a temporary folder for the run's files: " +
                                 folder_.errorString().toStdString());
}

std::string StagedOutputs::Stage(const std::string& target) {
    if (target.empty() || WrittenAsItGoes(target))
        return target;
    // One folder per target: a dump and a PDF may share a file name.
    const QString folder = folder_.filePath(QString::number(staged_.size()));
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create a temporary folder for the run's files");
    const QString name = QFileInfo(QString::fromStdString(target)).fileName();
    const QString written = folder + '/' + (name.isEmpty() ? QStringLiteral("out") : name);
    if (IsRegularFile(target) && !QFile::copy(QString::fromStdString(target), written))
        throw std::runtime_error("cannot copy " + target + " for the run");
    // Recorded only after the copy succeeded; the new size names the next folder, 0 then 1.
    staged_.emplace_back(written.toStdString(), target);
    return staged_.back().first;
}

// A failure throws at once: targets before it are already in place, those after it untouched.
void StagedOutputs::Publish() const {
    for (const auto& [written, target] : staged_) {
        const std::optional<QByteArray> now = Contents(written);
        if (!now) {
            rtl::RemoveOutputFile(target);
            continue;
        }
        if (IsRegularFile(target) && Contents(target) == now)
            continue;
        rtl::OutputFile out(target);
        out.Write(std::string_view(now->constData(), static_cast<std::size_t>(now->size())));
        out.Commit();
    }
}

} // namespace host
