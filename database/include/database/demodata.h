#pragma once
// The demo data set: five issuing companies (Morvelo, Lavrina, Quintavela, Nodim, Polvaris),
// their parameters, warehouses and price tables, products in lines, families and groups,
// customers, agents, carriers, drivers, loads, orders, invoices with items and observations,
// stock lots and movements. Generated from a fixed seed: the same options always give the same
// rows, whatever the clock says.

#include <string>

namespace db {
class Connection;
}

namespace qordadb {

struct DemoOptions {
    int scale = 1; // multiplies the products and the invoices (for benchmarks)
};

// Fills a connection to a SQLite file that holds the schema and no rows. Raises rtl::Exception on
// failure.
void FillDemoData(db::Connection& connection, const DemoOptions& options);

// Creates the database file `path` with the schema and the demo data. The file is built under a
// temporary name in the same folder and renamed into place only when complete, so a failure
// leaves no partial database (an existing file at `path` is replaced only on success). Raises
// rtl::Exception naming the path.
void CreateDemoDatabase(const std::string& path, const DemoOptions& options);

} // namespace qordadb
