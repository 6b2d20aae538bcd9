#pragma once
// What the data-access layer keeps per engine connection: package state (ConnectionValue), the
// session user name, how far the dialect and the packages are installed, and a small cache
// of prepared statements. The state goes away when the engine closes the connection.

#include "rtl/variant.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace db::detail {

// Prepared statements kept for reuse, keyed by their engine text. A statement is taken out while
// in use, so two users never share one.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { Clear(); }

    sqlite3_stmt* Take(const std::string& sql);
    void Give(const std::string& sql, sqlite3_stmt* statement); // reset by the caller
    void Clear();

private:
    struct Entry {
        sqlite3_stmt* statement;
        std::uint64_t lastUse;
        bool inUse;
    };
    static constexpr std::size_t kCapacity = 64;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t clock_ = 0;
};

struct ConnectionState {
    std::unordered_map<std::string, rtl::Variant> values;
    std::string user;
    bool dialectInstalled = false;
    std::size_t packagesInstalled = 0;
    StatementCache statements;
};

// The state of a connection, created on first use (with a hook that drops it when the engine
// closes the connection).
ConnectionState& State(sqlite3* connection);
ConnectionState* FindState(sqlite3* connection);

// InstallDialect for a connection whose state the caller holds already.
void InstallDialect(sqlite3* connection, ConnectionState& state);

} // namespace db::detail
