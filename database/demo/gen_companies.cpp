// The five issuing companies with their sales parameters, warehouses and freight rates.

#include "context.h"
#include "inserter.h"
#include "logo.h"

#include "database/documents.h"

namespace qordadb::demo {

namespace {

// One issuing company as literal text. The two check digits of the CNPJ are left out of cnpjBase
// and computed when the row is inserted.
struct CompanyRow {
    const char* name;
    const char* fantasy;
    const char* cnpjBase; // first 12 digits
    const char* stateRegistration;
    const char* address;
    const char* district;
    const char* city;
    const char* uf;
    const char* zip;
    const char* phone;
    const char* lineOfBusiness;
    LogoStyle logo;
};

// The position in this table decides the company code: the first row becomes company 1 and the
// last company 5. Row i also goes with row i of kParameters, so a change of order here must be
// made there too.
constexpr CompanyRow kCompanies[] = {
    {"MORVELO INDUSTRIA DE ALIMENTOS LTDA",
     "MORVELO",
     "834512760001",
     "254871369",
     "RODOVIA SC 480, KM 12",
     "DISTRITO INDUSTRIAL",
     "CHAPECO",
     "SC",
     "89809-000",
     "(49) 3321-4400",
     "FRIGORIFICO",
     {0x8B1A1A, 0xE8B04B, 0}},
    {"LAVRINA FRIGORIFICO LTDA",
     "LAVRINA",
     "271094580001",
     "104573982",
     "AV. PRESIDENTE VARGAS, 2150",
     "SETOR INDUSTRIAL",
     "RIO VERDE",
     "GO",
     "75906-000",
     "(64) 3620-1800",
     "FRIGORIFICO",
     {0x1F4E79, 0x9DC3E6, 1}},
    {"QUINTAVELA CARNES E DERIVADOS S/A",
     "QUINTAVELA",
     "469203170001",
     "283019475",
     "RUA DOS FRIGORIFICOS, 800",
     "VILA NASSER",
     "CAMPO GRANDE",
     "MS",
     "79117-010",
     "(67) 3348-9000",
     "EMBUTIDOS",
     {0x2E7D32, 0xC5E1A5, 2}},
    {"NODIM INDUSTRIA DE SEBO E SABOES LTDA",
     "NODIM",
     "583610290001",
     "562048193117",
     "AV. JOAQUIM CONSTANTINO, 3300",
     "JARDIM AEROPORTO",
     "PRESIDENTE PRUDENTE",
     "SP",
     "19063-000",
     "(18) 3221-7700",
     "SOAP",
     {0x6A1B9A, 0xF3E5F5, 3}},
    {"POLVARIS DISTRIBUIDORA DE ALIMENTOS LTDA",
     "POLVARIS",
     "390287640001",
     "053129874",
     "AV. BURITI, 1450",
     "DISTRITO INDUSTRIAL I",
     "MANAUS",
     "AM",
     "69075-000",
     "(92) 3616-2500",
     "DISTRIBUIDORA",
     {0xE65100, 0xFFE0B2, 4}},
};

// Sales parameters: default warehouse (index into the company's warehouses, -1 for all), stock
// method and the printing flags.
struct ParameterRow {
    int defaultWarehouse;
    char stockMethod;
    int printFreight;
    double basePercent;
    int fiscalSeal;
    int printIpi;
    int categorySerosa;
    int icmsOnFreight;
};

// One row for each entry of kCompanies, in the same order.
constexpr ParameterRow kParameters[] = {
    {0, 'S', 1, 20, 1, 1, 1, 0},  {0, 'F', 0, 0, 0, 0, 0, 0}, {1, 'C', 1, 0, 0, 0, 1, 1},
    {-1, 'S', 0, 12, 0, 1, 0, 0}, {0, 'N', 1, 0, 0, 0, 0, 0},
};

// The position gives the last digit of the warehouse code, and the third entry is the one stored
// with type E.
constexpr const char* kWarehouses[] = {"CAMARA FRIA 01", "CAMARA DE CONGELADOS", "EXPEDICAO"};

// EX stands for destinations abroad, as it does for the foreign customers. It must stay the only
// entry that begins with E, because the rate rule below tests just that letter.
constexpr const char* kFreightStates[] = {"SC", "PR", "RS", "SP", "RJ", "MG", "GO",
                                          "MS", "MT", "DF", "BA", "PE", "CE", "AM",
                                          "RR", "AC", "AP", "RO", "PA", "EX"};

} // namespace

// Inserts the companies and, for each, its warehouses, its parameters and its freight rates. It
// reads context.internalIcms, which has to be filled before this runs, and leaves one Company for
// each code in context.companies for the later generators. The drivers stay empty here and are
// added by GenerateParties. In every Row call the values follow the column list given to the
// inserter, position by position.
void GenerateCompanies(Context& context) {
    Inserter companies(*context.connection, "QORDA_FIS.EMPRESA",
                       {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ",
                        "INSCRICAO_ESTADUAL", "ENDERECO", "BAIRRO", "CIDADE", "UF", "CEP", "FONE",
                        "RAMO_ATIVIDADE", "LOGOTIPO"});
    Inserter parameters(*context.connection, "QORDA_VEN.PARAMETROS",
                        {"CODIGO_EMPRESA", "ALMOXARIFADO_PADRAO", "FORMA_ESTOQUE_COMERCIAL",
                         "IMPRIME_FRETE_NOTA", "PERCENTUAL_BASE", "UTILIZA_SELO_FISCAL",
                         "IMPRIME_IPI_NOTA", "CATEGORIA_SEROSA", "CALCULA_ICMS_SOBRE_FRETE",
                         "SERIE_NOTA"});
    Inserter warehouses(*context.connection, "QORDA_MAT.ALMOXARIFADO",
                        {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME", "TIPO", "ATIVO"});
    Inserter freight(*context.connection, "QORDA_VEN.TABELA_FRETE",
                     {"CODIGO_EMPRESA", "UF_DESTINO", "TIPO_FRETE", "ALIQUOTA_ICMS", "VALOR_KG"});
    // The bound is written out, so a sixth company needs a row in both tables and a change here.
    for (int i = 0; i < 5; ++i) {
        const CompanyRow& row = kCompanies[i];
        const ParameterRow& p = kParameters[i];
        Company company;
        company.code = i + 1;
        company.uf = row.uf;
        company.brand = row.fantasy;
        company.stockMethod = p.stockMethod;
        // CompleteCnpj appends the two check digits: 834512760001 is stored as 83451276000113.
        companies.Row({company.code, row.name, row.fantasy, CompleteCnpj(row.cnpjBase),
                       row.stateRegistration, row.address, row.district, row.city, row.uf, row.zip,
                       row.phone, row.lineOfBusiness, DrawLogo(row.logo)});
        for (int w = 0; w < 3; ++w) {
            // Codes are the company code times 100 plus a running number, so company 3 owns 301,
            // 302 and 303. Only these go into the context; the disused warehouse 309 does not, so
            // nothing that picks from this list can choose it.
            company.warehouses.push_back(company.code * 100 + w + 1);
            warehouses.Row(
                {company.warehouses.back(), company.code, kWarehouses[w], w == 2 ? "E" : "C", "S"});
        }
        // A warehouse no longer in use: kept in the table, left out of the view.
        warehouses.Row({company.code * 100 + 9, company.code, "DEPOSITO DESATIVADO", "C", "N"});
        // Turns the index into a warehouse code, with 0 meaning all of them. Company 3 has index 1
        // and gets 302; company 4 has -1 and gets 0. The warehouses must already be in the list at
        // this point.
        const int defaultWarehouse =
            p.defaultWarehouse < 0 ? 0 : company.warehouses[p.defaultWarehouse];
        parameters.Row({company.code, defaultWarehouse, std::string(1, p.stockMethod),
                        p.printFreight, p.basePercent, p.fiscalSeal, p.printIpi, p.categorySerosa,
                        p.icmsOnFreight, "1"});
        for (const char* uf : kFreightStates) {
            const bool sameState = company.uf == uf;
            // Freight within the company's own state takes that state's internal rate, freight
            // abroad 0 and any other state 12. For company 1, in SC, that is the internal rate for
            // SC, 0 for EX and 12 for PR. A state absent from the map would be added to it with
            // rate 0.
            const double icms = sameState ? context.internalIcms[uf] : (uf[0] == 'E' ? 0 : 12);
            // Two rows for each destination, with type 1 costing 1.4 times its draw, so at most
            // 0.91 against 0.65 for type 2. The draws come from the shared random source, so
            // adding a state shifts the values drawn after it.
            for (int type = 1; type <= 2; ++type)
                freight.Row({company.code, uf, type, icms,
                             Round2(context.random.Between(0.12, 0.65) * (type == 1 ? 1.4 : 1.0))});
        }
        // Moving the company out comes last, because the freight loop still reads its code and
        // state.
        context.companies.push_back(std::move(company));
    }
}

} // namespace qordadb::demo
