// Reference tables: states, units of measure, natures of operation, fiscal classification,
// company permissions.

#include "context.h"
#include "inserter.h"

namespace qordadb::demo {

namespace {

// The rate is a percentage, so 18 means 18 percent; the sales generator divides by 100 when it
// computes the tax.
struct State {
    const char* uf;
    const char* name;
    int ibge;
    double icms;
    const char* region;
};

// Each uf is also the key under which the rate is kept in the context, so it has to match the uf
// of customers and companies exactly. EX stands for destinations abroad and has a zero rate.
constexpr State kStates[] = {
    {"AC", "ACRE", 12, 19, "NORTE"},
    {"AL", "ALAGOAS", 27, 19, "NORDESTE"},
    {"AM", "AMAZONAS", 13, 20, "NORTE"},
    {"AP", "AMAPA", 16, 18, "NORTE"},
    {"BA", "BAHIA", 29, 20.5, "NORDESTE"},
    {"CE", "CEARA", 23, 20, "NORDESTE"},
    {"DF", "DISTRITO FEDERAL", 53, 20, "CENTRO-OESTE"},
    {"ES", "ESPIRITO SANTO", 32, 17, "SUDESTE"},
    {"GO", "GOIAS", 52, 19, "CENTRO-OESTE"},
    {"MA", "MARANHAO", 21, 22, "NORDESTE"},
    {"MG", "MINAS GERAIS", 31, 18, "SUDESTE"},
    {"MS", "MATO GROSSO DO SUL", 50, 17, "CENTRO-OESTE"},
    {"MT", "MATO GROSSO", 51, 17, "CENTRO-OESTE"},
    {"PA", "PARA", 15, 19, "NORTE"},
    {"PB", "PARAIBA", 25, 20, "NORDESTE"},
    {"PE", "PERNAMBUCO", 26, 20.5, "NORDESTE"},
    {"PI", "PIAUI", 22, 21, "NORDESTE"},
    {"PR", "PARANA", 41, 19.5, "SUL"},
    {"RJ", "RIO DE JANEIRO", 33, 20, "SUDESTE"},
    {"RN", "RIO GRANDE DO NORTE", 24, 18, "NORDESTE"},
    {"RO", "RONDONIA", 11, 19.5, "NORTE"},
    {"RR", "RORAIMA", 14, 20, "NORTE"},
    {"RS", "RIO GRANDE DO SUL", 43, 17, "SUL"},
    {"SC", "SANTA CATARINA", 42, 17, "SUL"},
    {"SE", "SERGIPE", 28, 19, "NORDESTE"},
    {"SP", "SAO PAULO", 35, 18, "SUDESTE"},
    {"TO", "TOCANTINS", 17, 20, "NORTE"},
    {"EX", "EXTERIOR", 99, 0, "EXTERIOR"},
};

struct Unit {
    const char* code;
    const char* description;
};

// Covers the units used by kPackings in gen_products.cpp. A packing with a new unit needs a row
// here as well.
constexpr Unit kUnits[] = {
    {"KG", "QUILOGRAMA"}, {"CX", "CAIXA"}, {"PC", "PACOTE"}, {"UN", "UNIDADE"},
    {"BD", "BANDEJA"},    {"FD", "FARDO"}, {"PT", "PECA"},   {"TON", "TONELADA"},
};

// The code is text because it is compared and stored as such by the sales generator. highlightIcms
// is a 0 or 1 flag written to DESTACA_ICMS.
struct Nature {
    const char* code;
    const char* description;
    int highlightIcms;
    const char* observation;
};

// SalesWriter::Invoice chooses among these codes by literal, so removing a row would leave
// invoices or items pointing to a nature that does not exist. The first digit tells the
// destination: 5 within the state, 6 another state, 7 abroad. The three rows with flag 0 (6109,
// 6110 and 7101) are those for which the invoice uses a zero ICMS rate.
constexpr Nature kNatures[] = {
    {"5101", "VENDA DE PRODUCAO DO ESTABELECIMENTO", 1, "VENDA PRODUCAO"},
    {"6101", "VENDA DE PRODUCAO DO ESTABELECIMENTO - INTERESTADUAL", 1, "VENDA PRODUCAO"},
    {"5102", "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", 1, "REVENDA"},
    {"6102", "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS - INTERESTADUAL", 1,
     "REVENDA"},
    {"5401", "VENDA DE PRODUCAO DO ESTABELECIMENTO COM SUBSTITUICAO TRIBUTARIA", 1, "VENDA COM ST"},
    {"6109", "VENDA DE PRODUCAO DESTINADA A ZONA FRANCA DE MANAUS", 0, "ZONA FRANCA"},
    {"6110", "VENDA DE MERCADORIA DESTINADA A ZONA FRANCA DE MANAUS", 0, "ZONA FRANCA"},
    {"7101", "VENDA DE PRODUCAO DO ESTABELECIMENTO - EXPORTACAO", 0, "EXPORTACAO"},
    {"5910", "REMESSA EM BONIFICACAO, DOACAO OU BRINDE", 1, "BONIFICACAO"},
    {"6910", "REMESSA EM BONIFICACAO, DOACAO OU BRINDE - INTERESTADUAL", 1, "BONIFICACAO"},
};

// Products refer to the numeric id, not to the code or the NCM, so the texts may change freely
// while the ids must not.
struct Classification {
    int id;
    const char* code;
    const char* ncm;
    const char* description;
};

// The ids are those the products refer to (see gen_products.cpp).
constexpr Classification kClassifications[] = {
    {1, "01", "02013000", "CARNES DE BOVINO DESOSSADAS, FRESCAS OU REFRIGERADAS"},
    {2, "02", "02023000", "CARNES DE BOVINO DESOSSADAS, CONGELADAS"},
    {3, "03", "02031900", "CARNES DE SUINO, FRESCAS OU REFRIGERADAS"},
    {4, "04", "02032900", "CARNES DE SUINO, CONGELADAS"},
    {5, "05", "02071300", "PEDACOS E MIUDEZAS DE GALOS E GALINHAS, FRESCOS OU REFRIGERADOS"},
    {6, "06", "02071400", "PEDACOS E MIUDEZAS DE GALOS E GALINHAS, CONGELADOS"},
    {7, "07", "02062900", "MIUDEZAS COMESTIVEIS DE BOVINO, CONGELADAS"},
    {8, "08", "16010000", "ENCHIDOS E PRODUTOS SEMELHANTES, DE CARNE"},
    {9, "09", "16024900", "OUTRAS PREPARACOES E CONSERVAS DE SUINO"},
    {10, "10", "02101900", "CARNES DE SUINO SALGADAS OU DEFUMADAS"},
    {11, "11", "15021011", "SEBO BOVINO"},
    {12, "12", "34011900", "SABOES EM BARRAS, PEDACOS OU FIGURAS MOLDADAS"},
    {13, "13", "23011010", "FARINHAS DE CARNE E OSSOS"},
};

} // namespace

// Besides filling the tables, this loads the state rates into the context. It has to run before
// GenerateSales, which reads them for sales within a state.
void GenerateReference(Context& context) {
    Inserter states(*context.connection, "QORDA_MAT.ESTADO",
                    {"UF", "NOME", "CODIGO_IBGE", "ALIQUOTA_ICMS_INTERNA", "REGIAO"});
    for (const State& s : kStates) {
        states.Row({s.uf, s.name, s.ibge, s.icms, s.region});
        // Keeps in memory the same rate that was just stored, so that the tax on generated
        // invoices agrees with the ESTADO table without a query.
        context.internalIcms[s.uf] = s.icms;
    }
    Inserter units(*context.connection, "QORDA_MAT.UNIDADE_MEDIDA",
                   {"CODIGO_UNIDADE_MEDIDA", "DESCRICAO"});
    for (const Unit& u : kUnits)
        units.Row({u.code, u.description});
    Inserter natures(*context.connection, "QORDA_FIS.NATUREZA_OPERACAO",
                     {"CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO", "DESTACA_ICMS",
                      "TIPO_OPERACAO", "OBSERVACAO"});
    // TIPO_OPERACAO is the constant "S" for all rows, and the remaining values follow the order of
    // the column list.
    for (const Nature& n : kNatures)
        natures.Row({n.code, n.description, n.highlightIcms, "S", n.observation});
    Inserter classifications(
        *context.connection, "QORDA_FIS.CLASSIFICACAO_FISCAL",
        {"ID_CLASSIFICACAO_FISCAL", "CODIGO_CLASSIFICACAO", "CODIGO_NCM", "DESCRICAO"});
    for (const Classification& c : kClassifications)
        classifications.Row({c.id, c.code, c.ncm, c.description});
    // Every user may work with every company of the demo.
    Inserter permissions(*context.connection, "QORDA.USUARIO_EMPRESA",
                         {"USUARIO", "CODIGO_EMPRESA"});
    // The range repeats the five companies that the sales generator also assumes; a sixth company
    // would need a wider loop here and a different split there. One row per company is written,
    // under the single user name PUBLIC.
    for (int company = 1; company <= 5; ++company)
        permissions.Row({"PUBLIC", company});
}

} // namespace qordadb::demo
