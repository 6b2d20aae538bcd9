// Products: lines, families, groups, brands, materials and the products themselves, built from
// a table of base items crossed with their packings.

#include "context.h"
#include "inserter.h"

namespace qordadb::demo {

namespace {

// Shared row shape of kLines and kFamilies. The code is the key that rows of kGroups point to
// through Group::line and Group::family.
struct Named {
    int code;
    const char* description;
};

constexpr Named kLines[] = {{1, "BOVINOS"}, {2, "SUINOS"},
                            {3, "AVES"},    {4, "EMBUTIDOS E DEFUMADOS"},
                            {5, "MIUDOS"},  {6, "SUBPRODUTOS E SABOARIA"}};

constexpr Named kFamilies[] = {{10, "CARNE BOVINA"},      {20, "CARNE SUINA"},
                               {30, "CARNE DE AVES"},     {40, "INDUSTRIALIZADOS"},
                               {50, "MIUDOS E VISCERAS"}, {60, "SEBO E DERIVADOS"}};

// Joins an item to its family, line, packings and fiscal classification, so a BaseItem needs to
// name nothing but its group. The packing index is used without a range check and must stay below
// the number of rows in kPackings.
struct Group {
    int code;
    int family;
    int line;
    const char* description;
    int packing;        // row of kPackings
    int classification; // fresh classification (the frozen one is the next id for meat)
};

// Group codes are repeated in kItems, and 602 is also tested by number when the IPI rate is set.
// The classification values are ids from kClassifications in gen_reference.cpp.
constexpr Group kGroups[] = {
    {101, 10, 1, "CORTES DO TRASEIRO", 0, 1}, {102, 10, 1, "CORTES DO DIANTEIRO", 0, 1},
    {103, 10, 1, "CORTES ESPECIAIS", 0, 1},   {201, 20, 2, "CORTES SUINOS", 0, 3},
    {202, 20, 2, "SUINOS TEMPERADOS", 1, 9},  {301, 30, 3, "FRANGO INTEIRO E PARTES", 0, 5},
    {302, 30, 3, "FRANGO TEMPERADO", 1, 5},   {401, 40, 4, "LINGUICAS", 1, 8},
    {402, 40, 4, "FRIOS E FATIADOS", 1, 8},   {403, 40, 4, "DEFUMADOS", 1, 10},
    {501, 50, 5, "MIUDOS BOVINOS", 0, 7},     {502, 50, 5, "MIUDOS DE AVES", 0, 5},
    {601, 60, 6, "SEBO E FARINHAS", 2, 11},   {602, 60, 6, "SABOES", 3, 12},
};

// The group must be a code present in kGroups, because GroupOf does not report an unknown one. The
// price is per kilogram even for goods sold by the box or piece; the packing turns it into a unit
// price.
struct BaseItem {
    int group;
    const char* name;
    double pricePerKg;
};

// The order of the rows matters: product numbers are handed out while walking this table, four per
// item, so a row inserted in the middle shifts the number, code and material of the products after
// it.
constexpr BaseItem kItems[] = {
    {101, "PICANHA BOVINA", 69.90},
    {101, "ALCATRA", 44.90},
    {101, "CONTRA FILE", 47.50},
    {101, "FILE MIGNON", 79.90},
    {101, "MAMINHA", 42.90},
    {101, "COXAO MOLE", 38.90},
    {101, "COXAO DURO", 34.90},
    {101, "PATINHO", 36.90},
    {101, "LAGARTO", 37.50},
    {101, "FRALDINHA", 39.90},
    {101, "CAPA DE FILE", 31.90},
    {101, "MUSCULO TRASEIRO", 27.90},
    {102, "ACEM", 29.90},
    {102, "PALETA BOVINA", 30.50},
    {102, "PEITO BOVINO", 26.90},
    {102, "COSTELA BOVINA", 24.90},
    {102, "CUPIM", 35.90},
    {102, "MUSCULO DIANTEIRO", 25.90},
    {102, "PESCOCO BOVINO", 19.90},
    {102, "CARNE MOIDA DE PRIMEIRA", 32.90},
    {103, "ANCHO", 89.90},
    {103, "BOMBOM DE ALCATRA", 59.90},
    {103, "T-BONE", 64.90},
    {103, "CHORIZO", 74.90},
    {103, "DENVER STEAK", 54.90},
    {103, "PRIME RIB", 84.90},
    {201, "LOMBO SUINO", 24.90},
    {201, "PERNIL SUINO", 17.90},
    {201, "COSTELINHA SUINA", 22.90},
    {201, "BISTECA SUINA", 18.90},
    {201, "PANCETA", 21.90},
    {201, "PALETA SUINA", 16.90},
    {201, "FILE MIGNON SUINO", 29.90},
    {201, "TOUCINHO", 12.90},
    {201, "PE SUINO", 9.90},
    {201, "ORELHA SUINA", 8.90},
    {201, "COPA LOMBO", 23.90},
    {202, "LOMBO TEMPERADO", 27.90},
    {202, "COSTELINHA TEMPERADA", 25.90},
    {202, "PANCETA TEMPERADA", 24.90},
    {301, "FRANGO INTEIRO", 11.90},
    {301, "PEITO DE FRANGO", 16.90},
    {301, "COXA DE FRANGO", 12.90},
    {301, "SOBRECOXA DE FRANGO", 13.90},
    {301, "ASA DE FRANGO", 17.90},
    {301, "COXINHA DA ASA", 19.90},
    {301, "FILE DE PEITO", 22.90},
    {301, "DORSO DE FRANGO", 4.90},
    {301, "PE DE FRANGO", 7.90},
    {302, "FRANGO A PASSARINHO TEMPERADO", 15.90},
    {302, "FILE DE SASSAMI", 24.90},
    {302, "COXA E SOBRECOXA TEMPERADA", 16.90},
    {401, "LINGUICA TOSCANA", 19.90},
    {401, "LINGUICA CALABRESA", 23.90},
    {401, "LINGUICA DE FRANGO", 17.90},
    {401, "LINGUICA MISTA", 18.90},
    {401, "LINGUICA APIMENTADA", 21.90},
    {401, "LINGUICA CUIABANA", 26.90},
    {402, "MORTADELA", 14.90},
    {402, "PRESUNTO COZIDO", 29.90},
    {402, "APRESUNTADO", 22.90},
    {402, "SALAME ITALIANO", 59.90},
    {402, "SALSICHA HOT DOG", 12.90},
    {402, "BLANQUET DE PERU", 49.90},
    {403, "BACON EM MANTA", 32.90},
    {403, "PAIO", 27.90},
    {403, "COSTELA DEFUMADA", 29.90},
    {403, "CALABRESA DEFUMADA", 25.90},
    {403, "LOMBO CANADENSE", 39.90},
    {501, "FIGADO BOVINO", 14.90},
    {501, "CORACAO BOVINO", 13.90},
    {501, "LINGUA BOVINA", 24.90},
    {501, "RABADA", 29.90},
    {501, "BUCHO BOVINO", 15.90},
    {501, "MOCOTO", 9.90},
    {501, "RIM BOVINO", 8.90},
    {502, "CORACAO DE FRANGO", 29.90},
    {502, "MOELA DE FRANGO", 12.90},
    {502, "FIGADO DE FRANGO", 7.90},
    {601, "SEBO BOVINO INDUSTRIAL", 4.20},
    {601, "GORDURA BOVINA REFINADA", 8.50},
    {601, "FARINHA DE CARNE E OSSO", 2.40},
    {601, "GRAXA ANIMAL", 3.10},
    {602, "SABAO EM BARRA GLICERINADO", 9.80},
    {602, "SABAO EM BARRA NEUTRO", 8.90},
    {602, "SABAO PASTOSO", 11.50},
    {602, "SABAO DE COCO", 12.40},
};

// One way of selling an item. The suffix starts with a space because it is appended directly to
// the item name, and the unit must be a code listed in kUnits of gen_reference.cpp.
struct Packing {
    const char* suffix;
    const char* unit;
    double kilograms;   // per unit of measure (per piece for KG)
    double priceFactor; // on the price per kilogram, per kilogram
    bool frozen;
};

// Four packings for each kind of product.
constexpr Packing kPackings[][4] = {
    {{" KG", "KG", 1.8, 1.00, false},
     {" CONG KG", "KG", 1.8, 0.92, true},
     {" CX 20KG", "CX", 20.0, 0.95, true},
     {" BDJ 500G", "BD", 0.5, 1.12, false}},
    {{" KG", "KG", 1.0, 1.00, false},
     {" PCT 1KG", "PC", 1.0, 1.05, false},
     {" PCT 5KG", "PC", 5.0, 0.97, false},
     {" CX 12KG", "CX", 12.0, 0.94, false}},
    {{" KG", "KG", 25.0, 1.00, false},
     {" SC 25KG", "FD", 25.0, 0.98, false},
     {" TON", "TON", 1000.0, 0.90, false},
     {" GRANEL KG", "KG", 500.0, 0.88, false}},
    {{" 200G", "UN", 0.2, 1.30, false},
     {" FD 5KG", "FD", 5.0, 1.00, false},
     {" CX 50UN", "CX", 10.0, 0.95, false},
     {" PCT 5UN", "PC", 1.0, 1.10, false}},
};

// Brand codes are the position in this list plus one. The count of ten is repeated in the insert
// loop and in the random brand choice of GenerateProducts, so all three have to change together.
constexpr const char* kBrands[] = {"MORVELO",          "LAVRINA",    "QUINTAVELA",   "NODIM",
                                   "POLVARIS",         "BOI NOBRE",  "SABOR DO SUL", "FAZENDA REAL",
                                   "GRANJA BOA VISTA", "CAMPO VERDE"};

// Extra names for the copies that --scale adds.
constexpr const char* kEditions[] = {"",           " PREMIUM",     " SELECAO",
                                     " ECONOMICO", " EXPORTACAO",  " TRADICIONAL",
                                     " GOURMET",   " FOOD SERVICE"};

// Linear search by code. An unknown code yields the first group, 101, instead of an error, so a
// mistyped group in kItems shows up as a product among the hindquarter cuts.
const Group& GroupOf(int code) {
    for (const Group& g : kGroups)
        if (g.code == code)
            return g;
    return kGroups[0];
}

// Gives the text that keeps descriptions of repeated items apart. Copy 1 yields " PREMIUM", and
// copies from 8 upwards, past the end of kEditions, yield a numbered text such as " LOTE 8".
std::string Edition(int copy) {
    constexpr int count = sizeof(kEditions) / sizeof(kEditions[0]);
    if (copy < count)
        return kEditions[copy];
    return " LOTE " + std::to_string(copy);
}

} // namespace

// Writes the small lookup tables, then one material and one product per item, packing and copy,
// and keeps each product in context.products. GenerateSales stores pointers into that vector, so
// this must have finished before sales are generated.
void GenerateProducts(Context& context) {
    db::Connection& connection = *context.connection;
    Inserter lines(connection, "QORDA_VEN.LINHA_PRODUTO", {"CODIGO_LINHA", "DESCRICAO"});
    for (const Named& l : kLines)
        lines.Row({l.code, l.description});
    Inserter families(connection, "QORDA_MAT.FAMILIA", {"CODIGO_FAMILIA", "DESCRICAO"});
    for (const Named& f : kFamilies)
        families.Row({f.code, f.description});
    Inserter groups(connection, "QORDA_MAT.GRUPO", {"CODIGO_GRUPO", "CODIGO_FAMILIA", "DESCRICAO"});
    for (const Group& g : kGroups)
        groups.Row({g.code, g.family, g.description});
    Inserter brands(connection, "QORDA_MAT.MARCA", {"CODIGO_MARCA", "DESCRICAO"});
    for (int b = 0; b < 10; ++b)
        brands.Row({b + 1, kBrands[b]});

    Inserter materials(connection, "QORDA_MAT.MATERIAL",
                       {"CODIGO_MATERIAL", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA"});
    Inserter products(connection, "QORDA_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL",
                       "CODIGO_MARCA", "CODIGO_LINHA", "CODIGO_FAMILIA", "CODIGO_GRUPO",
                       "ID_CLASSIFICACAO_FISCAL", "CODIGO_UNIDADE_MEDIDA",
                       "CODIGO_UNIDADE_MEDIDA_FATURAM", "CODIGO_SITUACAO_TRIBUTARIA",
                       "ALIQUOTA_IPI", "PESO_MEDIO", "TIPO_FRETE", "ATIVO"});
    // The generator is shared through the context. Adding, removing or reordering a draw in the
    // loop below changes the values that later draws receive, here and in the generators that run
    // afterwards.
    Random& random = context.random;
    // Declared outside the copy loop so that numbering carries on from one copy to the next and
    // stays unique.
    int sequential = 0;
    for (int copy = 0; copy < context.scale; ++copy) {
        for (const BaseItem& item : kItems) {
            const Group& group = GroupOf(item.group);
            for (const Packing& packing : kPackings[group.packing]) {
                ++sequential;
                Product p;
                p.sequential = sequential;
                // Code and material are fixed offsets from the sequential number, so each product
                // has its own material: product 1 gets code 1001 and material 500001.
                p.code = 1000 + sequential;
                p.material = 500000 + sequential;
                p.line = group.line;
                p.unit = packing.unit;
                p.weight = packing.kilograms;
                // The factor applies per kilogram first; units other than KG are then multiplied
                // by their content. PICANHA BOVINA at 69.90 in the 20 kg box gives 69.90 * 0.95 *
                // 20 = 1328.10 per box, while its plain KG packing stays at 69.90 whatever the
                // weight of a piece.
                const double perKg = item.pricePerKg * packing.priceFactor;
                p.price = Round2(p.unit == "KG" ? perKg : perKg * packing.kilograms);
                p.ipiRate = group.line == 6 && group.code == 602 ? 5.0 : 0.0;
                // SalesWriter::Invoice looks for "010" to decide whether an item is subject to tax
                // substitution, so this value drives calculations as well as being stored.
                p.taxSituation = group.line == 4 ? "010" : "000";
                // A few products are blocked for sale ('B').
                p.active = !random.Chance(0.04);
                // The edition goes between name and packing, for example "PICANHA BOVINA PREMIUM
                // CONG KG" for copy 1.
                const std::string description =
                    std::string(item.name) + Edition(copy) + packing.suffix;
                // Frozen meat moves to the next id: 1 becomes 2, 3 becomes 4 and 5 becomes 6. The
                // limit of 5 is needed because the ids above it have no such pair; a frozen item
                // of group 501 stays at 7 and would otherwise land on 8, the sausages.
                const int classification =
                    group.classification + (packing.frozen && group.classification <= 5 ? 1 : 0);
                // Most products carry a brand; some have none.
                const Value brand = random.Chance(0.12) ? Value() : Value(random.Between(1, 10));
                // Goods already measured in KG leave the billing unit empty; the others are billed
                // in KG. The item rows in gen_sales.cpp follow the same rule.
                const Value billingUnit = p.unit == "KG" ? Value() : Value("KG");
                materials.Row({p.material, description, p.unit});
                // Values are matched to the column list by position. TIPO_FRETE receives 1 for
                // frozen packings and 2 for the rest, and ATIVO receives "D" or "B" from the
                // active flag.
                products.Row({p.sequential, p.code, description, p.material, brand, group.line,
                              group.family, group.code, classification, p.unit, billingUnit,
                              p.taxSituation, p.ipiRate, p.weight, packing.frozen ? 1 : 2,
                              p.active ? "D" : "B"});
                // The move comes last because the rows above still read the strings of p.
                context.products.push_back(std::move(p));
            }
        }
    }
}

} // namespace qordadb::demo
