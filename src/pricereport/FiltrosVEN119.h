#pragma once
// The filters of the multiple price tables report (VEN119), as plain values: what the filter
// window collects and what the batch entry point reads from its text. The report run takes them
// as they stand; checking the codes is the caller's business.

#include <array>
#include <cstdint>
#include <string>

namespace pricereport {

inline constexpr int kTabelas = 7;

struct FiltrosVEN119 {
    std::int64_t CodigoEmpresa = 0;
    std::int64_t CodigoAlmoxarifado = 0; // 0: every warehouse
    // The texts of the seven table rows as typed; trimmed when bound. An empty row is no table.
    std::array<std::string, kTabelas> Tabelas{};
    int Quebra = 0;       // 0 product line, 1 family and group
    int OrdemProduto = 0; // 0 code, 1 alphabetical
    bool ListarItensComEstoque = false;
    bool OcultarInformacaoEstoque = false;
};

} // namespace pricereport
