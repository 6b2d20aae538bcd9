#include "db/pgsession.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <string>
#include <unordered_map>

namespace db::detail {
namespace {

struct Session {
    std::unordered_map<Oid, TFieldType> types;
    std::shared_ptr<PgStatementCache> statements;
};

struct Sessions {
    std::mutex mutex;
    std::unordered_map<const PGconn*, Session> sessions;
};

Sessions& TheSessions() {
    static Sessions sessions;
    return sessions;
}

// The built-in types (their ids are fixed in every server).
TFieldType BuiltInType(Oid type) {
    switch (type) {
    case 16: // bool
    case 20: // int8
    case 21: // int2
    case 23: // int4
    case 26: // oid
        return TFieldType::Integer;
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return TFieldType::Float;
    case 18:   // char
    case 19:   // name
    case 25:   // text
    case 1042: // bpchar
    case 1043: // varchar
        return TFieldType::String;
    case 1082: // date
    case 1114: // timestamp
    case 1184: // timestamptz
        return TFieldType::DateTime;
    case 17: // bytea
        return TFieldType::Blob;
    default:
        return TFieldType::Unknown;
    }
}

// A host that releases its connection and goes on using it keeps no statements of ours on the
// server: one round trip deallocates them all. A connection that is gone, busy or inside a failed
// transaction cannot take the command; its statements end with its session. A server that stopped
// answering must not hold up the close that usually follows: the answer is awaited briefly.
void DeallocateAll(PGconn* connection, const PgStatementCache& statements) {
    if (statements.Size() == 0 || PQstatus(connection) != CONNECTION_OK)
        return;
    const auto status = PQtransactionStatus(connection);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return;
    std::string sql;
    for (const std::string& name : statements.Names())
        sql += "DEALLOCATE " + name + ";";
    if (PQsendQuery(connection, sql.c_str()) == 0)
        return;
    constexpr auto kPatience = std::chrono::seconds(2);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (PQconsumeInput(connection) != 0 && PQisBusy(connection) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        pollfd socket{PQsocket(connection), POLLIN, 0};
        poll(&socket, 1, static_cast<int>(left.count()));
    }
    while (PGresult* result = PQgetResult(connection))
        PQclear(result);
}

} // namespace

void LoadSessionTypes(PGconn* connection) {
    std::unordered_map<Oid, TFieldType> types;
    const PgResultPtr result(PQexec(connection, "SELECT t.oid, t.typcategory FROM pg_type t "
                                                "JOIN pg_namespace n ON n.oid = t.typnamespace "
                                                "WHERE n.nspname = 'oracle' AND t.typtype IN "
                                                "('b', 'd')"));
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            const auto oid =
                static_cast<Oid>(std::strtoul(PQgetvalue(result.get(), row, 0), nullptr, 10));
            const char category = PQgetvalue(result.get(), row, 1)[0];
            if (category == 'D')
                types[oid] = TFieldType::DateTime;
            else if (category == 'S')
                types[oid] = TFieldType::String;
        }
    }
    // A session set up again (a host binding its connection once more) starts without
    // statements: the names it prepared before belong to the previous binding.
    auto statements = std::make_shared<PgStatementCache>(PQbackendPID(connection));
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    s.sessions[connection] = Session{std::move(types), std::move(statements)};
}

void ForgetSession(PGconn* connection) {
    std::shared_ptr<PgStatementCache> statements;
    {
        Sessions& s = TheSessions();
        const std::lock_guard lock(s.mutex);
        const auto it = s.sessions.find(connection);
        if (it == s.sessions.end())
            return;
        statements = std::move(it->second.statements);
        s.sessions.erase(it);
    }
    DeallocateAll(connection, *statements);
}

bool KnownSession(const void* handle) {
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    return s.sessions.contains(static_cast<const PGconn*>(handle));
}

std::shared_ptr<PgStatementCache> StatementsOf(PGconn* connection) {
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    const auto it = s.sessions.find(connection);
    if (it == s.sessions.end())
        return nullptr;
    auto& statements = it->second.statements;
    if (statements->BackendPid() != PQbackendPID(connection))
        statements = std::make_shared<PgStatementCache>(PQbackendPID(connection));
    return statements;
}

void DropStatements(PGconn* connection) {
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    const auto it = s.sessions.find(connection);
    if (it != s.sessions.end())
        it->second.statements = std::make_shared<PgStatementCache>(PQbackendPID(connection));
}

TFieldType FieldTypeOf(PGconn* connection, Oid type) {
    const TFieldType builtIn = BuiltInType(type);
    if (builtIn != TFieldType::Unknown)
        return builtIn;
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    const auto session = s.sessions.find(connection);
    if (session == s.sessions.end())
        return TFieldType::Unknown;
    const auto it = session->second.types.find(type);
    return it == session->second.types.end() ? TFieldType::Unknown : it->second;
}

} // namespace db::detail
