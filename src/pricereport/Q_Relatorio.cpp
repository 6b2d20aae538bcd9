#include "Q_Relatorio.h"

#include "db/query.h"
#include "rtl/strutils.h"

#include <string>

namespace pricereport {

namespace {

// Three levels: the products with their prices (T1 ... T7 are the chosen tables of the
// company), the stock by the company's method, and the stock filter with the report order.
// Entry lots count only for the company of the report: a warehouse of 0 means every warehouse
// of that company, as the stock balance function does for method 'S'. The seven chosen tables
// take the same columns, join and condition each, built by one loop.
//
// The statement before the table columns.
constexpr const char* kInicio = R"sql(SELECT *
  FROM (SELECT TMP.*,
               CASE
                 WHEN TMP.FORMA_ESTOQUE_COMERCIAL = 'S' THEN
                   (SELECT S.PESO
                      FROM TABLE(QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(
                             :CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO, TMP.CODIGO_MATERIAL,
                             TRUNC(SYSDATE))) S)
                 WHEN TMP.FORMA_ESTOQUE_COMERCIAL IN ('F', 'C') THEN
                   (SELECT NVL(SUM(L.PESO), 0)
                      FROM QORDA_PCP.LOTE_ENTRADA L
                     WHERE L.SEQUENCIAL_PRODUTO = TMP.SEQUENCIAL_PRODUTO
                       AND L.CANCELADO = 0
                       AND L.EXPEDIDO = 0
                       AND (L.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO
                            OR :CODIGO_ALMOXARIFADO = 0)
                       AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA)
                 ELSE 0
               END ESTOQUE_PESO,
               CASE
                 WHEN TMP.FORMA_ESTOQUE_COMERCIAL = 'S' THEN
                   (SELECT S.QUANTIDADE
                      FROM TABLE(QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(
                             :CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO, TMP.CODIGO_MATERIAL,
                             TRUNC(SYSDATE))) S)
                 WHEN TMP.FORMA_ESTOQUE_COMERCIAL IN ('F', 'C') THEN
                   (SELECT COUNT(*)
                      FROM QORDA_PCP.LOTE_ENTRADA L
                     WHERE L.SEQUENCIAL_PRODUTO = TMP.SEQUENCIAL_PRODUTO
                       AND L.CANCELADO = 0
                       AND L.EXPEDIDO = 0
                       AND (L.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO
                            OR :CODIGO_ALMOXARIFADO = 0)
                       AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA)
                 ELSE 0
               END ESTOQUE_VOLUME,
               TRIM(USER) P_USUARIO
          FROM (SELECT DISTINCT
                       PR.CODIGO_PRODUTO,
                       PR.DESCRICAO DESCRICAO_PRODUTO,
)sql";

// The columns after the table columns, up to the joins of the tables.
constexpr const char* kMeio = R"sql(                       M.DESCRICAO DESCRICAO_MARCA,
                       PR.CODIGO_UNIDADE_MEDIDA,
                       P.FORMA_ESTOQUE_COMERCIAL,
                       PR.CODIGO_MATERIAL,
                       PR.SEQUENCIAL_PRODUTO,
                       :CODIGO_EMPRESA || ' - ' || EMP.RAZAO_SOCIAL P_EMPRESA,
                       DECODE(:quebra, 0, TO_CHAR(PR.CODIGO_LINHA, 'FM000000'), NULL) CODIGO_LINHA,
                       DECODE(:quebra, 0, PR.CODIGO_LINHA || ' - ' || PR.DESCRICAO_LINHA, NULL) DESCRICAO_LINHA,
                       DECODE(:quebra, 1, TO_CHAR(PR.CODIGO_GRUPO, 'FM00000000'), NULL) CODIGO_GRUPO,
                       DECODE(:quebra, 1, PR.CODIGO_GRUPO || ' - ' || PR.DESCRICAO_GRUPO, NULL) GRUPO,
                       DECODE(:quebra, 1, TO_CHAR(PR.CODIGO_FAMILIA, 'FM00000000'), NULL) CODIGO_FAMILIA,
                       DECODE(:quebra, 1, PR.CODIGO_FAMILIA || ' - ' || PR.DESCRICAO_FAMILIA, NULL) FAMILIA,
                       DECODE(:ordem_produto, 0, TO_CHAR(PR.CODIGO_PRODUTO, 'FM00000000'), PR.DESCRICAO) ORDEM_PRODUTO
                  FROM QORDA_VEN.V_PRODUTO PR
                  JOIN QORDA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  JOIN QORDA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  LEFT JOIN QORDA_MAT.MARCA M ON M.CODIGO_MARCA = PR.CODIGO_MARCA
)sql";

// The end, after the condition that some table prices the product.
constexpr const char* kFim = R"sql()) TMP)
 WHERE (:listar_itens_com_estoque = 0 OR (ESTOQUE_PESO > 0 AND ESTOQUE_VOLUME > 0))
 ORDER BY codigo_linha, descricao_linha, codigo_familia, familia, codigo_grupo, grupo,
          ordem_produto
)sql";

// The number and the price of each chosen table: NUMERO_TABELA_01 ... 07, PRECO_TABELA_01 ... 07.
std::string colunasDasTabelas() {
    std::string numeros;
    std::string precos;
    for (int n = 1; n <= kTabelas; ++n) {
        const std::string t = "T" + std::to_string(n);
        const std::string sufixo = (n < 10 ? "0" : "") + std::to_string(n);
        numeros += "                       MAX(" + t + ".NUMERO_TABELA) OVER () NUMERO_TABELA_" +
                   sufixo + ",\n";
        precos += "                       " + t + ".PRECO PRECO_TABELA_" + sufixo + ",\n";
    }
    return numeros + precos;
}

// Each chosen table Tn: its prices for the company, joined by product.
std::string juncoesDasTabelas() {
    std::string juncoes;
    for (int n = 1; n <= kTabelas; ++n) {
        const std::string t = "T" + std::to_string(n);
        juncoes +=
            "                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, "
            "IT.SEQUENCIAL_PRODUTO\n"
            "                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO "
            "IT, QORDA_VEN.PRODUTO PRD\n"
            "                              WHERE T.NUMERO_TABELA = :TABELA" +
            std::to_string(n) +
            "\n"
            "                                AND IT.SEQUENCIAL_TABELA_PRECO = "
            "T.SEQUENCIAL_TABELA_PRECO\n"
            "                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
            "                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) " +
            t + "\n                    ON " + t + ".SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO\n";
    }
    return juncoes;
}

// Some chosen table prices the product: two tables a line.
std::string algumaTabela() {
    std::string condicao = "                 WHERE PR.ATIVO = 'D'\n                   AND (";
    for (int n = 1; n <= kTabelas; ++n) {
        const bool primeiraDaLinha = n % 2 == 1;
        if (n > 1) {
            condicao += primeiraDaLinha ? "\n                        OR " : " OR ";
        }
        condicao += "T" + std::to_string(n) + ".SEQUENCIAL_PRODUTO IS NOT NULL";
    }
    return condicao;
}

const std::string& texto() {
    static const std::string sql = std::string(kInicio) + colunasDasTabelas() + kMeio +
                                   juncoesDasTabelas() + algumaTabela() + kFim;
    return sql;
}

} // namespace

const char* TextoQ_Relatorio() {
    return texto().c_str();
}

void PrepararQ_Relatorio(db::TQuery& query) {
    query.Close();
    query.SQL().SetText(texto());
}

void BindQ_Relatorio(db::TQuery& query, const FiltrosVEN119& filtros) {
    query.ParamByName("CODIGO_EMPRESA").SetAsInteger(filtros.CodigoEmpresa);
    for (int n = 0; n < kTabelas; ++n) {
        query.ParamByName("TABELA" + std::to_string(n + 1))
            .SetAsString(rtl::Trim(filtros.Tabelas[static_cast<std::size_t>(n)]));
    }
    query.ParamByName("CODIGO_ALMOXARIFADO").SetAsInteger(filtros.CodigoAlmoxarifado);
    query.ParamByName("quebra").SetAsInteger(filtros.Quebra);
    query.ParamByName("ordem_produto").SetAsInteger(filtros.OrdemProduto);
    query.ParamByName("listar_itens_com_estoque")
        .SetAsInteger(filtros.ListarItensComEstoque ? 1 : 0);
}

} // namespace pricereport
