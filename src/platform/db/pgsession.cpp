#include "db/pgsession.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace db::detail {
namespace {

struct Sessions {
    std::mutex mutex;
    std::unordered_map<const PGconn*, std::unordered_map<Oid, TFieldType>> types;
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
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    s.types[connection] = std::move(types);
}

void ForgetSession(PGconn* connection) {
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    s.types.erase(connection);
}

bool KnownSession(const void* handle) {
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    return s.types.contains(static_cast<const PGconn*>(handle));
}

TFieldType FieldTypeOf(PGconn* connection, Oid type) {
    const TFieldType builtIn = BuiltInType(type);
    if (builtIn != TFieldType::Unknown)
        return builtIn;
    Sessions& s = TheSessions();
    const std::lock_guard lock(s.mutex);
    const auto session = s.types.find(connection);
    if (session == s.types.end())
        return TFieldType::Unknown;
    const auto it = session->second.find(type);
    return it == session->second.end() ? TFieldType::Unknown : it->second;
}

} // namespace db::detail
