#pragma once
// A small database of our own for the grid and base-form tests: a table of items in a temporary
// file, bound to the database "Forms_Test".

#include "db/database.h"
#include "scratchdatabase.h"

#include <filesystem>
#include <string>

namespace formstest {

inline constexpr const char* kDatabase = "Forms_Test";

class GridDatabase {
public:
    // `rows` items: CODIGO 1..rows, DESCRICAO "Item n", PRECO n * 1.5, DATA from 2024-01-01.
    explicit GridDatabase(int rows);
    ~GridDatabase();
    GridDatabase(const GridDatabase&) = delete;
    GridDatabase& operator=(const GridDatabase&) = delete;

    void Exec(const std::string& sql) const { file_.Exec(sql); }

private:
    testsupport::ScratchDatabase file_{"forms-test"};
    db::TDatabase database_{kDatabase};
};

} // namespace formstest
