#pragma once
// A small database of our own for the grid and base-form tests: a table of items on either
// engine, bound to the database "Forms_Test".

#include "enginedatabase.h"

#include <string>

namespace formstest {

inline constexpr const char* kDatabase = "Forms_Test";

class GridDatabase {
public:
    // `rows` items: CODIGO 1..rows, DESCRICAO "Item n", PRECO n * 1.5, DATA from 2024-01-01.
    GridDatabase(int rows, db::Target backend);

    // One statement in Oracle text (QORDA.ITEM names the table on both engines).
    void Exec(const std::string& sql) const { database_.Exec(sql); }

private:
    enginetest::EngineDatabase database_;
};

} // namespace formstest
