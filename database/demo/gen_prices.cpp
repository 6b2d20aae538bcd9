// Price tables of every company in every combination of situation, cancellation and type, a
// few more closed unit-price tables to choose from, and the fiscal price list (pauta).

#include "context.h"
#include "inserter.h"

namespace qordadb::demo {

namespace {

constexpr const char* kUsableNames[] = {
    "TABELA VAREJO",   "TABELA ATACADO",     "TABELA REDES DE SUPERMERCADOS", "TABELA FOOD SERVICE",
    "TABELA ACOUGUES", "TABELA PROMOCIONAL", "TABELA CLIENTES ESPECIAIS"};

// Share of the products priced in each usable table, in table order.
constexpr double kUsableCoverage[] = {0.95, 0.85, 0.6, 0.45, 0.3, 0.15, 0.08};

struct Combination {
    const char* situation;
    int cancelled;
    const char* type;
};

constexpr Combination kCombinations[] = {
    {"A", 0, "UN"}, {"A", 0, "KG"}, {"A", 0, "CX"}, {"A", 1, "UN"}, {"A", 1, "KG"}, {"A", 1, "CX"},
    {"F", 0, "UN"}, {"F", 0, "KG"}, {"F", 0, "CX"}, {"F", 1, "UN"}, {"F", 1, "KG"}, {"F", 1, "CX"},
};

std::string CombinationName(const Combination& c) {
    std::string name = std::string("TABELA ") + (c.type[0] == 'U'   ? "UNITARIA"
                                                 : c.type[0] == 'K' ? "POR KG"
                                                                    : "POR CAIXA");
    name += c.situation[0] == 'A' ? " EM ABERTO" : " FECHADA";
    if (c.cancelled)
        name += " (CANCELADA)";
    return name;
}

class PriceWriter {
public:
    explicit PriceWriter(Context& context)
        : context_(context),
          tables_(*context.connection, "QORDA_VEN.TABELA_PRECO",
                  {"SEQUENCIAL_TABELA_PRECO", "NUMERO_TABELA", "CODIGO_EMPRESA", "DESCRICAO",
                   "SITUACAO", "CANCELADO", "TIPO_PRECO", "DATA_INICIO", "DATA_FIM"}),
          items_(*context.connection, "QORDA_VEN.ITEM_PRECO",
                 {"SEQUENCIAL_ITEM_PRECO", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO",
                  "PRECO"}) {}

    // Adds a table and prices a share of the products in it; gives its sequential number.
    int Table(int company, int number, const std::string& description,
              const Combination& combination, double coverage, double low, double high) {
        const int sequential = ++tableCount_;
        const int startMonth = 1 + sequential % 6;
        tables_.Row(
            {sequential, number, company, description, combination.situation, combination.cancelled,
             combination.type, rtl::EncodeDate(2024, startMonth, 1),
             combination.situation[0] == 'F' ? Value(rtl::EncodeDate(2024, 12, 31)) : Value()});
        Random& random = context_.random;
        for (const Product& product : context_.products) {
            if (!random.Chance(coverage))
                continue;
            const double factor = random.Between(low, high);
            items_.Row(
                {++itemCount_, sequential, product.sequential, Round2(product.price * factor)});
        }
        return sequential;
    }

private:
    Context& context_;
    Inserter tables_;
    Inserter items_;
    int tableCount_ = 0;
    int itemCount_ = 0;
};

} // namespace

void GeneratePrices(Context& context) {
    PriceWriter writer(context);
    for (Company& company : context.companies) {
        int number = company.code * 100;
        const int usable = company.code == 1 ? 7 : 3;
        for (int u = 0; u < usable; ++u) {
            const std::string name = std::string(kUsableNames[u]) + " " + company.brand;
            company.tables.push_back(writer.Table(company.code, ++number, name, {"F", 0, "UN"},
                                                  kUsableCoverage[u], 0.92, 1.15));
        }
        for (const Combination& c : kCombinations)
            writer.Table(company.code, ++number, CombinationName(c), c, 0.5, 0.9, 1.2);
    }
    // The fiscal price list: reference prices, above the sale price for some products.
    context.pautaTable = writer.Table(1, 900, "PAUTA FISCAL ICMS", {"F", 0, "PT"}, 0.4, 0.95, 1.25);
}

} // namespace qordadb::demo
