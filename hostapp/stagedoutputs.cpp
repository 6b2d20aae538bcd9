#include "stagedoutputs.h"

#include "rtl/outputfile.h"
#include "textprint/rawprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <sys/stat.h>

namespace host {
namespace {

bool WrittenAsItGoes(const std::string& target) {
    if (textprint::IsClassicPortName(target))
        return true;
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

} // namespace

StagedOutputs::StagedOutputs() {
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
    std::string written =
        (folder + '/' + (name.isEmpty() ? QStringLiteral("out") : name)).toStdString();
    staged_.emplace_back(written, target);
    return written;
}

void StagedOutputs::Publish() {
    for (const auto& [written, target] : staged_) {
        QFile file(QString::fromStdString(written));
        if (!file.exists())
            continue; // the run wrote nothing there (a cancelled print dialog)
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the run's file " + written);
        const QByteArray bytes = file.readAll();
        rtl::OutputFile out(target);
        out.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        out.Commit();
    }
}

} // namespace host
