#include "textprint/outputfile.h"

#include "textprint/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), file_(std::make_unique<QSaveFile>(QString::fromStdString(path_))) {
    // Callers write in large pieces already; the device's own buffer would only copy them again.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(path_, file_->errorString());
    }
}

AtomicFileWriter::~AtomicFileWriter() = default; // an uncommitted QSaveFile removes its copy

void AtomicFileWriter::Write(std::string_view bytes) {
    writeAll(*file_, path_, bytes);
}

void AtomicFileWriter::Commit() {
    if (!file_->commit()) {
        fail(path_, file_->errorString());
    }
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
