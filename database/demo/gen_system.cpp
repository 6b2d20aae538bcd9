// The installation's configuration row, session rows that are not the host's hand-over, and
// online-accounting errors waiting to be shown.

#include "context.h"
#include "inserter.h"

namespace qordadb::demo {

namespace {

// Each field goes to one column of QORDA.QORDA_SESSION, in this order: NAME, C_VALUE, N_VALUE. So
// order is stored as a plain number in N_VALUE.
struct SessionRow {
    const char* name;
    const char* value;
    int order;
};

// None of these is a hand-over row: the marker "*BDE*" must begin the name, in upper case.
constexpr SessionRow kSessionRows[] = {
    {"PRG#ULTIMA_TELA", "F_ESPELHO_NOTA_SAIDA", 1},
    {"SESSAO*BDE*ANTERIOR", "ENCERRADA", 2},
    {"*bde*LANGUAGE", "2", 3},
    {"VERSAO_CLIENTE", "2024.06.1", 4},
};

struct AccountingError {
    int company;
    // Days after context.firstDay, not a day of the month: 10 gives the date ten days after the
    // first.
    int day;
    const char* key;
    const char* kind;
    const char* document;
    const char* description;
};

// The company codes are literals written as they stand to CODIGO_EMPRESA. The second description
// holds a CR LF, so its text spans two lines.
constexpr AccountingError kAccountingErrors[] = {
    {1, 10, "NF-10003", "NFS", "10003",
     "CTB_ONLINE: CONTA CONTABIL NAO CADASTRADA PARA A NATUREZA DE OPERACAO 5910 "
     "(REMESSA EM BONIFICACAO)."},
    {1, 12, "NF-10007", "NFS", "10007",
     "CTB_ONLINE: CENTRO DE CUSTO INATIVO PARA O HISTORICO PADRAO 120.\r\nVERIFIQUE O "
     "CADASTRO DE CENTROS DE CUSTO."},
    {2, 15, "NF-20004", "NFS", "20004",
     "CTB_ONLINE: PERIODO CONTABIL 01/2024 ENCERRADO PARA A EMPRESA 2."},
};

} // namespace

// Fills three tables in turn, each through its own Inserter. It reads pautaTable and firstDay from
// the context, so both must be set before the call.
void GenerateSystem(Context& context) {
    Inserter config(*context.connection, "QORDA.CONFIG_QORDA",
                    {"ID_CONFIG", "NOME_INSTALACAO", "CALCULO_FATURAMENTO", "TABELA_PAUTA",
                     "CODIGO_EMPRESA_PADRAO", "CASAS_DECIMAIS_PRECO", "VERSAO_BANCO",
                     "DATA_ATUALIZACAO"});
    // Values follow the column list above by position; the dates are fixed too, which keeps the
    // row the same on every run.
    config.Row({1, "QORDA - DEMONSTRACAO", "METODO_C", context.pautaTable, 1, 4, "2024.06",
                rtl::EncodeDate(2024, 6, 30)});

    Inserter session(*context.connection, "QORDA.QORDA_SESSION", {"NAME", "C_VALUE", "N_VALUE"});
    for (const SessionRow& row : kSessionRows)
        session.Row({row.name, row.value, row.order});

    Inserter log(*context.connection, "QORDA_FIS.LOG_CONTABILIZACAO",
                 {"SEQUENCIAL_LOG", "CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO",
                  "DESCRICAO_ERRO", "PENDENTE"});
    int sequential = 0;
    // Numbering follows the array, from 1 to 3, because the counter is raised before use. The
    // closing 1 is PENDENTE, which marks the error as still waiting.
    for (const AccountingError& e : kAccountingErrors)
        log.Row({++sequential, e.company, rtl::TDateTime(context.firstDay.value + e.day), e.key,
                 e.kind, e.document, e.description, 1});
}

} // namespace qordadb::demo
