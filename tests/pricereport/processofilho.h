#pragma once
// Runs a qorda-host command in a child process, as qorda-host runs one command per process (the
// plug-in is loaded and unloaded by every run): the exit code, and the message of the exception
// that left the command (empty when none did).

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace ven119test {

struct Resultado {
    int codigo = -1;
    std::string mensagem;
};

// `comando` runs in the child; it returns the exit code, or throws and sets nothing. `falha` maps
// an exception to the exit code the host gives it (the message is taken from what()).
inline Resultado ExecutarEmProcessoFilho(const std::function<int()>& comando,
                                         const std::function<int(const std::exception&)>& falha) {
    int canal[2];
    if (pipe(canal) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        int codigo = -1;
        std::string mensagem;
        try {
            codigo = comando();
        } catch (const std::exception& e) {
            codigo = falha(e);
            mensagem = e.what();
        }
        const auto escrito = write(canal[1], mensagem.data(), mensagem.size());
        static_cast<void>(escrito);
        _exit(codigo);
    }
    close(canal[1]);
    Resultado resultado;
    std::array<char, 1024> buffer{};
    ssize_t n = 0;
    while ((n = read(canal[0], buffer.data(), buffer.size())) > 0) {
        resultado.mensagem.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(canal[0]);
    int estado = 0;
    waitpid(filho, &estado, 0);
    resultado.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return resultado;
}

} // namespace ven119test
