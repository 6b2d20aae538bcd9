#include "db/pgconnection.h"

#include "db/dberror.h"
#include "db/pgfault.h"
#include "db/pgsession.h"
#include "rtl/format.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string_view>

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

struct Limits {
    std::mutex lock;
    ServerLimits limits;
};

Limits& CurrentLimits() {
    static Limits instance;
    return instance;
}

std::atomic<int> messageLanguage{1};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The connect_timeout in force on a connection (the URI's own, or ours), in seconds.
int ConnectTimeoutOf(PGconn* connection) {
    int seconds = 0;
    if (PQconninfoOption* options = PQconninfo(connection)) {
        for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
            if (std::string_view(o->keyword) == "connect_timeout" && o->val != nullptr)
                seconds = std::atoi(o->val);
        PQconninfoFree(options);
    }
    return seconds;
}

// Why a connection failed. One that waited its whole time limit met a server that does not
// answer (stopped, or out of reach behind a silent network): asking it again would only wait as
// long once more. Otherwise a ping, which needs no valid login, tells the rest: a server that
// answers it is up and turned the login away (an unknown role, a wrong password, a database that
// does not exist, a pg_hba.conf rule); one that rejects it is starting up or shutting down; one
// that does not answer is down or out of reach. The server's message comes in the server's
// language, so only the two states the ping cannot tell apart are read from it (in English, the
// language of a server installed with the defaults); any other wording falls back to the ping's
// answer.
ServerFault ConnectFault(PGconn* connection, std::chrono::steady_clock::duration waited,
                         const char* const* keys, const char* const* values) {
    const int timeout = ConnectTimeoutOf(connection);
    if (timeout > 0 && waited >= std::chrono::seconds(timeout))
        return ServerFault::NoAnswer;
    const std::string message = ServerMessage(connection);
    switch (PQpingParams(keys, values, 1)) {
    case PQPING_OK:
        return Contains(message, "not currently accepting connections") ? ServerFault::NotAccepting
                                                                        : ServerFault::LoginRefused;
    case PQPING_REJECT:
        return Contains(message, "starting up") ? ServerFault::StartingUp
                                                : ServerFault::NotAccepting;
    default:
        return ServerFault::Unreachable;
    }
}

std::string Field(const PGresult* notice, int field) {
    const char* value = PQresultErrorField(notice, field);
    return value != nullptr ? value : "";
}

// Every notice of a connection: the server's (which carry a SQLSTATE) and libpq's own. A warning,
// or anything libpq itself has to say, goes to standard error as the library says things: its
// translated line, then the server's text as the technical detail. A server's notice (NOTICE,
// INFO, LOG, DEBUG: "already exists, skipping") asks nothing of the user and is not shown.
void ReceiveNotice(void*, const PGresult* notice) {
    const std::string severity = Field(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    const bool fromServer = !Field(notice, PG_DIAG_SQLSTATE).empty();
    if (fromServer && severity != "WARNING")
        return;
    std::string text = PQresultErrorMessage(notice);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::cerr << ServerNoticeText(messageLanguage.load()) << "\n" << text << std::endl;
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

void SetServerLimits(const ServerLimits& limits) {
    Limits& current = CurrentLimits();
    const std::lock_guard guard(current.lock);
    current.limits = limits;
}

ServerLimits CurrentServerLimits() {
    Limits& current = CurrentLimits();
    const std::lock_guard guard(current.lock);
    return current.limits;
}

void SetServerMessageLanguage(int language) {
    messageLanguage = language;
}

PgConnectionPtr OpenServerConnection(const std::string& uri, const std::string& password) {
    const ServerLimits limits = CurrentServerLimits();
    const std::string connectTimeout = std::to_string(std::max(limits.connectTimeout, 0));
    const std::string keepalives = limits.keepalivesIdle > 0 ? "1" : "0";
    const std::string keepalivesIdle = std::to_string(std::max(limits.keepalivesIdle, 1));
    const std::string options =
        limits.statementTimeout > 0
            ? "-c statement_timeout=" + std::to_string(limits.statementTimeout) + "s"
            : std::string();
    // The library's sessions show as "qorda" in pg_stat_activity unless the URI names them. The
    // limits come before the URI, so that its own settings win; a password given apart comes
    // after it and overrides it.
    const char* keys[] = {"fallback_application_name",
                          "connect_timeout",
                          "keepalives",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "options",
                          "dbname",
                          "password",
                          "client_encoding",
                          nullptr};
    const char* values[] = {"qorda",
                            connectTimeout.c_str(),
                            keepalives.c_str(),
                            keepalivesIdle.c_str(),
                            "10",
                            "3",
                            options.empty() ? nullptr : options.c_str(),
                            uri.c_str(),
                            password.empty() ? nullptr : password.c_str(),
                            "UTF8",
                            nullptr};
    const auto start = std::chrono::steady_clock::now();
    PgConnectionPtr connection(PQconnectdbParams(keys, values, 1));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        const auto waited = std::chrono::steady_clock::now() - start;
        throw EServerFault(
            ConnectFault(connection.get(), waited, keys, values),
            "Cannot connect to the database server: " + ServerMessage(connection.get()), "");
    }
    PrepareServerSession(connection.get());
    return connection;
}

void PrepareServerSession(PGconn* connection) {
    PQsetNoticeReceiver(connection, ReceiveNotice, nullptr);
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
