#pragma once
// What the demo generators share: the connection, the random source and the keys made so far.

#include "random.h"

#include "rtl/datetime.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace qordadb::demo {

struct Company {
    int code = 0;
    std::string uf;
    std::string brand; // printed as the mark of the volumes
    char stockMethod = 'N';
    std::vector<int> warehouses;
    std::vector<int> drivers;
    std::vector<int> tables; // qualifying unit price tables
};

struct Product {
    int sequential = 0;
    int code = 0;
    int material = 0;
    int line = 0;
    std::string unit;  // unit of measure of the price
    double price = 0;  // reference price per unit of measure
    double weight = 0; // kilograms per unit (per piece for KG products)
    double ipiRate = 0;
    std::string taxSituation;
    bool active = true;
};

struct Customer {
    int code = 0;
    char personType = 'J';
    std::string uf;
    bool suframa = false;
    rtl::TDateTime suframaValidity;
    int agent = 0;
};

struct Agent {
    int code = 0;
    int commissionType = 1;
};

struct Context {
    db::Connection* connection = nullptr;
    Random random{0x51A7E5D0C0FFEEULL};
    int scale = 1;
    rtl::TDateTime firstDay; // first day of the invoicing period
    int days = 180;          // length of the invoicing period
    std::vector<Company> companies;
    std::vector<Product> products;
    std::vector<Customer> customers;
    std::vector<Agent> agents;
    std::vector<int> carriers;
    std::map<std::string, double> internalIcms; // by state
    int pautaTable = 0;                         // SEQUENCIAL_TABELA_PRECO of the fiscal price list
};

inline double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
inline double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Generators, in the order they run.
void GenerateReference(Context& context); // states, units, natures, classification, users
void GenerateCompanies(Context& context); // companies, parameters, warehouses, freight
void GenerateProducts(Context& context);  // lines, families, groups, brands, products
void GenerateParties(Context& context);   // customers, agents, carriers, personnel
void GeneratePrices(Context& context);    // price tables and their items
void GenerateSales(Context& context);     // loads, orders, invoices, items, observations
void GenerateStock(Context& context);     // entry lots and stock movements
void GenerateSystem(Context& context);    // configuration, session rows, accounting log

} // namespace qordadb::demo
