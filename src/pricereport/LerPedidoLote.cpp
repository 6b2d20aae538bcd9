// LerPedidoLote: the filters text and device of a batch run, read and checked.

#include "LoteVEN119.h"

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <charconv>

namespace pricereport {

namespace {

// The whole trimmed text must be one number within minimo and maximo. from_chars skips no blanks,
// hence the trim, and stops at the first foreign character, hence the test on fim: "12x" leaves it
// at the "x" and is refused. A leading "+" is refused too, and a number too large for 64 bits
// comes back as an error.
std::int64_t Inteiro(const std::string& nome, const std::string& valor, std::int64_t minimo,
                     std::int64_t maximo) {
    const std::string texto = rtl::Trim(valor);
    std::int64_t numero = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size() ||
        numero < minimo || numero > maximo) {
        throw rtl::Exception("Valor inválido para " + nome + ": \"" + valor + "\"");
    }
    return numero;
}

// Any number but 0 or 1 raises instead of counting as true.
bool Opcao(const std::string& nome, const std::string& valor) {
    return Inteiro(nome, valor, 0, 1) == 1;
}

// Expects the name already trimmed and in upper case. A name given twice keeps its last value.
void Atribuir(PedidoLote& pedido, const std::string& nome, const std::string& valor) {
    constexpr std::int64_t kMaximo = 999999999999;
    FiltrosVEN119& f = pedido.Filtros;
    for (int n = 0; n < kTabelas; ++n) {
        // TABELA1 fills index 0 and TABELA7 index 6; TABELA8 matches nothing here and ends as an
        // unknown filter.
        if (nome == "TABELA" + std::to_string(n + 1)) {
            f.Tabelas[static_cast<std::size_t>(n)] = valor;
            return;
        }
    }
    if (nome == "EMPRESA") {
        pedido.Empresa = Inteiro(nome, valor, 1, kMaximo);
    } else if (nome == "ALMOXARIFADO") {
        pedido.Almoxarifado = Inteiro(nome, valor, 0, kMaximo);
    } else if (nome == "QUEBRA") {
        f.Quebra = static_cast<int>(Inteiro(nome, valor, 0, 1));
    } else if (nome == "ORDEM") {
        f.OrdemProduto = static_cast<int>(Inteiro(nome, valor, 0, 1));
    } else if (nome == "ITENS_COM_ESTOQUE") {
        f.ListarItensComEstoque = Opcao(nome, valor);
    } else if (nome == "OCULTAR_ESTOQUE") {
        f.OcultarInformacaoEstoque = Opcao(nome, valor);
    } else if (nome == "DUMP") {
        pedido.Dump = valor;
    } else {
        throw rtl::Exception("Filtro desconhecido: \"" + nome + "\"");
    }
}

} // namespace

// The filter lines are read before the device and target, so a bad line is the error reported when
// several things are wrong.
PedidoLote LerPedidoLote(std::string_view filtros, std::string_view dispositivo,
                         std::string_view destino) {
    PedidoLote pedido;
    for (const std::string& linha : rtl::SplitLines(filtros)) {
        if (rtl::Trim(linha).empty()) {
            continue;
        }
        const auto igual = linha.find('=');
        if (igual == std::string::npos) {
            throw rtl::Exception("Filtro sem \"=\": \"" + linha + "\"");
        }
        // Only the name is normalised: " tabela1 = 15" gives "TABELA1" and " 15". The value keeps
        // its blanks and any further "=", so a dump path arrives exactly as written.
        Atribuir(pedido, rtl::UpperCase(rtl::Trim(linha.substr(0, igual))),
                 linha.substr(igual + 1));
    }
    pedido.Dispositivo = rtl::UpperCase(rtl::Trim(dispositivo));
    if (pedido.Dispositivo != kDispositivoPdf && pedido.Dispositivo != kDispositivoImpressora) {
        throw rtl::Exception("Dispositivo desconhecido: \"" + std::string(dispositivo) +
                             "\" (PDF ou PRINTER)");
    }
    pedido.Destino = std::string(destino);
    // The trim serves this test only; the target itself is stored with its blanks.
    if (rtl::Trim(pedido.Destino).empty()) {
        throw rtl::Exception(pedido.Dispositivo == kDispositivoPdf
                                 ? "Informe o arquivo PDF."
                                 : "Informe o nome da impressora.");
    }
    return pedido;
}

} // namespace pricereport
