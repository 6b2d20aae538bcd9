/*
 * Turns the list of refused texts into one message and raises it as an exception. DescreverRecusas
 * builds the text from Linha and Trecho, and ConferirRecusas throws only when that text is not
 * empty.
 */
#include "mirror/recusas.h"

#include "rtl/exceptions.h"
#include "rtl/utf8.h"

#include <algorithm>

namespace mirror {
namespace {

// A refused text may be a whole observation; the message names enough of it to find it.
constexpr std::size_t kTextoMaximo = 40;

std::string Trecho(const std::string& texto) {
    // The limit counts bytes, so an accented text may show fewer than 40 characters.
    if (texto.size() <= kTextoMaximo)
        return texto;
    // A plain cut at byte 40 could split a multi-byte character and leave invalid UTF-8 in the
    // message.
    return texto.substr(0, rtl::Utf8PrefixLength(texto, kTextoMaximo)) + "...";
}

std::string Linha(const textprint::TRDprintErro& recusa) {
    return "Página " + std::to_string(recusa.pagina) + ", linha " + std::to_string(recusa.linha) +
           ", coluna " + std::to_string(recusa.coluna) + ": \"" + Trecho(recusa.texto) + "\"";
}

} // namespace

std::string DescreverRecusas(const std::vector<textprint::TRDprintErro>& recusas) {
    if (recusas.empty())
        return {};
    // The heading counts all refusals, not just the ones listed below it.
    std::string mensagem = std::to_string(recusas.size()) +
                           (recusas.size() == 1 ? " texto não pôde ser impresso"
                                                : " textos não puderam ser impressos") +
                           "; o restante foi impresso:";
    const std::size_t listadas = std::min(recusas.size(), kRecusasListadas);
    for (std::size_t i = 0; i < listadas; ++i)
        mensagem += "\n" + Linha(recusas[i]);
    // With 25 refusals, 20 get a line and this adds "... e mais 5."
    if (recusas.size() > listadas)
        mensagem += "\n... e mais " + std::to_string(recusas.size() - listadas) + ".";
    return mensagem;
}

void ConferirRecusas(const textprint::TRDprint& rd) {
    const std::string mensagem = DescreverRecusas(rd.Erros());
    if (!mensagem.empty())
        throw rtl::Exception(mensagem);
}

} // namespace mirror
