#include "hostdatabase.h"

#include "commandline.h"
#include "db/pgconnection.h"
#include "db/query.h"

namespace host {

HostDatabase::HostDatabase(const std::string& path) : database_("QORDA_HOST") {
    RefusePasswordInUri(path);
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

} // namespace host
