// The host's invoice-selection form: its design-time SQL over the database and the settings of
// its print components. The invoice selection itself lives in QORDA.CLAUSULA_IN under CHAVE 1.

#include "mirror/U_Espelho_Nota_Saida.h"

#include <initializer_list>

namespace {

using Linhas = std::initializer_list<const char*>;

// Base SELECT of the invoice query; the mirror runs append the selection and the order.
constexpr const char* kSqlImprimeNota =
    "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.ORIGEM,\n"
    "       NOTA_SAIDA.CODIGO_EMPRESA, NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO,\n"
    "       NATUREZA.DESCRICAO_NATUREZA_OPERACAO, NATUREZA.DESTACA_ICMS,\n"
    "       CLIENTE.NOME_CLIENTE, CLIENTE.TIPO_PESSOA, CLIENTE.CGC_CPF CGC_CLIENTE,\n"
    "       NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.DATA_SAIDA,\n"
    "       CLIENTE.ENDERECO ENDERECO_CLIENTE, CLIENTE.BAIRRO BAIRRO_CLIENTE,\n"
    "       CLIENTE.CEP CEP_CLIENTE, CLIENTE.CIDADE CIDADE_CLIENTE, CLIENTE.FONE FONE_CLIENTE,\n"
    "       CLIENTE.UF UF_CLIENTE, CLIENTE.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_CLIENTE,\n"
    "       CLIENTE.SUFRAMA, CLIENTE.DATA_VALIDADE_SUFRAMA, CLIENTE.NOME_FANTASIA NOME_FANTAZIA,\n"
    "       NOTA_SAIDA.BASE_ICMS, NOTA_SAIDA.IMPOSTO_ICMS, NOTA_SAIDA.BASE_ICMS_SUBSTITUICAO,\n"
    "       NOTA_SAIDA.IMPOSTO_ICMS_SUBSTITUICAO, NOTA_SAIDA.VALOR_TOTAL_IPI,\n"
    "       NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.FRETE,\n"
    "       NOTA_SAIDA.DESPESAS_ACESSORIAS, NOTA_SAIDA.DESCONTO_PROMOCIONAL,\n"
    "       NOTA_SAIDA.DESCONTO_CONCEDIDO,\n"
    "       DECODE(NOTA_SAIDA.TIPO_FRETE, 'C', '1', '2') TIPO_FRETE, NOTA_SAIDA.PLACA_VEICULO,\n"
    "       TRANSP.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, TRANSP.ENDERECO "
    "ENDERECO_TRANSPORTADORA,\n"
    "       TRANSP.CIDADE CIDADE_TRANSPORTADORA, TRANSP.UF UF_TRANSPORTADORA,\n"
    "       TRANSP.CGC CGC_TRANSPORTADORA, TRANSP.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,\n"
    "       NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA,\n"
    "       NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO,\n"
    "       NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES, NOTA_SAIDA.SELO_FISCAL,\n"
    "       EMPRESA.RAZAO_SOCIAL EMPRESA, EMPRESA.ENDERECO EMDERECO,\n"
    "       EMPRESA.CIDADE || ' - ' || EMPRESA.UF CIDADE, EMPRESA.CNPJ, "
    "EMPRESA.INSCRICAO_ESTADUAL,\n"
    "       PARAMETROS.CATEGORIA_SEROSA, PARAMETROS.CALCULA_ICMS_SOBRE_FRETE,\n"
    "       TRIM(PEDIDO.NUMERO_PEDIDO || ' ' || PEDIDO.PEDIDO_CLIENTE) DADOS_PEDIDO,\n"
    "       NOTA_SAIDA.SEQUENCIAL_ROMANEIO,\n"
    "       (SELECT SUBSTR(GROUP_CONCAT(TO_CHAR(PARCELA.DATA_VENCIMENTO, 'DD/MM/YYYY'), ' '), 1, "
    "33)\n"
    "          FROM QORDA_FIN.PARCELA_NOTA_SAIDA PARCELA\n"
    "         WHERE PARCELA.SEQUENCIAL_NOTA_SAIDA = NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) "
    "DATAS_VENCIMENTO,\n"
    "       AGENTE.NOME_FANTASIA REPRESENTANTE_FANTASIA,\n"
    "       PEDIDO.ORDEM_CARREGAMENTO,\n"
    "       (SELECT MIN(CARGA.ORDEM_CARREGAMENTO) FROM QORDA_VEN.PEDIDO CARGA\n"
    "         WHERE CARGA.SEQUENCIAL_ROMANEIO = NOTA_SAIDA.SEQUENCIAL_ROMANEIO) "
    "MENOR_ORDEM_CARREGAMENTO\n"
    "  FROM QORDA_VEN.NOTA_SAIDA NOTA_SAIDA\n"
    "  JOIN QORDA_FIS.NATUREZA_OPERACAO NATUREZA\n"
    "    ON NATUREZA.CODIGO_NATUREZA_OPERACAO = NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO\n"
    "  JOIN QORDA_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE\n"
    "  JOIN QORDA_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = NOTA_SAIDA.CODIGO_EMPRESA\n"
    "  LEFT JOIN QORDA_VEN.PARAMETROS PARAMETROS\n"
    "    ON PARAMETROS.CODIGO_EMPRESA = NOTA_SAIDA.CODIGO_EMPRESA\n"
    "  LEFT JOIN QORDA_VEN.TRANSPORTADORA TRANSP\n"
    "    ON TRANSP.CODIGO_TRANSPORTADORA = NOTA_SAIDA.CODIGO_TRANSPORTADORA\n"
    "  LEFT JOIN QORDA_VEN.PEDIDO PEDIDO ON PEDIDO.SEQUENCIAL_PEDIDO = "
    "NOTA_SAIDA.SEQUENCIAL_PEDIDO\n"
    "  LEFT JOIN QORDA_FIN.AGENTE AGENTE ON AGENTE.CODIGO_AGENTE = NOTA_SAIDA.CODIGO_AGENTE\n"
    " WHERE NOTA_SAIDA.CANCELADA = 0";

// Fragments of the item SQL: the columns every item SQL yields, the tables, and the total of the
// invoice's items repeated on every row.
constexpr Linhas kItemColunas = {
    "       PRODUTO.CODIGO_PRODUTO, PRODUTO.SEQUENCIAL_PRODUTO, PRODUTO.DESCRICAO,",
    "       ITEM.QUANTIDADE, ITEM.PESO_LIQUIDO, ITEM.VALOR_UNITARIO, ITEM.TOTAL_ITEM,",
    "       ITEM.ALIQUOTA_ICMS, ITEM.CODIGO_SITUACAO_TRIBUTARIA, ITEM.CODIGO_UNIDADE_MEDIDA,",
    "       NVL(ITEM.CODIGO_UNIDADE_MEDIDA_FATURAM, 'NULL') CODIGO_UNIDADE_MEDIDA_FATURAM,",
    "       PRODUTO.TIPO_FRETE, CLASSIF.CODIGO_CLASSIFICACAO, CLASSIF.CODIGO_NCM NCM,",
    "       ITEM.ALIQUOTA_IPI, ITEM.VALOR_IPI"};
// The inner join drops an item whose product row is missing, while the left join keeps one without
// a fiscal classification and leaves those columns null. The fragment ends inside the WHERE
// clause, so only text that may follow a condition can come after it, such as kOrdemItem or
// kSuframa.
constexpr Linhas kItemTabelas = {
    "  FROM QORDA_VEN.ITEM_SAIDA_PRODUTO ITEM",
    "  JOIN QORDA_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO",
    "  LEFT JOIN QORDA_FIS.CLASSIFICACAO_FISCAL CLASSIF",
    "    ON CLASSIF.ID_CLASSIFICACAO_FISCAL = PRODUTO.ID_CLASSIFICACAO_FISCAL",
    " WHERE ITEM.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};
// A scalar subquery, so it adds a column without changing the number of rows. It uses the same
// parameter name as kItemTabelas to total the invoice being listed, and its trailing comma means
// that more columns must follow.
constexpr Linhas kTotalProdutos = {
    "       (SELECT SUM(SOMA.TOTAL_ITEM) FROM QORDA_VEN.ITEM_SAIDA_PRODUTO SOMA",
    "         WHERE SOMA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA) TOTAL_PRODUTOS,"};
// Constants for the columns that only the Suframa row of kSuframa fills with real values. TIPO
// tells the two kinds of row apart: 'P' on items, 'S' on the discount.
constexpr Linhas kColunasSemSuframa = {
    "       0 DESCONTO_SUFRAMA, NULL OBSERVACOES_CORPO, 'P' TIPO, NULL OBSERVACAO_CORPO,"};
// Kept apart from the columns so that kTotalProdutos and kColunasSemSuframa can go between the
// keyword and kItemColunas.
constexpr Linhas kSelect = {"SELECT"};
constexpr Linhas kOrdemItem = {" ORDER BY ITEM.ITEM"};

// The grid's item query as designed (no TOTAL_PRODUTOS).
constexpr std::initializer_list<Linhas> kItemNota = {kSelect, kItemColunas, kItemTabelas,
                                                     kOrdemItem};

// Items of invoices that do not come from orders.
constexpr std::initializer_list<Linhas> kItemNotaServico = {
    kSelect, kTotalProdutos, kColunasSemSuframa, kItemColunas, kItemTabelas, kOrdemItem};

// Items of invoices from orders; a Suframa discount follows the items as a row without product.
constexpr Linhas kSuframa = {
    " UNION ALL",
    "SELECT 2, 0,",
    "       (SELECT SUM(SOMA.TOTAL_ITEM) FROM QORDA_VEN.ITEM_SAIDA_PRODUTO SOMA",
    "         WHERE SOMA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA),",
    "       SUFRAMA.VALOR_DESCONTO_SUFRAMA, 'Desconto Referente ICMS Suframa',",
    "       'S', 'Desconto Referente ICMS Suframa',",
    "       NULL, NULL, NULL, 0, 0, 0, 0, 0, NULL, NULL, 'NULL', NULL, NULL, NULL, 0, 0",
    "  FROM QORDA_VEN.NOTA_SAIDA SUFRAMA",
    " WHERE SUFRAMA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
    "   AND SUFRAMA.VALOR_DESCONTO_SUFRAMA > 0",
    ") ORDER BY ORDEM, ORDEM_ITEM"};
// Opens the parenthesis that the last line of kSuframa closes, so the two fragments must be used
// together. Items get ORDEM 1 and the discount row ORDEM 2, which puts the discount last whatever
// the item numbers are.
constexpr Linhas kMetodoCInicio = {"SELECT * FROM (", "SELECT 1 ORDEM, ITEM.ITEM ORDEM_ITEM,"};
// UNION ALL pairs columns by position, so both halves must have the same number in the same order.
// The item half has seven leading columns (ORDEM to OBSERVACAO_CORPO) plus the 16 of kItemColunas,
// 23 in all, and kSuframa lists 23 values to match. For example, its text 'NULL' is the 18th,
// under CODIGO_UNIDADE_MEDIDA_FATURAM. A column added to kItemColunas needs a value at the same
// place in kSuframa.
constexpr std::initializer_list<Linhas> kItemNotaMetodoC = {
    kMetodoCInicio, kTotalProdutos, kColunasSemSuframa, kItemColunas, kItemTabelas, kSuframa};

// Yields the single column OBSERVACAO, as kObservacaoZuriziro does, so code that reads the rows
// can work with either text.
constexpr Linhas kObservacao = {
    "SELECT OBS.OBSERVACAO FROM QORDA_VEN.NOTA_SAIDA_OBSERVACAO OBS",
    " WHERE OBS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY OBS.SEQUENCIA"};

// Loads with agents paid on delivery or distribution loads also name the load.
constexpr Linhas kObservacaoZuriziro = {
    "SELECT OBSERVACAO FROM (",
    "SELECT 1 ORDEM, OBS.SEQUENCIA, OBS.OBSERVACAO FROM QORDA_VEN.NOTA_SAIDA_OBSERVACAO OBS",
    " WHERE OBS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
    " UNION ALL",
    "SELECT 2, 0, 'ENTREGA PELO ROMANEIO ' || NOTA.SEQUENCIAL_ROMANEIO",
    "  FROM QORDA_VEN.NOTA_SAIDA NOTA",
    " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
    "   AND NOTA.SEQUENCIAL_ROMANEIO IS NOT NULL",
    ") ORDER BY ORDEM, SEQUENCIA"};

// Counts the orders with a TIPO_COMISSAO 3 agent on the loads of the selected invoices, including
// orders of those loads whose own invoices are not selected. IN rather than a join keeps two
// selected invoices of one load from doubling the count. An invoice without a load contributes a
// null, which matches no order. There is one row even when the count is 0.
constexpr Linhas kVerificaZuriziro = {
    "SELECT COUNT(*) QUANTIDADE",
    "  FROM QORDA_VEN.PEDIDO PEDIDO",
    "  JOIN QORDA_FIN.AGENTE AGENTE ON AGENTE.CODIGO_AGENTE = PEDIDO.CODIGO_AGENTE",
    " WHERE AGENTE.TIPO_COMISSAO = 3",
    "   AND PEDIDO.SEQUENCIAL_ROMANEIO IN (SELECT NOTA.SEQUENCIAL_ROMANEIO",
    "         FROM QORDA_VEN.NOTA_SAIDA NOTA",
    "        WHERE NOTA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM QORDA.CLAUSULA_IN WHERE CHAVE "
    "= 1))"};

// EXISTS over the one row of DUAL makes QUANTIDADE 0 or 1, however many selected invoices belong
// to a load with DISTRIBUIR 'C'. Unlike kVerificaZuriziro, it is a yes or no and not a number of
// orders.
constexpr Linhas kVerificaDistribuicao = {
    "SELECT COUNT(*) QUANTIDADE FROM DUAL",
    " WHERE EXISTS (SELECT 1 FROM QORDA_VEN.ROMANEIO ROMANEIO",
    "                 JOIN QORDA_VEN.NOTA_SAIDA NOTA",
    "                   ON NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "                WHERE ROMANEIO.DISTRIBUIR = 'C'",
    "                  AND NOTA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM QORDA.CLAUSULA_IN "
    "WHERE CHAVE = 1))"};

constexpr Linhas kParametros = {"SELECT PARAMETROS.* FROM QORDA_VEN.PARAMETROS PARAMETROS",
                                " WHERE PARAMETROS.CODIGO_EMPRESA = :CODIGO_EMPRESA"};

// The company and the destination state come from the invoice itself; the caller supplies just the
// invoice and the freight type. If the freight table has no entry for that combination, the result
// is empty.
constexpr Linhas kFrete = {
    "SELECT FRETE.ALIQUOTA_ICMS, FRETE.TIPO_FRETE, FRETE.VALOR_KG",
    "  FROM QORDA_VEN.NOTA_SAIDA NOTA",
    "  JOIN QORDA_VEN.TABELA_FRETE FRETE",
    "    ON FRETE.CODIGO_EMPRESA = NOTA.CODIGO_EMPRESA AND FRETE.UF_DESTINO = NOTA.UF",
    " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
    "   AND FRETE.TIPO_FRETE = :TIPO_FRETE"};

// An invoice without items still gives one row, with PESO_LIQUIDO null rather than 0.
constexpr Linhas kPesoNota = {
    "SELECT SUM(ITEM.PESO_LIQUIDO) PESO_LIQUIDO FROM QORDA_VEN.ITEM_SAIDA_PRODUTO ITEM",
    " WHERE ITEM.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};

// The two tables have no join condition: each is narrowed by its own parameter, and the product of
// the two puts both states on one row. If either is not found the result is empty. Nothing here
// checks that the company is the one on the invoice.
constexpr Linhas kPesquisaEmpresa = {"SELECT EMPRESA.UF UF_EMPRESA, NOTA.UF UF_NOTA",
                                     "  FROM QORDA_FIS.EMPRESA EMPRESA, QORDA_VEN.NOTA_SAIDA NOTA",
                                     " WHERE EMPRESA.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                     "   AND NOTA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"};

// One row per operation code and ICMS rate. Items of the same code with bases 100 and 50 at rate
// 18 and 30 at rate 12 give two rows: rate 12 with base 30, then rate 18 with base 150. OBSERVACAO
// is in the GROUP BY because it is selected without an aggregate.
constexpr Linhas kResumo = {
    "SELECT ITEM.CODIGO_NATUREZA_OPERACAO, SUM(ITEM.BASE_ICMS) BASE_CALCULO,",
    "       ITEM.ALIQUOTA_ICMS ALIQUOTA, SUM(ITEM.VALOR_ICMS) IMPOSTO_DEBITADO,",
    "       NATUREZA.OBSERVACAO",
    "  FROM QORDA_VEN.ITEM_SAIDA_PRODUTO ITEM",
    "  JOIN QORDA_FIS.NATUREZA_OPERACAO NATUREZA",
    "    ON NATUREZA.CODIGO_NATUREZA_OPERACAO = ITEM.CODIGO_NATUREZA_OPERACAO",
    " WHERE ITEM.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
    " GROUP BY ITEM.CODIGO_NATUREZA_OPERACAO, ITEM.ALIQUOTA_ICMS, NATUREZA.OBSERVACAO",
    " ORDER BY ITEM.CODIGO_NATUREZA_OPERACAO, ITEM.ALIQUOTA_ICMS"};

// The invoice grid: the selected invoices.
constexpr Linhas kNotaSaida = {
    "SELECT NOTA.SEQUENCIAL_NOTA_SAIDA, NOTA.NOTA_SAIDA, NOTA.DATA_EMISSAO,",
    "       CLIENTE.NOME_CLIENTE, NOTA.VALOR_TOTAL, NOTA.TIPO_FRETE",
    "  FROM QORDA_VEN.NOTA_SAIDA NOTA",
    "  JOIN QORDA_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA.CODIGO_CLIENTE",
    " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1)",
    " ORDER BY NOTA.NOTA_SAIDA"};

// Builds a query's SQL from fragments in the order given, one SQL line per string. Nothing is put
// between fragments, so commas, keywords and parentheses must come from them. Lines are appended
// without clearing the text first, so a second call on the same query would join two statements.
// The query is not opened and its parameters are not set.
void Desenhar(db::TQuery& query, const std::string& databaseName,
              std::initializer_list<Linhas> partes) {
    query.SetDatabaseName(databaseName);
    for (const Linhas& parte : partes)
        for (const char* linha : parte)
            query.SQL().Add(linha);
}

} // namespace

// Gives the queries their database and SQL text but opens none of them. SqlImprimeNota is filled
// in the initializer list because the body already reads it for Q_Imprime_Nota.
TF_Espelho_Nota_Saida::TF_Espelho_Nota_Saida(const std::string& databaseName, QObject* owner)
    : QObject(owner), SqlImprimeNota(kSqlImprimeNota) {
    setObjectName("F_Espelho_Nota_Saida");
    RDprint.TamanhoQteLinhas = 72;
    RDprint.TamanhoQteColunas = 170;
    RDprint.FonteTamanhoPadrao = textprint::TFonteTamanhoPadrao::S20cpp;
    RDprint.TamanhoQteLPP = textprint::TTamanhoQteLPP::Seis;
    RDprint.PortaComunicacao = "LPT1";
    RDprint.OpcoesPreview.Preview = false;
    RDprint.Titulo = "Espelho das Notas de Saida";
    // The column count is the one setting made on RDprint1; the other settings above apply to
    // RDprint alone and do not carry over.
    RDprint1.TamanhoQteColunas = 80;

    Q_Imprime_Nota.SetDatabaseName(databaseName);
    // The base text ends in a WHERE condition, so a selection added to it has to continue with
    // AND, and the order comes after that. SqlImprimeNota holds the same text apart from the
    // query.
    Q_Imprime_Nota.SQL().SetText(SqlImprimeNota);
    // The three item queries are not interchangeable: Q_Item_Nota has no TOTAL_PRODUTOS,
    // DESCONTO_SUFRAMA or TIPO column, the other two have them, and only Q_Item_Nota_MetodoC can
    // return the Suframa row.
    Desenhar(Q_Item_Nota, databaseName, kItemNota);
    Desenhar(Q_Item_Nota_MetodoC, databaseName, kItemNotaMetodoC);
    Desenhar(Q_Item_Nota_Servico, databaseName, kItemNotaServico);
    Desenhar(Q_Observacao, databaseName, {kObservacao});
    // The load line is sorted after the invoice's own remarks: remarks with SEQUENCIA 1 and 2
    // carry ORDEM 1, and the load line carries ORDEM 2 with SEQUENCIA 0. An invoice without a load
    // gets no such line.
    Desenhar(Q_ObservacaoZuriziro, databaseName, {kObservacaoZuriziro});
    // The same text as Q_Observacao in a separate query, so each has its own parameter value and
    // its own position in the rows.
    Desenhar(Q_Observacao_MetodoC, databaseName, {kObservacao});
    Desenhar(Q_VerificaZuriziro, databaseName, {kVerificaZuriziro});
    Desenhar(Q_VerificaDistribuicao, databaseName, {kVerificaDistribuicao});
    Desenhar(Q_Parametros, databaseName, {kParametros});
    Desenhar(Q_Frete, databaseName, {kFrete});
    Desenhar(Q_PesoNota, databaseName, {kPesoNota});
    Desenhar(Q_PesquisaEmpresa, databaseName, {kPesquisaEmpresa});
    Desenhar(Q_Resumo, databaseName, {kResumo});
    Desenhar(Q_Nota_Saida, databaseName, {kNotaSaida});
}

// Runs the queries that depend on the invoice selection as a whole. The rows under CHAVE 1 must be
// in QORDA.CLAUSULA_IN before the call, since the first three queries read them from there and
// take no parameter. After a change of selection it has to be called again. Each Close comes
// before its Open so that a repeated call does not meet a query still open on the previous
// selection.
void TF_Espelho_Nota_Saida::AbrirConsultasDaSelecao(double codigoEmpresa) {
    Q_Nota_Saida.Close();
    Q_Nota_Saida.Open();
    Q_VerificaZuriziro.Close();
    Q_VerificaZuriziro.Open();
    Q_VerificaDistribuicao.Close();
    Q_VerificaDistribuicao.Open();
    Q_Parametros.Close();
    // The value has to be in place before Open, which runs the statement with it. The company
    // comes from the caller and not from the selection, so one call loads the parameters of one
    // company. Without a PARAMETROS row for it, the query opens empty.
    Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(codigoEmpresa);
    Q_Parametros.Open();
}
