// demo [--db PATH] [--out DIR]: the main job on the demo database. It prints a short summary of
// the database (companies, products, invoices, price tables) and, with --out, also writes it to
// DIR/resumo.txt and prints the demo mirror invoices of the five firms into DIR: the ESC/P stream
// (espelho_FIRM.prn), the PDF (espelho_FIRM.pdf) and the page dump (espelho_FIRM.json), and the
// multiple price tables report of the demo company (ven119.pdf) through the batch export.

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "mirror_command.h"

#include "db/query.h"
#include "rtl/outputfile.h"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

namespace host {

namespace {

constexpr const char* kDefaultDatabase = "qorda-demo.db";

// Each line of the summary: a caption and the statement giving its single value.
struct CountLine {
    const char* caption;
    const char* sql;
};

constexpr CountLine kCounts[] = {
    {"Produtos", "select count(*) N from qorda_ven.produto"},
    {"Produtos ativos", "select count(*) N from qorda_ven.produto where ativo = 'D'"},
    {"Clientes", "select count(*) N from qorda_fin.cliente"},
    {"Notas fiscais de saida", "select count(*) N from qorda_ven.nota_saida"},
    {"Itens de notas fiscais", "select count(*) N from qorda_ven.item_saida_produto"},
    {"Romaneios", "select count(*) N from qorda_ven.romaneio"},
    {"Tabelas de preco", "select count(*) N from qorda_ven.tabela_preco"},
    {"Tabelas de preco fechadas, ativas, unitarias",
     "select count(*) N from qorda_ven.tabela_preco "
     "where situacao = 'F' and cancelado = 0 and tipo_preco = 'UN'"},
    {"Itens de tabelas de preco", "select count(*) N from qorda_ven.item_preco"},
    {"Lotes de entrada", "select count(*) N from qorda_pcp.lote_entrada"},
};

constexpr const char* kCompaniesSql =
    "select e.codigo_empresa, e.razao_social, e.uf, e.ramo_atividade, "
    "       (select count(*) from qorda_ven.nota_saida n "
    "         where n.codigo_empresa = e.codigo_empresa) notas, "
    "       (select count(*) from qorda_ven.tabela_preco t "
    "         where t.codigo_empresa = e.codigo_empresa) tabelas "
    "  from qorda_fis.empresa e "
    " order by e.codigo_empresa";

std::string Count(const std::string& database, const char* sql) {
    db::TQuery query(database);
    query.SQL().Add(sql);
    query.Open();
    return query.FieldByName("N").AsString();
}

void WriteSummary(const std::string& database, std::ostream& out) {
    db::TQuery companies(database);
    companies.SQL().Add(kCompaniesSql);
    companies.Open();
    out << "Empresas: " << companies.RecordCount() << "\n";
    for (; !companies.Eof(); companies.Next())
        out << "  " << companies.Fields(0).AsString() << "  " << companies.Fields(1).AsString()
            << " (" << companies.Fields(2).AsString() << ", " << companies.Fields(3).AsString()
            << "): " << companies.Fields(4).AsString() << " notas, "
            << companies.Fields(5).AsString() << " tabelas de preco\n";
    for (const CountLine& line : kCounts)
        out << line.caption << ": " << Count(database, line.sql) << "\n";
}

// The mirror invoices the demo prints: per firm, its company and which of its invoices (the first
// ones in invoice-number order whose item count lies in a range: short ones fit the item area of
// the one-page forms; Polvaris also shows an invoice spread over several sheets).
struct InvoicePick {
    int minItems, maxItems;
    std::size_t count;
};

struct DemoMirror {
    const char* firm;
    const char* caption;
    int company;
    std::vector<InvoicePick> picks;
};

const std::vector<DemoMirror>& DemoMirrors() {
    static const std::vector<DemoMirror> mirrors{
        {"morvelo", "Morvelo", 1, {{1, 9, 6}}},
        {"lavrina", "Lavrina", 2, {{1, 9, 3}}},
        {"quintavela", "Quintavela", 3, {{1, 9, 3}}},
        {"nodim", "Nodim", 4, {{1, 9, 3}}},
        {"polvaris", "Polvaris", 5, {{1, 20, 1}, {41, 45, 1}}},
    };
    return mirrors;
}

std::vector<long long> DemoMirrorInvoices(const std::string& database, const DemoMirror& mirror) {
    db::TQuery query(database);
    query.SQL().Add("select n.sequencial_nota_saida from qorda_ven.nota_saida n");
    query.SQL().Add(" where n.codigo_empresa = :empresa and n.cancelada = 0");
    query.SQL().Add("   and (select count(*) from qorda_ven.item_saida_produto i");
    query.SQL().Add("         where i.sequencial_nota_saida = n.sequencial_nota_saida)");
    query.SQL().Add("       between :minimo and :maximo");
    query.SQL().Add(" order by n.nota_saida");
    std::vector<long long> invoices;
    for (const InvoicePick& pick : mirror.picks) {
        query.ParamByName("empresa").SetAsInteger(mirror.company);
        query.ParamByName("minimo").SetAsInteger(pick.minItems);
        query.ParamByName("maximo").SetAsInteger(pick.maxItems);
        query.Open();
        for (std::size_t n = 0; !query.Eof() && n < pick.count; query.Next(), ++n)
            invoices.push_back(query.Fields(0).AsInteger());
        query.Close();
    }
    return invoices;
}

void PrintDemoMirror(const std::string& path, const DemoMirror& mirror,
                     const std::vector<long long>& invoices, const std::filesystem::path& out) {
    const std::string stem = std::string("espelho_") + mirror.firm;
    MirrorRequest request;
    request.firm = mirror.firm;
    request.database = path;
    request.invoices = invoices;
    request.company = mirror.company;
    request.output = (out / (stem + ".prn")).string();
    request.pdf = (out / (stem + ".pdf")).string();
    request.dump = (out / (stem + ".json")).string();
    const MirrorResult result = RunMirror(request);
    std::cout << "Espelhos " << mirror.caption << ": " << result.pages << " pagina(s) em "
              << out.string() << "\n";
}

// The price tables report of the demo: the demo company's first closed, active unit tables (at
// most the seven columns of the report), in table-number order.
constexpr int kPriceTablesCompany = 1;

std::string DemoPriceTables(const std::string& database) {
    db::TQuery query(database);
    query.SQL().Add("select t.numero_tabela from qorda_ven.tabela_preco t");
    query.SQL().Add(" where t.codigo_empresa = :empresa and t.situacao = 'F'");
    query.SQL().Add("   and t.cancelado = 0 and t.tipo_preco = 'UN'");
    query.SQL().Add(" order by t.numero_tabela");
    query.ParamByName("empresa").SetAsInteger(kPriceTablesCompany);
    query.Open();
    std::string tables;
    for (int n = 0; !query.Eof() && n < 7; query.Next(), ++n)
        tables += (n > 0 ? "," : "") + query.Fields(0).AsString();
    return tables;
}

void PrintDemoPriceTables(const std::string& path, const std::string& tables,
                          const std::filesystem::path& out) {
    if (tables.empty()) {
        std::cout << "Tabelas de preco: nenhuma tabela fechada, ativa e unitaria\n";
        return;
    }
    ReportCommand({"ven119", "--db", path, "--tables", tables, "--company",
                   std::to_string(kPriceTablesCompany), "--pdf", (out / "ven119.pdf").string()});
}

} // namespace

int DemoCommand(const Arguments& args) {
    const CommandLine line(args, {.valued = {"--db", "--out"}});
    const std::string path = line.Value("--db").value_or(kDefaultDatabase);
    std::ostringstream summary;
    std::vector<std::vector<long long>> invoices;
    std::string priceTables;
    {
        HostDatabase database(path);
        summary << "Banco de dados: " << path << "\n";
        WriteSummary(database.Name(), summary);
        for (const DemoMirror& mirror : DemoMirrors())
            invoices.push_back(DemoMirrorInvoices(database.Name(), mirror));
        priceTables = DemoPriceTables(database.Name());
    }
    std::cout << summary.str();
    if (const auto out = line.Value("--out")) {
        // The demo's files are one run: a failure in any of them leaves every earlier file.
        rtl::OutputBatch outputs;
        std::filesystem::create_directories(*out);
        const std::filesystem::path file = std::filesystem::path(*out) / "resumo.txt";
        rtl::WriteOutputFile(file.string(), summary.str());
        for (std::size_t i = 0; i < DemoMirrors().size(); ++i)
            PrintDemoMirror(path, DemoMirrors()[i], invoices[i], *out);
        PrintDemoPriceTables(path, priceTables, *out);
        outputs.Commit();
    }
    return kExitDone;
}

} // namespace host
