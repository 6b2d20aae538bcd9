#pragma once
// A small price-table database of our own: three companies (stock by entry lots, by no known
// method, by the stock balance), warehouses, two product lines, two families with one group each,
// six products (one blocked, one without price), price tables of several kinds and companies,
// entry lots and stock movements. The database is a file, registered for TQuery under a name, or
// a scratch database on the test server holding the schema and the same rows.

#include "db/database.h"
#include "db/dialect.h"
#include "db/query.h"
#include "db/target.h"
#include "rtl/variant.h"
#include "scratchdatabase.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ven119test {

// Companies.
inline constexpr int kEmpresaLotes = 1;     // 'F': entry lots; default warehouse 10
inline constexpr int kEmpresaSemMetodo = 2; // 'X': no stock
inline constexpr int kEmpresaSaldo = 3;     // 'S': stock balance function

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info);

class BancoVEN119 {
public:
    // On the server (when one runs: without, the embedded file) `login` is the session user.
    explicit BancoVEN119(const std::string& name, db::Target backend = db::Target::SQLite,
                         const std::string& login = {});
    ~BancoVEN119();
    BancoVEN119(const BancoVEN119&) = delete;
    BancoVEN119& operator=(const BancoVEN119&) = delete;

    // The file's connection (for what only the embedded engine has, as its connection user).
    sqlite3* Handle() const { return file_.Handle(); }
    const std::string& Name() const { return database_.DatabaseName(); }
    // What a host is given as --db: the file's path, or the server database's URI.
    std::string Location() const;
    // The connection as DBSync receives it: the server session or the file's handle.
    void* Connection() const;
    // Binds the library's database to this connection, as DBSync binds it.
    void Share(db::TDatabase& library) const;

    bool OnServer() const { return server_.has_value(); }
    // Runs statements written for the file ("SCHEMA.NAME" quoted); on the server in its spelling.
    void Exec(const std::string& sql) const;
    // Takes away the one-row table the server time is read from, and brings it back.
    void HideDual() const;
    void RestoreDual() const;

    // Releases the connection (the file stays until destruction), for hosts that open it.
    void Release();

private:
    testsupport::ScratchDatabase file_{"ven119"};
    std::optional<peers::ScratchDatabase> server_;
    db::TDatabase database_;
};

} // namespace ven119test
