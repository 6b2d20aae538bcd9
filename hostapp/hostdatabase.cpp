#include "hostdatabase.h"

#include "db/query.h"

namespace host {

HostDatabase::HostDatabase(const std::string& path) : database_("QORDA_HOST") {
    database_.SetParam("SERVER NAME", path);
    database_.Open();
}

HostDatabase::~HostDatabase() {
    database_.Close();
}

void HostDatabase::SetSessionCompany(int company) {
    db::TQuery query(database_.DatabaseName());
    query.SQL().Add("BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:empresa); END;");
    query.ParamByName("empresa").SetAsInteger(company);
    query.ExecSQL();
}

} // namespace host
