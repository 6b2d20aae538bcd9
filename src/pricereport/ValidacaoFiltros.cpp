/*
 * Looks up a warehouse's name or a price table's description within one company through
 * ConsultaValor, and words the message for a table that is not found.
 */
#include "ValidacaoFiltros.h"

#include "NumeroTabela.h"

#include "datamodule/U_Datamodule_Library.h"

#include <optional>

namespace pricereport {

rtl::Variant NomeAlmoxarifado(std::int64_t empresa, std::int64_t almoxarifado) {
    return ConsultaValor("qorda_mat.v_almoxarifado", "nome", "codigo_almoxarifado",
                         "codigo_empresa = " + std::to_string(empresa), rtl::Variant(almoxarifado));
}

rtl::Variant DescricaoTabelaListavel(std::int64_t empresa, std::string_view texto) {
    const std::optional<std::int64_t> numero = NumeroTabela(texto);
    // Text that names no table ends here with a Null, before any query is made.
    if (!numero)
        return {};
    // Closed, not cancelled and single-price are conditions of the lookup itself, so a table
    // failing one gives the same result as an unknown number.
    return ConsultaValor(
        "qorda_ven.tabela_preco", "descricao", "numero_tabela",
        "situacao = 'F' and cancelado = 0 and tipo_preco = 'UN' and codigo_empresa = " +
            std::to_string(empresa),
        rtl::Variant(*numero));
}

std::string TabelaNaoLocalizada(std::string_view texto) {
    return "Atenção! Tabela " + std::string(texto) +
           " não localizada. A Tabela precisa estar Ativa, com situação Fechada e ser do Tipo "
           "Único!";
}

} // namespace pricereport
