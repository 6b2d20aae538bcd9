// Customers (companies, persons and foreign buyers, some in the Suframa free-trade area),
// agents, carriers and personnel (drivers among them).

#include "context.h"
#include "inserter.h"

#include "database/documents.h"

namespace qordadb::demo {

namespace {

// zipPrefix holds the first three digits of the postal code; GenerateParties draws the other five.
struct City {
    const char* uf;
    const char* name;
    const char* zipPrefix;
};

// States with several cities are drawn more often: SP has five of the 32 entries and DF one.
constexpr City kCities[] = {
    {"SC", "CHAPECO", "898"},        {"SC", "FLORIANOPOLIS", "880"},
    {"SC", "JOINVILLE", "892"},      {"SC", "BLUMENAU", "890"},
    {"PR", "CURITIBA", "810"},       {"PR", "LONDRINA", "860"},
    {"PR", "MARINGA", "870"},        {"PR", "CASCAVEL", "858"},
    {"RS", "PORTO ALEGRE", "900"},   {"RS", "CAXIAS DO SUL", "950"},
    {"RS", "PASSO FUNDO", "990"},    {"SP", "SAO PAULO", "010"},
    {"SP", "CAMPINAS", "130"},       {"SP", "RIBEIRAO PRETO", "140"},
    {"SP", "SANTOS", "110"},         {"SP", "PRESIDENTE PRUDENTE", "190"},
    {"RJ", "RIO DE JANEIRO", "200"}, {"RJ", "NITEROI", "240"},
    {"MG", "BELO HORIZONTE", "301"}, {"MG", "UBERLANDIA", "384"},
    {"GO", "GOIANIA", "740"},        {"GO", "RIO VERDE", "759"},
    {"GO", "ANAPOLIS", "750"},       {"MS", "CAMPO GRANDE", "790"},
    {"MS", "DOURADOS", "798"},       {"MT", "CUIABA", "780"},
    {"DF", "BRASILIA", "700"},       {"BA", "SALVADOR", "400"},
    {"PE", "RECIFE", "500"},         {"CE", "FORTALEZA", "600"},
    {"PA", "BELEM", "660"},          {"AM", "MANAUS", "690"},
};

// Cities of the free-trade areas, for the Suframa customers.
constexpr City kSuframaCities[] = {
    {"AM", "MANAUS", "690"},     {"AM", "ITACOATIARA", "691"}, {"RR", "BOA VISTA", "693"},
    {"AC", "RIO BRANCO", "699"}, {"AP", "MACAPA", "689"},      {"RO", "PORTO VELHO", "768"},
};

// Plain and accented spellings stand side by side, so the data holds names with and without
// accents.
constexpr const char* kBusinessKinds[] = {"SUPERMERCADO", "MERCEARIA",
                                          "ACOUGUE",      "CASA DE CARNES",
                                          "RESTAURANTE",  "CHURRASCARIA",
                                          "ATACADAO",     "DISTRIBUIDORA DE CARNES",
                                          "EMPORIO",      "PADARIA E CONFEITARIA",
                                          "AÇOUGUE",      "SUPERMERCADOS",
                                          "FRIGORÍFICO"};
constexpr const char* kBusinessNames[] = {
    "BOA VISTA",   "SAO JORGE",    "DO VALE",   "SANTA RITA", "PRIMAVERA", "BOI GORDO",
    "DOIS IRMAOS", "NOVA ERA",     "PANTANAL",  "ESTRELA",    "GAUCHA",    "SERRANO",
    "IPANEMA",     "TRES PODERES", "BOM PRECO", "SÃO JOÃO",   "CONCEIÇÃO", "PARAÍSO"};
// Each suffix brings its own leading space, since it is joined straight onto the trade name.
constexpr const char* kCompanySuffixes[] = {" LTDA", " EIRELI", " ME", " S/A", " LTDA - EPP"};
constexpr const char* kFirstNames[] = {
    "JOSE",  "MARIA",    "ANTONIO", "FRANCISCA", "JOAO",      "ANA",      "CARLOS",   "PAULO",
    "LUCIA", "MARCOS",   "SANDRA",  "PEDRO",     "RAIMUNDO",  "JULIANA",  "FERNANDO", "ADRIANA",
    "LUIZ",  "PATRICIA", "RAFAEL",  "CLAUDIA",   "SEBASTIÃO", "CONCEIÇÃO"};
constexpr const char* kSurnames[] = {
    "DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA",     "RODRIGUES", "FERREIRA", "ALVES",
    "PEREIRA",  "LIMA",       "GOMES",    "COSTA",     "RIBEIRO",   "MARTINS",  "CARVALHO",
    "ALMEIDA",  "LOPES",      "SOARES",   "FERNANDES", "VIEIRA",    "BARBOSA",  "CONCEIÇÃO"};
constexpr const char* kStreets[] = {"RUA XV DE NOVEMBRO",       "AV. BRASIL",
                                    "RUA SETE DE SETEMBRO",     "AV. GETULIO VARGAS",
                                    "RUA TIRADENTES",           "AV. DAS NACOES",
                                    "RUA DOM PEDRO II",         "RUA BARAO DO RIO BRANCO",
                                    "AV. INDEPENDENCIA",        "RUA MARECHAL DEODORO",
                                    "AV. JUSCELINO KUBITSCHEK", "RUA SANTOS DUMONT"};
constexpr const char* kDistricts[] = {"CENTRO",     "VILA NOVA",  "JARDIM AMERICA", "SAO CRISTOVAO",
                                      "BELA VISTA", "INDUSTRIAL", "SANTA CRUZ",     "BOM RETIRO"};

// A buyer abroad. Only the name, city and country are fixed; the street address and phone are
// drawn like those of the other customers.
struct Foreign {
    const char* name;
    const char* city;
    const char* country;
};

// Five rows for the five foreign customers among the 120, so each is used once.
constexpr Foreign kForeign[] = {
    {"IMPORTADORA DEL SUR S.A.", "ASUNCION", "PARAGUAI"},
    {"FRIGORIFICO ANDINO SRL", "SANTA CRUZ DE LA SIERRA", "BOLIVIA"},
    {"HONG KONG PRIME MEAT TRADING LTD", "HONG KONG", "CHINA"},
    {"AL NOOR FOODSTUFF TRADING LLC", "DUBAI", "EMIRADOS ARABES UNIDOS"},
    {"CARNES DEL PLATA S.A.", "MONTEVIDEO", "URUGUAI"},
};

constexpr const char* kCarriers[] = {"TRANSPORTES RODOFRIO LTDA",
                                     "FRIGOLOG TRANSPORTES LTDA",
                                     "EXPRESSO SERRA GAUCHA LTDA",
                                     "TRANSCARNES LOGISTICA LTDA",
                                     "RAPIDO AMAZONAS TRANSPORTES LTDA",
                                     "TRANSPORTADORA CENTRO OESTE LTDA",
                                     "POLAR TRANSPORTES REFRIGERADOS LTDA",
                                     "TRANSPORTES IRMAOS BERTOLDI LTDA",
                                     "LOGFRIO NORDESTE LTDA",
                                     "TRANSBRASA CARGAS LTDA"};

// The jobs of the four employees in each company who are not drivers, taken in order and not at
// random.
constexpr const char* kJobs[] = {"GERENTE COMERCIAL", "AUXILIAR DE EXPEDICAO", "FATURISTA",
                                 "ANALISTA FISCAL"};

// Takes the array by reference so that its length N is deduced and the range follows the table
// when entries are added. The upper bound is N - 1 because Between can return either end. The
// result refers to the table's own element, not a copy.
template <typename T, std::size_t N> const T& PickFrom(Random& random, const T (&items)[N]) {
    return items[static_cast<std::size_t>(random.Between(0, static_cast<int>(N) - 1))];
}

// The two draws are separate statements because C++ does not fix the order in which the operands
// of + are evaluated. In a single expression, first name and surname could swap their draws from
// one compiler to another. The helpers below follow the same rule.
std::string PersonName(Random& random) {
    const std::string first = PickFrom(random, kFirstNames);
    const std::string second = PickFrom(random, kSurnames);
    return first + " " + second;
}

// Eight root digits, 000 and a branch digit make the 12 that CompleteCnpj needs. Root 12345678
// with branch 3 gives 123456780003 before the check digits. The branch must stay below 10, or the
// base would grow to 13 digits.
std::string Cnpj(Random& random) {
    const std::string root = random.Digits(8);
    const int branch = random.Between(1, 9);
    return CompleteCnpj(root + "000" + std::to_string(branch));
}

std::string Cpf(Random& random) {
    return CompleteCpf(random.Digits(9));
}

// Starting the area at 11 keeps it at two digits, for the shape (49) 3321-4400.
std::string Phone(Random& random) {
    const std::string area = std::to_string(random.Between(11, 99));
    const std::string first = random.Digits(4);
    const std::string second = random.Digits(4);
    return "(" + area + ") " + first + "-" + second;
}

std::string Address(Random& random) {
    const std::string street = PickFrom(random, kStreets);
    return street + ", " + std::to_string(random.Between(10, 4999));
}

} // namespace

// Inserts agents, customers, carriers and personnel in that order, keeping their codes in the
// context for the generators that follow. GenerateCompanies must have run before, because the
// personnel loop goes through context.companies; with an empty list no employees or drivers would
// be made. All random values come from the one shared source, so an extra draw anywhere changes
// the data after it.
void GenerateParties(Context& context) {
    db::Connection& connection = *context.connection;
    Random& random = context.random;

    Inserter agents(connection, "QORDA_FIN.AGENTE",
                    {"CODIGO_AGENTE", "NOME", "NOME_FANTASIA", "TIPO_PESSOA", "CGC_CPF",
                     "TIPO_COMISSAO", "PERCENTUAL_COMISSAO", "ATIVO"});
    constexpr const char* kRegions[] = {"SUL",      "SUDESTE", "CENTRO-OESTE", "NORTE",
                                        "NORDESTE", "CAPITAL", "INTERIOR",     "REDES"};
    for (int a = 1; a <= 12; ++a) {
        // Agents 3, 6, 9 and 12 are firms with a CNPJ; the other eight are persons with a CPF.
        const bool company = a % 3 == 0;
        // Every fourth agent gets commission type 3. The others alternate, odd codes with type 2
        // and even ones with type 1, so agents 1 to 4 have types 2, 1, 2 and 3.
        Agent agent{a, a % 4 == 0 ? 3 : 1 + a % 2};
        // Values in a braced list are evaluated from left to right, so the name, document and
        // percentage are drawn in a fixed order.
        agents.Row({a,
                    company ? "REPRESENTACOES " + PersonName(random) + " LTDA" : PersonName(random),
                    std::string("REP. ") + kRegions[a % 8] + " " + std::to_string(a),
                    company ? "J" : "F", company ? Cnpj(random) : Cpf(random), agent.commissionType,
                    Round2(random.Between(1.0, 5.0)), "S"});
        context.agents.push_back(agent);
    }

    Inserter customers(connection, "QORDA_FIN.CLIENTE",
                       {"CODIGO_CLIENTE", "NOME_CLIENTE", "NOME_FANTASIA", "TIPO_PESSOA", "CGC_CPF",
                        "INSCRICAO_ESTADUAL", "ENDERECO", "BAIRRO", "CEP", "CIDADE", "UF", "PAIS",
                        "FONE", "SUFRAMA", "DATA_VALIDADE_SUFRAMA", "CODIGO_AGENTE", "ATIVO"});
    // Suframa registrations: valid for the whole period, expired before it, or expiring in the
    // middle of it (valid for the first invoices, expired for the later ones).
    const rtl::TDateTime validities[] = {
        rtl::EncodeDate(2030, 12, 31), rtl::EncodeDate(2023, 6, 30), rtl::EncodeDate(2024, 3, 31)};
    constexpr int kCustomers = 120;
    for (int c = 1; c <= kCustomers; ++c) {
        Customer customer;
        customer.code = 10000 + c;
        // The range must match the agent codes inserted above, 1 to 12.
        customer.agent = random.Between(1, 12);
        // Every 24th customer is abroad, every third is a person, the rest are companies;
        // one in eight of the companies and persons sits in a free-trade area.
        customer.personType = c % 24 == 0 ? 'E' : (c % 3 == 0 ? 'F' : 'J');
        // Picks customers 1, 9, 17 and so on up to 113, 15 in all.
        customer.suframa = customer.personType != 'E' && c % 8 == 1;
        if (customer.personType == 'E') {
            // Customer 24 takes row 0, customer 48 row 1 and customer 120 row 4. The remainder
            // keeps the index inside the table if kCustomers is raised.
            const Foreign& f = kForeign[(c / 24 - 1) % 5];
            customer.uf = "EX";
            // An empty Value fills the columns that a buyer abroad lacks here: trade name,
            // document, district, postal code and both Suframa columns.
            customers.Row({customer.code, f.name, Value(), "E", Value(), "ISENTO", Address(random),
                           Value(), Value(), f.city, "EX", f.country, Phone(random), Value(),
                           Value(), customer.agent, "S"});
            context.customers.push_back(customer);
            // Foreign customers are complete here; the rest of the loop draws a Brazilian city,
            // document and postal code.
            continue;
        }
        const City& city =
            customer.suframa ? PickFrom(random, kSuframaCities) : PickFrom(random, kCities);
        customer.uf = city.uf;
        std::string name;
        std::string fantasy;
        if (customer.personType == 'J') {
            const std::string kind = PickFrom(random, kBusinessKinds);
            const std::string trade = PickFrom(random, kBusinessNames);
            // The trade name is the legal name without its suffix: ACOUGUE PANTANAL ME trades as
            // ACOUGUE PANTANAL. Kind and trade are kept in variables so that both names use the
            // same draws.
            name = kind + " " + trade + PickFrom(random, kCompanySuffixes);
            fantasy = kind + " " + trade;
        } else {
            name = PersonName(random);
            // Keeps the text before the first space, so MARIA DA SILVA trades as MARIA CARNES.
            // PersonName puts a space after the first name, so one is always found.
            fantasy = name.substr(0, name.find(' ')) + " CARNES";
        }
        const std::string document = customer.personType == 'J' ? Cnpj(random) : Cpf(random);
        const std::string stateRegistration =
            customer.personType == 'J' ? random.Digits(9) : std::string("ISENTO");
        // Both stay empty for customers outside the free-trade areas, and their columns are
        // written that way.
        Value suframa;
        Value validity;
        if (customer.suframa) {
            // The Suframa customers are eight apart, so c / 8 counts them and the remainder walks
            // through the three dates. Customer 1 is valid to 2030, customer 9 expired in 2023,
            // customer 17 expires in March 2024 and customer 25 starts over. Each date goes to
            // five customers.
            customer.suframaValidity = validities[(c / 8) % 3];
            suframa = Value(random.Digits(9));
            validity = Value(customer.suframaValidity);
        }
        const std::string zipMiddle = random.Digits(2);
        const std::string zipEnd = random.Digits(3);
        // For Chapeco, prefix 898 with draws 09 and 000 gives 89809-000.
        const std::string zip = std::string(city.zipPrefix) + zipMiddle + "-" + zipEnd;
        customers.Row({customer.code, name, fantasy, std::string(1, customer.personType), document,
                       stateRegistration, Address(random), PickFrom(random, kDistricts), zip,
                       city.name, city.uf, "BRASIL", Phone(random), suframa, validity,
                       customer.agent, "S"});
        // Stored only after the state and the Suframa date are set, because push_back copies the
        // customer as it is now.
        context.customers.push_back(customer);
    }

    Inserter carriers(connection, "QORDA_VEN.TRANSPORTADORA",
                      {"CODIGO_TRANSPORTADORA", "RAZAO_SOCIAL", "CGC", "INSCRICAO_ESTADUAL",
                       "ENDERECO", "CIDADE", "UF"});
    // The bound equals the length of kCarriers, and the code is the position plus one. The city is
    // drawn freely, so it need not fit a region in the carrier's name.
    for (int t = 0; t < 10; ++t) {
        const City& city = PickFrom(random, kCities);
        carriers.Row({t + 1, kCarriers[t], Cnpj(random), random.Digits(9), Address(random),
                      city.name, city.uf});
        context.carriers.push_back(t + 1);
    }

    Inserter personnel(connection, "QORDA_RH.FUNCIONARIO",
                       {"CODIGO_FUNCIONARIO", "CODIGO_EMPRESA", "NOME", "CPF", "CARGO", "CNH",
                        "DATA_ADMISSAO", "ATIVO"});
    // Numbering runs on across companies: company 1 has employees 1 to 8 and company 2 has 9 to
    // 16.
    int employee = 0;
    // Taken by reference, since the driver codes are added to the companies held in the context; a
    // copy would lose them.
    for (Company& company : context.companies) {
        for (int i = 0; i < 8; ++i) {
            ++employee;
            const bool driver = i < 4;
            // Years run from 2010 to 2023, so everyone is hired before the invoicing period that
            // FillDemoData starts on 2 January 2024.
            const int year = 2010 + random.Between(0, 13);
            const int month = random.Between(1, 12);
            // Stopping at 28 gives a date that exists in every month, February included.
            const int day = random.Between(1, 28);
            const rtl::TDateTime hired = rtl::EncodeDate(year, month, day);
            // The first four employees of a company are drivers and get an 11-digit CNH; for the
            // others the column stays empty. The index i - 4 is evaluated only from i = 4 on, so
            // it stays between 0 and 3.
            personnel.Row({employee, company.code, PersonName(random), Cpf(random),
                           driver ? "MOTORISTA" : kJobs[i - 4],
                           driver ? Value(random.Digits(11)) : Value(), hired, "S"});
            if (driver)
                company.drivers.push_back(employee);
        }
    }
}

} // namespace qordadb::demo
