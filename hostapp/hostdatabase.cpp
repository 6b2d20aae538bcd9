#include "hostdatabase.h"

#include "commandline.h"
#include "datamodule/deployment.h"
#include "db/pgconnection.h"
#include "db/pgfault.h"
#include "db/query.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace host {

namespace {

// A transaction on the host's connection, rolled back unless committed. A row committed on its
// own costs a journal sync: 960 invoices took about 28 s that way, and 0.5 s in one transaction.
class Transaction {
public:
    explicit Transaction(const db::TDatabase& database)
        : file_(database.Handle()), server_(database.ServerHandle()) {
        Run(file_ != nullptr ? "BEGIN IMMEDIATE" : "BEGIN");
        open_ = true;
    }
    ~Transaction() {
        if (open_) {
            try {
                Run("ROLLBACK");
            } catch (const std::exception&) {
                // The failure that got us here is the one to report.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        Run("COMMIT");
        open_ = false;
    }

private:
    void Run(const char* statement) const {
        if (file_ != nullptr) {
            if (sqlite3_exec(file_, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string(statement) + ": " + sqlite3_errmsg(file_));
            return;
        }
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(server_, statement),
                                                                   PQclear);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            db::RaiseStatementError(server_, result.get(), statement);
    }

    sqlite3* file_;
    PGconn* server_;
    bool open_ = false;
};

} // namespace

HostDatabase::HostDatabase(const std::string& path) : database_("QORDA_HOST") {
    RefusePasswordInUri(path);
    Deployment(); // its time limits hold for the host's server connection too
    database_.SetParam("SERVER NAME", path);
    database_.Open();
}

HostDatabase::~HostDatabase() {
    database_.Close();
}

void RefusePasswordInUri(const std::string& path) {
    // A command line is visible to every user of the machine (ps, shell history).
    if (db::IsServerUri(path) && db::UriHasPassword(path))
        throw UsageError("a password in the --db URI is not accepted; put it in ~/.pgpass (or "
                         "the file PGPASSFILE names)");
}

void HostDatabase::SetSessionCompany(int company) {
    db::TQuery query(database_.DatabaseName());
    query.SQL().Add("BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:empresa); END;");
    query.ParamByName("empresa").SetAsInteger(company);
    query.ExecSQL();
}

void HostDatabase::WriteInvoiceSelection(const std::vector<long long>& invoices) {
    Transaction transaction(database_);
    db::TQuery clear(Name());
    clear.SQL().Add("DELETE FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1");
    clear.ExecSQL();
    db::TQuery insert(Name());
    insert.SQL().Add("INSERT INTO QORDA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :NUMERO)");
    for (const long long invoice : invoices) {
        insert.ParamByName("NUMERO").SetAsInteger(invoice);
        insert.ExecSQL();
    }
    transaction.Commit();
}

} // namespace host
