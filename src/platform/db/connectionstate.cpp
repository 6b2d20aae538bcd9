/*
 * Keeps one ConnectionState for each SQLite handle in a process-wide map guarded by a single
 * mutex. State creates the entry on first use and registers a marker SQL function whose
 * destructor, DropState, removes it again. StatementCache lends prepared statements out through
 * Take and receives them back through Give, discarding the least recently used idle one when full.
 */
#include "db/connectionstate.h"

#include "db/sqllexer.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace db::detail {
namespace {

std::mutex& StatesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold StatesMutex while they touch the map.
std::unordered_map<sqlite3*, std::unique_ptr<ConnectionState>>& States() {
    static std::unordered_map<sqlite3*, std::unique_ptr<ConnectionState>> states;
    return states;
}

// Runs when the engine destroys the marker function, that is when the connection closes.
void DropState(void* connection) {
    // Declared before the lock so that it is destroyed after the unlock: finalising the cached
    // statements then happens outside the mutex.
    std::unique_ptr<ConnectionState> dropped;
    const std::lock_guard lock(StatesMutex());
    const auto it = States().find(static_cast<sqlite3*>(connection));
    if (it != States().end()) {
        dropped = std::move(it->second);
        States().erase(it);
    }
}

void MarkerFunction(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_null(context);
}

std::string DefaultUser() {
    const char* name = std::getenv("USER");
    // An empty USER counts as unset, and so does an empty login name below.
    if (name == nullptr || *name == '\0')
        name = getlogin();
    return name != nullptr && *name != '\0' ? sql::AsciiUpper(name) : std::string("QORDA");
}

} // namespace

// Null means the caller has to prepare its own copy, either because the text is unknown or because
// its statement is out on loan.
sqlite3_stmt* StatementCache::Take(const std::string& sql) {
    const auto it = entries_.find(sql);
    if (it == entries_.end() || it->second.inUse)
        return nullptr;
    it->second.inUse = true;
    it->second.lastUse = ++clock_;
    return it->second.statement;
}

// Takes over the statement in every case: it is marked idle, finalised as a duplicate, or stored
// as a new entry.
void StatementCache::Give(const std::string& sql, sqlite3_stmt* statement) {
    const auto it = entries_.find(sql);
    if (it != entries_.end()) {
        if (it->second.statement == statement)
            it->second.inUse = false;
        else
            sqlite3_finalize(statement); // a second copy made while the first was in use
        return;
    }
    if (entries_.size() >= kCapacity) {
        auto oldest = entries_.end();
        for (auto e = entries_.begin(); e != entries_.end(); ++e)
            if (!e->second.inUse &&
                (oldest == entries_.end() || e->second.lastUse < oldest->second.lastUse))
                oldest = e;
        // With every entry in use there is nothing to evict, and the cache grows past kCapacity
        // rather than finalise a running statement.
        if (oldest != entries_.end()) {
            sqlite3_finalize(oldest->second.statement);
            entries_.erase(oldest);
        }
    }
    entries_.emplace(sql, Entry{statement, ++clock_, false});
}

void StatementCache::Clear() {
    // Statements in use belong to a running lease, which finalises them when it gives them back.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.statement);
        it = entries_.erase(it);
    }
}

// The lock covers the lookup only. The pointer survives later inserts, since the map holds the
// state through a unique_ptr, but it dies with the connection.
ConnectionState* FindState(sqlite3* connection) {
    const std::lock_guard lock(StatesMutex());
    const auto it = States().find(connection);
    return it == States().end() ? nullptr : it->second.get();
}

ConnectionState& State(sqlite3* connection) {
    {
        // The lock has to end with this block: a failing registration below runs DropState, which
        // takes the same mutex and would deadlock.
        const std::lock_guard lock(StatesMutex());
        const auto it = States().find(connection);
        if (it != States().end())
            return *it->second;
        auto state = std::make_unique<ConnectionState>();
        state->user = DefaultUser();
        States().emplace(connection, std::move(state));
    }
    // The marker's destructor tells us when the engine closes the connection.
    const int rc =
        sqlite3_create_function_v2(connection, "QORDA__CONNECTION_STATE", 0, SQLITE_UTF8,
                                   connection, MarkerFunction, nullptr, nullptr, DropState);
    if (rc != SQLITE_OK) {
        // The engine ran the destructor already; keep a state without the hook.
        const std::lock_guard lock(StatesMutex());
        auto state = std::make_unique<ConnectionState>();
        state->user = DefaultUser();
        States().emplace(connection, std::move(state));
    }
    return *FindState(connection);
}

} // namespace db::detail
