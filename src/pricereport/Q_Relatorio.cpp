#include "Q_Relatorio.h"

#include "db/query.h"
#include "rtl/strutils.h"

#include <string>

namespace pricereport {

namespace {

// Three levels: the products with their prices (T1 ... T7 are the chosen tables of the
// company), the stock by the company's method, and the stock filter with the report order.
// Entry lots count only for the company of the report: a warehouse of 0 means every warehouse
// of that company, as the stock balance function does for method 'S'.
constexpr const char* kTexto = R"sql(SELECT *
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
                       MAX(T1.NUMERO_TABELA) OVER () NUMERO_TABELA_01,
                       MAX(T2.NUMERO_TABELA) OVER () NUMERO_TABELA_02,
                       MAX(T3.NUMERO_TABELA) OVER () NUMERO_TABELA_03,
                       MAX(T4.NUMERO_TABELA) OVER () NUMERO_TABELA_04,
                       MAX(T5.NUMERO_TABELA) OVER () NUMERO_TABELA_05,
                       MAX(T6.NUMERO_TABELA) OVER () NUMERO_TABELA_06,
                       MAX(T7.NUMERO_TABELA) OVER () NUMERO_TABELA_07,
                       T1.PRECO PRECO_TABELA_01,
                       T2.PRECO PRECO_TABELA_02,
                       T3.PRECO PRECO_TABELA_03,
                       T4.PRECO PRECO_TABELA_04,
                       T5.PRECO PRECO_TABELA_05,
                       T6.PRECO PRECO_TABELA_06,
                       T7.PRECO PRECO_TABELA_07,
                       M.DESCRICAO DESCRICAO_MARCA,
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
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA1
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T1
                    ON T1.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA2
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T2
                    ON T2.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA3
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T3
                    ON T3.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA4
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T4
                    ON T4.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA5
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T5
                    ON T5.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA6
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T6
                    ON T6.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                  LEFT JOIN (SELECT T.NUMERO_TABELA, PRD.CODIGO_PRODUTO, IT.PRECO, IT.SEQUENCIAL_PRODUTO
                               FROM QORDA_VEN.TABELA_PRECO T, QORDA_VEN.ITEM_PRECO IT, QORDA_VEN.PRODUTO PRD
                              WHERE T.NUMERO_TABELA = :TABELA7
                                AND IT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                AND PRD.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                                AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA) T7
                    ON T7.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
                 WHERE PR.ATIVO = 'D'
                   AND (T1.SEQUENCIAL_PRODUTO IS NOT NULL OR T2.SEQUENCIAL_PRODUTO IS NOT NULL
                        OR T3.SEQUENCIAL_PRODUTO IS NOT NULL OR T4.SEQUENCIAL_PRODUTO IS NOT NULL
                        OR T5.SEQUENCIAL_PRODUTO IS NOT NULL OR T6.SEQUENCIAL_PRODUTO IS NOT NULL
                        OR T7.SEQUENCIAL_PRODUTO IS NOT NULL)) TMP)
 WHERE (:listar_itens_com_estoque = 0 OR (ESTOQUE_PESO > 0 AND ESTOQUE_VOLUME > 0))
 ORDER BY codigo_linha, descricao_linha, codigo_familia, familia, codigo_grupo, grupo,
          ordem_produto
)sql";

} // namespace

const char* TextoQ_Relatorio() {
    return kTexto;
}

void PrepararQ_Relatorio(db::TQuery& query) {
    query.Close();
    query.SQL().SetText(kTexto);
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
