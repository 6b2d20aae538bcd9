// Loads, orders, invoices with their items, tax observations and instalments. Item counts
// run from 1 to 45 (a fixed share of long invoices for the forms that break pages), invoices
// come from orders (origin 'A', with load, driver and agent) and from direct sales ('S').

#include "context.h"
#include "inserter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace qordadb::demo {

namespace {

// The texts differ in shape on purpose of coverage: short and very long ones, embedded line
// breaks, a blank line in the middle and accented letters. Invoice picks by index from 0 to 6, so
// that range must follow the number of entries.
constexpr const char* kBodyObservations[] = {
    "MERCADORIA ACONDICIONADA EM CAIXAS DE PAPELAO LACRADAS. CONSERVAR REFRIGERADO ENTRE 0 E 4 "
    "GRAUS.",
    "ENTREGA AGENDADA COM O SR. MARCOS DO RECEBIMENTO.\r\nHORARIO DE RECEBIMENTO: 07:00 AS "
    "11:00.",
    "PRODUTO INSPECIONADO PELO SERVICO DE INSPECAO FEDERAL - SIF 1234. TRANSPORTE EM VEICULO "
    "REFRIGERADO COM TEMPERATURA CONTROLADA. NAO ACEITAMOS DEVOLUCOES APOS A CONFERENCIA DA "
    "CARGA.",
    "PEDIDO CONFERIDO NA EXPEDIÇÃO. ATENÇÃO: PRODUTO PERECÍVEL, MANTER CONGELADO A -18 ºC.",
    "PRIMEIRA LINHA DA OBSERVACAO\r\n\r\nTERCEIRA LINHA APOS UMA LINHA EM BRANCO",
    "CONFORME CONTRATO DE FORNECIMENTO N. 2024/118, OS PRECOS PRATICADOS NESTA NOTA FISCAL "
    "ESTAO SUJEITOS A REVISAO TRIMESTRAL. A CONFERENCIA DOS VOLUMES DEVE SER FEITA NO ATO DO "
    "RECEBIMENTO NA PRESENCA DO MOTORISTA. DIVERGENCIAS DE PESO SUPERIORES A 1% DEVEM SER "
    "ANOTADAS NO CANHOTO E COMUNICADAS AO DEPARTAMENTO COMERCIAL EM ATE 24 HORAS, SOB PENA DE "
    "NAO SEREM ACEITAS. PAGAMENTO SOMENTE POR BOLETO BANCARIO.",
    "DESCARGA POR CONTA DO DESTINATARIO.",
};

// Picked by index from 0 to 3 in Invoice; the range there must match the number of entries.
constexpr const char* kFooterObservations[] = {
    "ENTREGAR NO PERIODO DA MANHA", "PEDIDO DO CLIENTE CONFERIDO POR TELEFONE",
    "COBRANCA BANCARIA - BANCO DO BRASIL", "NAO RECEBER VOLUMES AVARIADOS"};

// CAIXAS is listed twice to double its share of the draws, and one entry holds nothing but spaces.
// Invoice draws an index from 0 to 6.
constexpr const char* kSpecies[] = {"CAIXAS", "CAIXAS", "VOLUMES", "PECAS", "FARDOS", "   ", ""};

// Formats with two decimals and a decimal comma but no thousands separator: 1234.5 becomes
// "1234,50". Used for amounts inside the tax observations.
std::string Money(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Builds three letters, a digit, a letter and two digits, as in ABC1D23. The fifth character is
// drawn from A to J only.
std::string Plate(Random& random) {
    std::string plate;
    for (int i = 0; i < 3; ++i)
        plate += static_cast<char>('A' + random.Between(0, 25));
    plate += static_cast<char>('0' + random.Between(0, 9));
    plate += static_cast<char>('A' + random.Between(0, 9));
    plate += random.Digits(2);
    return plate;
}

// Item counts: a fixed share of long invoices, the rest short to medium.
int ItemCount(Random& random, int indexInCompany) {
    // Half of the twelve positions have a fixed count, so every run of twelve invoices of a
    // company contains the lengths 45, 41, 40, 20, 1 and 21. These cases return before the draw
    // below and use no random number.
    switch (indexInCompany % 12) {
    case 0:
        return 45;
    case 3:
        return 41;
    case 5:
        return 40;
    case 7:
        return 20;
    case 9:
        return 1;
    case 11:
        return 21;
    default:
        break;
    }
    // One draw selects the band: 60 percent get 1 to 8 items, 30 percent 9 to 15 and the last 10
    // percent 16 to 30.
    const double roll = random.Unit();
    if (roll < 0.6)
        return random.Between(1, 8);
    if (roll < 0.9)
        return random.Between(9, 15);
    return random.Between(16, 30);
}

// Used to choose between the 7 and 12 percent interstate rates. ES is not in the list although its
// region is SUDESTE, so a sale from SP to ES takes 7 percent.
bool SouthOrSoutheast(const std::string& uf) {
    return uf == "SC" || uf == "PR" || uf == "RS" || uf == "SP" || uf == "RJ" || uf == "MG";
}

// State of the load a company is currently filling. remaining counts the orders that still fit and
// order is the last loading position given out; a fresh object has remaining 0, which CurrentLoad
// reads as "open a new one". A carrier of 0 means none.
struct Load {
    int sequential = 0;
    int remaining = 0;
    int order = 0;
    int carrier = 0;
    std::string plate;
};

// Writes invoices one at a time together with the load, order, items, observations and instalments
// that belong to them. It holds a reference to the context and pointers into its product and
// customer vectors, so the context must outlive it and those vectors must not grow or be reordered
// meanwhile.
class SalesWriter {
public:
    explicit SalesWriter(Context& context);
    void Invoice(int index, int indexInCompany, int perCompany);

private:
    const Customer& ChooseCustomer(const Company& company);
    std::vector<const Product*> ChooseProducts(const Company& company, int count);
    Load& CurrentLoad(const Company& company, rtl::TDateTime day);

    Context& context_;
    Random& random_;
    Inserter loads_, orders_, invoices_, items_, observations_, instalments_;
    std::vector<const Product*> active_;
    std::vector<const Customer*> suframaCustomers_;
    // One load per company code. References to map elements stay valid when other companies are
    // added, which lets CurrentLoad return one.
    std::map<int, Load> openLoads_;
    // Last running invoice number per company; a company seen for the first time starts from zero.
    std::map<int, int> nextNumber_;
    // Last keys given out. They are incremented before use, so the first load, order and item are
    // number 1.
    int loadCount_ = 0, orderCount_ = 0, itemCount_ = 0;
};

SalesWriter::SalesWriter(Context& context)
    : context_(context), random_(context.random),
      loads_(*context.connection, "QORDA_VEN.ROMANEIO",
             {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA_ROMANEIO", "CODIGO_MOTORISTA",
              "CODIGO_TRANSPORTADORA", "PLACA_VEICULO", "DISTRIBUIR", "SITUACAO"}),
      orders_(*context.connection, "QORDA_VEN.PEDIDO",
              {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
               "CODIGO_AGENTE", "DATA_PEDIDO", "PEDIDO_CLIENTE", "SEQUENCIAL_ROMANEIO",
               "ORDEM_CARREGAMENTO", "SITUACAO"}),
      invoices_(*context.connection, "QORDA_VEN.NOTA_SAIDA",
                {"SEQUENCIAL_NOTA_SAIDA",
                 "NOTA_SAIDA",
                 "SERIE",
                 "CODIGO_EMPRESA",
                 "ORIGEM",
                 "CODIGO_NATUREZA_OPERACAO",
                 "CODIGO_CLIENTE",
                 "CODIGO_AGENTE",
                 "CODIGO_TRANSPORTADORA",
                 "SEQUENCIAL_ROMANEIO",
                 "SEQUENCIAL_PEDIDO",
                 "DATA_EMISSAO",
                 "DATA_SAIDA",
                 "UF",
                 "BASE_ICMS",
                 "IMPOSTO_ICMS",
                 "BASE_ICMS_SUBSTITUICAO",
                 "IMPOSTO_ICMS_SUBSTITUICAO",
                 "VALOR_TOTAL_IPI",
                 "TOTAL_PRODUTOS",
                 "DESCONTO_PROMOCIONAL",
                 "DESCONTO_CONCEDIDO",
                 "VALOR_DESCONTO_SUFRAMA",
                 "FRETE",
                 "DESPESAS_ACESSORIAS",
                 "VALOR_TOTAL",
                 "TIPO_FRETE",
                 "PLACA_VEICULO",
                 "QUANTIDADE_VOLUMES",
                 "ESPECIE_VOLUMES",
                 "MARCA",
                 "PESO_BRUTO",
                 "PESO_LIQUIDO",
                 "OBSERVACOES_CORPO",
                 "OBSERVACOES",
                 "SELO_FISCAL",
                 "CANCELADA"}),
      items_(*context.connection, "QORDA_VEN.ITEM_SAIDA_PRODUTO",
             {"SEQUENCIAL_ITEM_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "ITEM", "SEQUENCIAL_PRODUTO",
              "CODIGO_NATUREZA_OPERACAO", "QUANTIDADE", "PESO_LIQUIDO", "PESO_BRUTO",
              "VALOR_UNITARIO", "TOTAL_ITEM", "ALIQUOTA_ICMS", "BASE_ICMS", "VALOR_ICMS",
              "ALIQUOTA_IPI", "VALOR_IPI", "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_UNIDADE_MEDIDA",
              "CODIGO_UNIDADE_MEDIDA_FATURAM"}),
      observations_(*context.connection, "QORDA_VEN.NOTA_SAIDA_OBSERVACAO",
                    {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIA", "OBSERVACAO"}),
      instalments_(*context.connection, "QORDA_FIN.PARCELA_NOTA_SAIDA",
                   {"SEQUENCIAL_NOTA_SAIDA", "PARCELA", "DATA_VENCIMENTO", "VALOR"}) {
    // Blocked products are left out once here, so ChooseProducts never sees them.
    for (const Product& p : context.products)
        if (p.active)
            active_.push_back(&p);
    for (const Customer& c : context.customers)
        if (c.suframa)
            suframaCustomers_.push_back(&c);
}

// In company 5, 60 percent of the sales draw from the Suframa customers; the rest, like all sales
// of other companies, draw from the full list, which contains those customers too.
const Customer& SalesWriter::ChooseCustomer(const Company& company) {
    // The distributor in Manaus sells mostly inside the free-trade area.
    if (company.code == 5 && random_.Chance(0.6))
        return *random_.Pick(suframaCustomers_);
    return context_.customers[static_cast<std::size_t>(
        random_.Between(0, static_cast<int>(context_.customers.size()) - 1))];
}

std::vector<const Product*> SalesWriter::ChooseProducts(const Company& company, int count) {
    std::vector<const Product*> chosen;
    std::set<int> taken;
    while (static_cast<int>(chosen.size()) < count) {
        const Product* p = random_.Pick(active_);
        // The soap maker sells mostly its own line.
        if (company.code == 4 && p->line != 6 && random_.Chance(0.6))
            continue;
        // The set's insert reports whether the number is new, which keeps a product from appearing
        // twice on an invoice.
        if (taken.insert(p->sequential).second)
            chosen.push_back(p);
    }
    return chosen;
}

// Returns the company's load while it has room, otherwise opens the next one and writes its row at
// once. It does not take up a place itself: the caller lowers remaining for each order. As a
// company's invoices come in date order, the load carries the date of its first order.
Load& SalesWriter::CurrentLoad(const Company& company, rtl::TDateTime day) {
    Load& load = openLoads_[company.code];
    if (load.remaining > 0)
        return load;
    // Clears the previous load, so loading positions start again from 1.
    load = Load{};
    load.sequential = ++loadCount_;
    load.remaining = random_.Between(2, 5);
    load.carrier = random_.Chance(0.5) ? random_.Pick(context_.carriers) : 0;
    load.plate = Plate(random_);
    const int driver = random_.Pick(company.drivers);
    const bool distribution = random_.Chance(0.25);
    loads_.Row({load.sequential, company.code, day, driver,
                load.carrier ? Value(load.carrier) : Value(), load.plate, distribution ? "C" : "N",
                "F"});
    return load;
}

// Works in a fixed order: date and customer, then nature and ICMS rate, which depend on both, then
// order and load, items, totals and finally the dependent rows. indexInCompany sets the position
// in the period, the fixed item counts and the cancellations; index gives the company and the key.
void SalesWriter::Invoice(int index, int indexInCompany, int perCompany) {
    const Company& company = context_.companies[static_cast<std::size_t>(index % 5)];
    const int sequential = index + 1;
    // The company code leads the number: company 3 starts at 30001. Ranges stay apart up to 10000
    // invoices per company.
    const int number = company.code * 10000 + (++nextNumber_[company.code]);
    // Spreads the company's invoices evenly over the period; with 48 of them, number 24 falls
    // halfway through.
    rtl::TDateTime day(context_.firstDay.value +
                       static_cast<double>(indexInCompany * context_.days / perCompany));
    // Day 1 is Sunday in Delphi's numbering, so such invoices move to Monday. Everything dated
    // below builds on the shifted day.
    if (rtl::DayOfWeek(day) == 1)
        day.value += 1;
    const rtl::TDateTime leaving(day.value + (random_.Chance(0.3) ? 1 : 0));

    const Customer& customer = ChooseCustomer(company);
    const bool sameState = customer.uf == company.uf;
    const bool exported = customer.personType == 'E';
    // The benefit counts only if the registration is still valid on the invoice date, the last day
    // included. With an expired one the customer is taxed like any other.
    const bool suframa = customer.suframa && day.value <= customer.suframaValidity.value;
    const bool distributor = company.code == 5;
    // Export wins over Suframa, which wins over the state comparison. Company 5 gets the resale
    // codes, the others those for their own production.
    std::string nature;
    if (exported)
        nature = "7101";
    else if (suframa)
        nature = distributor ? "6110" : "6109";
    else if (sameState)
        nature = distributor ? "5102" : "5101";
    else
        nature = distributor ? "6102" : "6101";
    // Within a state the internal rate applies. Between states it is 7 percent from the listed
    // southern states to one outside that list, and 12 otherwise: SP to BA is 7, BA to SP and SP
    // to PR are 12.
    const double icmsRate = exported || suframa ? 0.0
                            : sameState         ? context_.internalIcms[customer.uf]
                            : (SouthOrSoutheast(company.uf) && !SouthOrSoutheast(customer.uf))
                                ? 7.0
                                : 12.0;

    const bool fromOrder = random_.Chance(0.65);
    // Fields that a branch below does not set keep the default Value; a direct sale therefore has
    // neither load nor order key.
    Value loadKey, orderKey, carrier, agent, plate;
    if (fromOrder) {
        // Must be a reference: the changes to remaining and order have to reach the entry in
        // openLoads_, or the load would never fill up.
        Load& load = CurrentLoad(company, day);
        --load.remaining;
        loadKey = load.sequential;
        plate = load.plate;
        carrier = load.carrier ? Value(load.carrier) : Value();
        agent = customer.agent;
        orderKey = ++orderCount_;
        const std::string customerOrder = random_.Chance(0.5) ? "OC-" + random_.Digits(5) : "";
        // The order is dated one to six days before the invoice and takes the next loading
        // position, starting at 1.
        orders_.Row({orderCount_, 50000 + orderCount_, company.code, customer.code, customer.agent,
                     rtl::TDateTime(day.value - random_.Between(1, 6)),
                     customerOrder.empty() ? Value() : Value(customerOrder), load.sequential,
                     ++load.order, "F"});
    } else {
        if (random_.Chance(0.6))
            carrier = random_.Pick(context_.carriers);
        if (random_.Chance(0.7))
            plate = Plate(random_);
        if (random_.Chance(0.5))
            agent = customer.agent;
    }

    // Items.
    const int count = ItemCount(random_, indexInCompany);
    const std::vector<const Product*> products = ChooseProducts(company, count);
    // A bonus needs at least three items, so the invoice still has ordinary ones beside it.
    const bool bonus = count >= 3 && !exported && random_.Chance(0.15);
    double totalProducts = 0, baseIcms = 0, icms = 0, baseSt = 0, st = 0, ipi = 0;
    double netWeight = 0;
    int volumes = 0;
    for (int i = 0; i < count; ++i) {
        const Product& p = *products[static_cast<std::size_t>(i)];
        const bool byWeight = p.unit == "KG";
        // A TON piece weighs about 1000 kg, hence the much smaller limit.
        const int pieces = p.unit == "TON" ? random_.Between(1, 3) : random_.Between(1, 40);
        // Actual weight varies by up to 15 percent around the average: 10 pieces of 1.8 kg give
        // between 15.3 and 20.7 kg.
        const double weight = Round3(pieces * p.weight * random_.Between(0.85, 1.15));
        // About 3 percent of the goods sold by weight show a quantity of zero. Their total is
        // unaffected, since it is computed from the weight.
        const double quantity = byWeight && random_.Chance(0.03) ? 0.0 : pieces;
        const double unitPrice = Round2(p.price * random_.Between(0.95, 1.05));
        const double total = Round2(unitPrice * (byWeight ? weight : pieces));
        const bool substitution = p.taxSituation == "010" && sameState && !suframa;
        const std::string situation = exported ? "041" : suframa ? "040" : p.taxSituation;
        const double itemBase = icmsRate > 0 ? total : 0.0;
        const double itemIcms = Round2(itemBase * icmsRate / 100.0);
        const double itemIpi = Round2(total * p.ipiRate / 100.0);
        // The substitution base is total plus IPI raised by 35 percent, and the tax is what
        // exceeds the item's own ICMS. For a total of 100.00 without IPI at 18 percent: base
        // 135.00, tax 24.30 - 18.00 = 6.30. The lower bound of zero keeps an item from reducing
        // the sum.
        if (substitution) {
            const double itemBaseSt = Round2((total + itemIpi) * 1.35);
            baseSt += itemBaseSt;
            st += std::max(0.0, Round2(itemBaseSt * icmsRate / 100.0) - itemIcms);
        }
        const bool bonusItem = bonus && i == count - 1;
        // The bonus code takes precedence over the substitution code, so items may carry a nature
        // different from the invoice's.
        const std::string itemNature = bonusItem      ? (sameState ? "5910" : "6910")
                                       : substitution ? "5401"
                                                      : nature;
        items_.Row({++itemCount_, sequential, i + 1, p.sequential, itemNature, quantity, weight,
                    Round3(weight * 1.03), unitPrice, total, icmsRate, itemBase, itemIcms,
                    p.ipiRate, itemIpi, situation, p.unit, byWeight ? Value() : Value("KG")});
        // The header sums the already rounded item amounts, so it agrees with the item rows.
        totalProducts += total;
        baseIcms += itemBase;
        icms += itemIcms;
        ipi += itemIpi;
        netWeight += weight;
        // Goods by weight count one volume per full 20 kg but at least one: 50 kg gives 2, 5 kg
        // gives 1. Other units count each piece.
        volumes += byWeight ? std::max(1, static_cast<int>(weight / 20.0)) : pieces;
    }
    totalProducts = Round2(totalProducts);

    // Discounts (rates in percent), Suframa discount, freight and expenses.
    constexpr double kPromotions[] = {2, 3, 5, 10, 12.5};
    constexpr double kGranted[] = {1, 1.5, 2, 4};
    const double promotional = random_.Chance(0.2) ? kPromotions[random_.Between(0, 4)] : 0.0;
    const double granted = random_.Chance(0.15) ? kGranted[random_.Between(0, 3)] : 0.0;
    const double suframaDiscount = suframa ? Round2(totalProducts * 0.07) : 0.0;
    const bool cif = random_.Chance(0.6);
    // Freight is charged only when cif is set, and then in about 60 percent of cases, at 0.15 to
    // 0.60 per kilogram of net weight.
    const double freight =
        cif && random_.Chance(0.6) ? Round2(netWeight * random_.Between(0.15, 0.6)) : 0.0;
    const double expenses = random_.Chance(0.1) ? Round2(random_.Between(15.0, 120.0)) : 0.0;
    // The two rates are added, not applied one after the other: 5 and 2 percent on 1000.00 give
    // 70.00.
    const double discounts = Round2(totalProducts * (promotional + granted) / 100.0);
    // IPI and the substitution tax are added on top of the goods; the ordinary ICMS is not. For
    // example 1000.00 - 70.00 + 6.30 = 936.30 when the other amounts are zero.
    const double total =
        Round2(totalProducts - discounts - suframaDiscount + freight + expenses + ipi + st);

    const std::string species = kSpecies[random_.Between(0, 6)];
    const std::string mark = random_.Chance(0.8) ? company.brand : "DIVERSAS";
    const Value body =
        random_.Chance(0.35) ? Value(kBodyObservations[random_.Between(0, 6)]) : Value();
    const Value footer =
        random_.Chance(0.2) ? Value(kFooterObservations[random_.Between(0, 3)]) : Value();
    const Value seal = company.code == 1 ? Value("SF" + random_.Digits(9)) : Value();
    // Cancels the 37th, 74th and so on of each company. Such an invoice still gets its items,
    // observations and instalments.
    const int cancelled = indexInCompany % 37 == 36 ? 1 : 0;

    // The values follow the column list in the constructor by position, so both must change
    // together. Gross weight adds 3.5 percent and 0.4 kg per volume: 100 kg in 5 volumes gives
    // 105.5.
    invoices_.Row({sequential,
                   number,
                   "1",
                   company.code,
                   fromOrder ? "A" : "S",
                   nature,
                   customer.code,
                   agent,
                   carrier,
                   loadKey,
                   orderKey,
                   day,
                   leaving,
                   customer.uf,
                   Round2(baseIcms),
                   Round2(icms),
                   Round2(baseSt),
                   Round2(st),
                   Round2(ipi),
                   totalProducts,
                   promotional,
                   granted,
                   suframaDiscount,
                   freight,
                   expenses,
                   total,
                   cif ? "C" : "F",
                   plate,
                   volumes,
                   species,
                   mark,
                   Round3(netWeight * 1.035 + volumes * 0.4),
                   Round3(netWeight),
                   body,
                   footer,
                   seal,
                   cancelled});

    // Tax observations.
    std::vector<std::string> notes;
    if (suframa)
        notes.push_back("DESCONTO REFERENTE AO ICMS SUFRAMA CONFORME CONVENIO ICMS 65/88: R$ " +
                        Money(suframaDiscount) + ". INSCRICAO SUFRAMA DO DESTINATARIO VALIDA.");
    if (exported)
        notes.push_back("EXPORTACAO - NAO INCIDENCIA DO ICMS CONFORME LC 87/96, ART. 3, II.");
    if (st > 0)
        notes.push_back("ICMS RETIDO POR SUBSTITUICAO TRIBUTARIA: BASE R$ " + Money(baseSt) +
                        " VALOR R$ " + Money(st) + ".");
    if (random_.Chance(0.3))
        notes.push_back("PIS E COFINS COM SUSPENSAO CONFORME ART. 32 DA LEI 12.058/2009.");
    if (company.code == 2 && random_.Chance(0.3))
        notes.push_back("MERCADORIA TRANSPORTADA SOB REFRIGERACAO. A TEMPERATURA DO BAU DEVE SER "
                        "VERIFICADA NO RECEBIMENTO E ANOTADA NO CANHOTO DESTA NOTA FISCAL, "
                        "JUNTAMENTE COM O NOME E O DOCUMENTO DE QUEM RECEBEU A MERCADORIA.");
    // The notes are gathered first so that their sequence runs from 1 without gaps, whichever
    // conditions applied.
    for (std::size_t n = 0; n < notes.size(); ++n)
        observations_.Row({sequential, static_cast<int>(n) + 1, notes[n]});

    // Instalments: up to three due dates (they print as one short text).
    const int parts = fromOrder ? random_.Between(1, 3) : (random_.Chance(0.7) ? 1 : 0);
    for (int part = 1; part <= parts; ++part) {
        // The last instalment takes the rounding difference, so the parts add up to the total:
        // 100.00 in three gives 33.33, 33.33 and 33.34.
        const double value = part < parts ? Round2(total / parts)
                                          : Round2(total - Round2(total / parts) * (parts - 1));
        // Due dates fall 28, 42 and 56 days after the invoice date.
        instalments_.Row({sequential, part, rtl::TDateTime(day.value + 14 + 14 * part), value});
    }
}

} // namespace

// Needs the companies, customers, carriers, products and state rates already in the context.
void GenerateSales(Context& context) {
    SalesWriter writer(context);
    // 240 is a multiple of 5, so each company gets the same number of invoices: 48 at scale 1.
    const int count = 240 * context.scale;
    const int perCompany = count / 5;
    // The remainder of index by 5 picks the company in Invoice and the quotient is the position
    // within it: index 7 is the second invoice of the third company.
    for (int index = 0; index < count; ++index)
        writer.Invoice(index, index / 5, perCompany);
}

} // namespace qordadb::demo
