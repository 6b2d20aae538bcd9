#pragma once
// A small product table in a temporary database, bound as "Data_Base", with the error handler
// recording what reaches it.

#include "db/database.h"
#include "scratchdatabase.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lookuptest {

class LookupFixture {
public:
    LookupFixture();
    ~LookupFixture();
    LookupFixture(const LookupFixture&) = delete;
    LookupFixture& operator=(const LookupFixture&) = delete;

    // Runs statements natively on the fixture's own connection.
    void Exec(const std::string& sql) const { file_.Exec(sql); }
    // The first column of the first row, as text.
    std::string Scalar(const std::string& sql) const { return file_.Scalar(sql); }
    // Messages of the exceptions that reached the installed handler.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    testsupport::ScratchDatabase file_{"lookup-test"};
    db::TDatabase database_{"Data_Base"};
    std::vector<std::string> errors_;
};

// Codes of the rows of the product table, by description:
//  1 PICANHA BOVINA KG, 2 ALCATRA BOVINA KG, 3 COSTELA SUINA KG (inactive), 4 FRANGO INTEIRO,
//  5 LINGUICA D'AGUA, 6 CARNE 100% MAGRA, 7 CARNE_MOIDA, 8 (no description), 9 CARNE MOIDA
//  (inactive).
inline constexpr const char* kProducts = "SELECT CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO";

} // namespace lookuptest
