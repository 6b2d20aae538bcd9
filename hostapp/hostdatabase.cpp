#include "hostdatabase.h"

#include "commandline.h"
#include "datamodule/deployment.h"
#include "db/pgconnection.h"
#include "db/pgfault.h"
#include "db/query.h"
#include "db/transaction.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace host {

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
    // One transaction: a row committed on its own costs a journal sync (960 invoices took about
    // 28 s that way, 0.5 s in one transaction).
    db::Transaction transaction(database_);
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
