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

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        fail(path, file.errorString());
    }
    writeAll(file, path, bytes);
    if (!file.commit()) {
        fail(path, file.errorString());
    }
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
