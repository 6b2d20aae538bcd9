#include "enginedatabase.h"

#include "db/query.h"

namespace enginetest {

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

EngineDatabase::EngineDatabase(const std::string& name, db::Target backend) : database_(name) {
    const auto uri = peers::PostgresUri();
    if (backend == db::Target::PostgreSQL && uri) {
        server_.emplace(*uri);
        database_.SetParam("SERVER NAME", server_->Uri());
        database_.Open();
        // The file holds every schema in the table's name; the server needs the schema itself.
        Exec("CREATE SCHEMA QORDA");
        return;
    }
    database_.SetHandle(file_.Handle());
}

EngineDatabase::~EngineDatabase() {
    database_.Close();
}

void EngineDatabase::Exec(const std::string& sql) const {
    db::TQuery query(Name());
    query.SQL().SetText(sql);
    query.ExecSQL();
}

} // namespace enginetest
