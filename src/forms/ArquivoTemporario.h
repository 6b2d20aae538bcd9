#pragma once
// A file written beside its target under a temporary name and moved into place only once it is
// complete, so that a failed export never leaves a partial file where the user looks for it.

#include <filesystem>

class TArquivoTemporario {
public:
    // Reserves a unique temporary name in the target's folder. Raises rtl::Exception when the
    // folder does not exist or does not take a new file.
    explicit TArquivoTemporario(std::filesystem::path destino);
    // Removes the temporary file unless it was moved into place.
    ~TArquivoTemporario();
    TArquivoTemporario(const TArquivoTemporario&) = delete;
    TArquivoTemporario& operator=(const TArquivoTemporario&) = delete;

    const std::filesystem::path& Caminho() const { return temporario_; }
    const std::filesystem::path& Destino() const { return destino_; }

    // Moves the finished file onto the target (replacing it). Raises rtl::Exception on failure.
    void Confirmar();

private:
    std::filesystem::path destino_;
    std::filesystem::path temporario_;
    bool confirmado_ = false;
};
