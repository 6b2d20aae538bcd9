#include "db/pgconnection.h"

#include "db/dberror.h"
#include "db/pgfault.h"
#include "db/pgsession.h"
#include "rtl/format.h"

namespace db {
namespace {

std::string ServerMessage(PGconn* connection) {
    std::string message = connection ? PQerrorMessage(connection) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

void Run(PGconn* connection, const char* sql) {
    const detail::PgResultPtr result(PQexec(connection, sql));
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw EDatabaseError("Cannot set up the database session: " + ServerMessage(connection),
                             "");
}

// TO_CHAR's D and G print the decimal and group characters the library formats numbers with,
// as they do on the embedded engine: the session keeps them (decimal, then group).
void SetNumericCharacters(PGconn* connection) {
    const auto& settings = rtl::FormatSettings();
    const std::string characters{settings.DecimalSeparator, settings.ThousandSeparator};
    const char* values[] = {characters.c_str()};
    const detail::PgResultPtr result(
        PQexecParams(connection, "SELECT set_config('qorda.nls_numeric_characters', $1, false)", 1,
                     nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw EDatabaseError("Cannot set up the database session: " + ServerMessage(connection),
                             "");
}

// Why a connection failed: a server that answers a ping is up and turned the login away (an
// unknown role, a wrong password, a database that does not exist, a pg_hba.conf rule); one that
// does not answer is down or out of reach. The ping needs no valid login, and asking it spares
// parsing the server's message, which comes in the server's language.
ServerFault ConnectFault(const char* const* keys, const char* const* values) {
    return PQpingParams(keys, values, 1) == PQPING_OK ? ServerFault::LoginRefused
                                                      : ServerFault::Unreachable;
}

} // namespace

void PgCloser::operator()(PGconn* connection) const {
    ReleaseServerSession(connection);
    PQfinish(connection);
}

bool IsServerUri(std::string_view name) {
    return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

bool UriHasPassword(const std::string& uri) {
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), nullptr);
    if (options == nullptr)
        return false;
    bool found = false;
    for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
        if (std::string_view(o->keyword) == "password" && o->val != nullptr && *o->val != '\0')
            found = true;
    PQconninfoFree(options);
    return found;
}

PgConnectionPtr OpenServerConnection(const std::string& uri, const std::string& password) {
    // The library's sessions show as "qorda" in pg_stat_activity unless the URI names them.
    const char* keys[] = {"fallback_application_name", "dbname", "password", "client_encoding",
                          nullptr};
    const char* values[] = {"qorda", uri.c_str(), password.empty() ? nullptr : password.c_str(),
                            "UTF8", nullptr};
    // expand_dbname: the URI fills every other keyword; a password given apart overrides it.
    PgConnectionPtr connection(PQconnectdbParams(keys, values, 1));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw EServerFault(
            ConnectFault(keys, values),
            "Cannot connect to the database server: " + ServerMessage(connection.get()), "");
    PrepareServerSession(connection.get());
    return connection;
}

void PrepareServerSession(PGconn* connection) {
    // orafce's schema ahead of pg_catalog: its Oracle versions of shared names win; the server
    // scripts' qorda_oracle goes ahead of it with the few it still reads differently.
    Run(connection, "SET search_path TO qorda_oracle, oracle, public, pg_catalog");
    Run(connection, "SET DateStyle TO ISO, YMD");
    Run(connection, "SET client_encoding TO 'UTF8'");
    Run(connection, "SET extra_float_digits TO 1");
    SetNumericCharacters(connection);
    detail::LoadSessionTypes(connection);
}

bool IsServerConnection(const void* handle) {
    return detail::KnownSession(handle);
}

void ReleaseServerSession(PGconn* connection) {
    detail::ForgetSession(connection);
}

} // namespace db
