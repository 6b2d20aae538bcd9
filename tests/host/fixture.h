#pragma once
// A small database of our own for the binding and session tests: the session hand-over table,
// companies and the configuration row, in a temporary file.

#include "scratchdatabase.h"

#include <filesystem>
#include <string>

namespace hosttest {

class FixtureDatabase {
public:
    FixtureDatabase();
    ~FixtureDatabase();
    FixtureDatabase(const FixtureDatabase&) = delete;
    FixtureDatabase& operator=(const FixtureDatabase&) = delete;

    const std::filesystem::path& Path() const { return file_.Path(); }
    sqlite3* Handle() const { return file_.Handle(); }

    // Runs statements natively on the fixture's own connection.
    void Exec(const std::string& sql) const { file_.Exec(sql); }
    // The first column of the first row, as text ("" when no row or NULL).
    std::string Scalar(const std::string& sql) const { return file_.Scalar(sql); }
    void AddSessionRow(const std::string& name, const std::string& value, double order) const;

private:
    testsupport::ScratchDatabase file_{"host-test"};
};

} // namespace hosttest
