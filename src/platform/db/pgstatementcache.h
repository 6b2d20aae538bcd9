#pragma once
// The statements one server connection has prepared, each under the text it was prepared from
// and the types of its binds. The server plans a prepared statement once (or keeps a generic
// plan) where an unnamed one is planned on every run, which for the per-invoice lookups costs as
// much as running them. The cache is bounded: the statement used least recently makes room.

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace db::detail {

class PgStatementCache {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit PgStatementCache(int backendPid, std::size_t capacity = kDefaultCapacity);

    // The server process the statements were prepared on: after a reconnection through the same
    // handle they are gone.
    int BackendPid() const { return backendPid_; }

    // The prepared statement's name for `key`, now the most recently used; none when not held.
    std::optional<std::string> Find(const std::string& key);
    // Holds `name` for `key`; returns the name of the statement pushed out to make room, which
    // the caller deallocates on the server.
    std::optional<std::string> Add(const std::string& key, const std::string& name);
    void Remove(const std::string& key);
    // Every name held, for deallocation when the connection is released.
    std::vector<std::string> Names() const;
    std::size_t Size() const { return order_.size(); }

    // A name no other statement of this process uses.
    static std::string NewName();

private:
    struct Entry {
        std::string key;
        std::string name;
    };
    int backendPid_;
    std::size_t capacity_;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

} // namespace db::detail
