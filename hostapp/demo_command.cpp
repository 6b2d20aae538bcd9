// demo [--db PATH] [--out DIR]: the main job on the demo database. It prints a short summary of
// the database (companies, products, invoices, price tables) and, with --out, also writes it to
// DIR/resumo.txt and prints the Morvelo mirror invoices of the demo into DIR: the ESC/P stream
// (espelho_morvelo.prn), the PDF (espelho_morvelo.pdf) and the page dump (espelho_morvelo.json).

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "mirror_command.h"

#include "db/query.h"

#include <filesystem>
#include <fstream>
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

// The Morvelo company's invoices printed by the demo: the first ones, in invoice-number order,
// whose items fit the form's item area.
constexpr int kMirrorCompany = 1;
constexpr std::size_t kMirrorInvoices = 6;

std::vector<long long> DemoMirrorInvoices(const std::string& database) {
    db::TQuery query(database);
    query.SQL().Add("select n.sequencial_nota_saida from qorda_ven.nota_saida n");
    query.SQL().Add(" where n.codigo_empresa = :empresa and n.cancelada = 0");
    query.SQL().Add("   and (select count(*) from qorda_ven.item_saida_produto i");
    query.SQL().Add("         where i.sequencial_nota_saida = n.sequencial_nota_saida) <= 9");
    query.SQL().Add(" order by n.nota_saida");
    query.ParamByName("empresa").SetAsInteger(kMirrorCompany);
    query.Open();
    std::vector<long long> invoices;
    for (; !query.Eof() && invoices.size() < kMirrorInvoices; query.Next())
        invoices.push_back(query.Fields(0).AsInteger());
    return invoices;
}

void PrintDemoMirror(const std::string& path, const std::vector<long long>& invoices,
                     const std::filesystem::path& out) {
    MirrorRequest request;
    request.firm = "morvelo";
    request.database = path;
    request.invoices = invoices;
    request.company = kMirrorCompany;
    request.output = (out / "espelho_morvelo.prn").string();
    request.pdf = (out / "espelho_morvelo.pdf").string();
    request.dump = (out / "espelho_morvelo.json").string();
    const MirrorResult result = RunMirror(request);
    std::cout << "Espelhos Morvelo: " << result.pages << " pagina(s) em " << out.string() << "\n";
}

} // namespace

int DemoCommand(const Arguments& args) {
    const CommandLine line(args, {.valued = {"--db", "--out"}});
    const std::string path = line.Value("--db").value_or(kDefaultDatabase);
    std::ostringstream summary;
    std::vector<long long> invoices;
    {
        HostDatabase database(path);
        summary << "Banco de dados: " << path << "\n";
        WriteSummary(database.Name(), summary);
        invoices = DemoMirrorInvoices(database.Name());
    }
    std::cout << summary.str();
    if (const auto out = line.Value("--out")) {
        std::filesystem::create_directories(*out);
        const std::filesystem::path file = std::filesystem::path(*out) / "resumo.txt";
        std::ofstream stream(file, std::ios::binary);
        stream << summary.str();
        if (!stream)
            throw std::runtime_error("cannot write " + file.string());
        PrintDemoMirror(path, invoices, *out);
    }
    return kExitDone;
}

} // namespace host
