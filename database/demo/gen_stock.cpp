// Stock: entry lots of the products in the warehouses (read by the companies that keep stock by
// lots, 'F' and 'C') and stock movements of the materials (read through the stock balance by
// the companies that keep it, 'S'). Some lots are cancelled or shipped, and a few movements
// leave weight without volumes or the reverse.

#include "context.h"
#include "inserter.h"

namespace qordadb::demo {

namespace {

void Lots(Context& context, const Company& company, Inserter& lots, int& lotCount) {
    Random& random = context.random;
    for (const Product& p : context.products) {
        if (!random.Chance(0.7))
            continue;
        const int count = random.Between(1, 6);
        for (int l = 0; l < count; ++l) {
            const int warehouse = random.Pick(company.warehouses);
            const rtl::TDateTime entry(context.firstDay.value + random.Between(0, context.days));
            const double weight = Round3(random.Between(8.0, 32.0));
            const int cancelled = random.Chance(0.08) ? 1 : 0;
            const int shipped = random.Chance(0.2) ? 1 : 0;
            lots.Row({++lotCount, company.code, warehouse, p.sequential, entry,
                      rtl::TDateTime(entry.value + 90), weight, random.Between(1, 12), cancelled,
                      shipped});
        }
    }
}

void Movements(Context& context, const Company& company, Inserter& movements, int& count) {
    Random& random = context.random;
    for (const Product& p : context.products) {
        if (!random.Chance(0.7))
            continue;
        for (const int warehouse : company.warehouses) {
            if (!random.Chance(0.6))
                continue;
            double weight = 0;
            int quantity = 0;
            const int entries = random.Between(1, 4);
            for (int e = 0; e < entries; ++e) {
                const int boxes = random.Between(2, 30);
                const double kilograms = Round3(boxes * random.Between(9.0, 21.0));
                weight += kilograms;
                quantity += boxes;
                const rtl::TDateTime day(context.firstDay.value + random.Between(0, context.days));
                movements.Row(
                    {++count, company.code, warehouse, p.material, day, "E", kilograms, boxes});
            }
            // Outputs: usually part of the stock, sometimes all of it, now and then only the
            // weight (a balance with weight and no volumes) or only the volumes.
            const double roll = random.Unit();
            double outWeight = Round3(weight * random.Between(0.1, 0.7));
            int outQuantity = quantity / 2;
            if (roll < 0.1) {
                outWeight = weight;
                outQuantity = quantity;
            } else if (roll < 0.14) {
                outWeight = 0;
                outQuantity = quantity;
            } else if (roll < 0.18) {
                outWeight = weight;
                outQuantity = 0;
            }
            const rtl::TDateTime day(context.firstDay.value + context.days);
            movements.Row(
                {++count, company.code, warehouse, p.material, day, "S", outWeight, outQuantity});
        }
    }
    // A movement dated far ahead: no balance up to today may include it.
    const Product& first = context.products.front();
    movements.Row({++count, company.code, company.warehouses.front(), first.material,
                   rtl::EncodeDate(2099, 12, 31), "E", 1000.0, 100});
}

} // namespace

void GenerateStock(Context& context) {
    Inserter lots(*context.connection, "QORDA_PCP.LOTE_ENTRADA",
                  {"SEQUENCIAL_LOTE", "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "SEQUENCIAL_PRODUTO",
                   "DATA_ENTRADA", "DATA_VALIDADE", "PESO", "QUANTIDADE", "CANCELADO", "EXPEDIDO"});
    Inserter movements(*context.connection, "QORDA_MAT.MOVIMENTO_ESTOQUE",
                       {"SEQUENCIAL_MOVIMENTO", "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO",
                        "CODIGO_MATERIAL", "DATA_MOVIMENTO", "TIPO_MOVIMENTO", "PESO",
                        "QUANTIDADE"});
    int lotCount = 0;
    int movementCount = 0;
    for (const Company& company : context.companies) {
        if (company.stockMethod == 'F' || company.stockMethod == 'C')
            Lots(context, company, lots, lotCount);
        else if (company.stockMethod == 'S')
            Movements(context, company, movements, movementCount);
    }
}

} // namespace qordadb::demo
