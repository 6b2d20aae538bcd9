/*
 * Reserves a hidden temporary file next to the target, lets the caller write to it, and renames it
 * on Confirmar. Without a successful Confirmar the destructor deletes it and the target stays as
 * it was.
 */
#include "forms/ArquivoTemporario.h"

#include "rtl/exceptions.h"

#include <QString>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <system_error>

namespace {

// A bare name such as "x.xls" has no parent path, so the current folder is used.
std::filesystem::path PastaDe(const std::filesystem::path& destino) {
    const auto pasta = destino.parent_path();
    return pasta.empty() ? std::filesystem::path(".") : pasta;
}

} // namespace

TArquivoTemporario::TArquivoTemporario(std::filesystem::path destino)
    : destino_(std::move(destino)) {
    // The same folder keeps the rename within one file system. For "x.xls" the pattern is
    // ".x.xls.XXXXXX", whose last six characters Qt replaces.
    const auto modelo = PastaDe(destino_) / ("." + destino_.filename().string() + ".XXXXXX");
    QTemporaryFile reserva(QString::fromStdString(modelo.string()));
    if (!reserva.open()) {
        throw rtl::Exception("Não foi possível criar o arquivo \"" + destino_.string() +
                             "\": " + reserva.errorString().toStdString());
    }
    // Otherwise the file would vanish with this local object; from here on the destructor is
    // responsible for removing it.
    reserva.setAutoRemove(false);
    temporario_ = std::filesystem::path(reserva.fileName().toStdString());
}

TArquivoTemporario::~TArquivoTemporario() {
    if (!confirmado_) {
        // The error code form is used because an exception leaving a destructor would end the
        // program.
        std::error_code ignorado;
        std::filesystem::remove(temporario_, ignorado);
    }
}

// Close the finished file before calling this, so that all its data is written. The umask can only
// be read by setting it, hence the two calls; a mask of 022 gives the file mode 0644.
void TArquivoTemporario::Confirmar() {
    // The reserved name is private to its owner; the finished file gets the usual permissions.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::chmod(temporario_.c_str(), 0666 & ~mascara);
    std::error_code erro;
    std::filesystem::rename(temporario_, destino_, erro);
    if (erro) {
        throw rtl::Exception("Não foi possível gravar o arquivo \"" + destino_.string() +
                             "\": " + erro.message());
    }
    // Set only after the rename succeeds, so a failure still leaves the temporary file to the
    // destructor.
    confirmado_ = true;
}
