#include "db/pgstatementcache.h"

#include <atomic>

namespace db::detail {

PgStatementCache::PgStatementCache(int backendPid, std::size_t capacity)
    : backendPid_(backendPid), capacity_(capacity == 0 ? 1 : capacity) {}

std::optional<std::string> PgStatementCache::Find(const std::string& key) {
    const auto it = byKey_.find(key);
    if (it == byKey_.end())
        return std::nullopt;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->name;
}

std::optional<std::string> PgStatementCache::Add(const std::string& key, const std::string& name) {
    Remove(key);
    std::optional<std::string> evicted;
    if (order_.size() >= capacity_) {
        evicted = order_.back().name;
        byKey_.erase(order_.back().key);
        order_.pop_back();
    }
    order_.push_front(Entry{key, name});
    byKey_[key] = order_.begin();
    return evicted;
}

void PgStatementCache::Remove(const std::string& key) {
    const auto it = byKey_.find(key);
    if (it == byKey_.end())
        return;
    order_.erase(it->second);
    byKey_.erase(it);
}

std::vector<std::string> PgStatementCache::Names() const {
    std::vector<std::string> names;
    names.reserve(order_.size());
    for (const Entry& entry : order_)
        names.push_back(entry.name);
    return names;
}

std::string PgStatementCache::NewName() {
    // Process-wide: a host that binds the same connection again gets a new cache, and its names
    // must not meet the ones still prepared from the last time.
    static std::atomic<unsigned long long> counter{0};
    return "qorda_s" + std::to_string(++counter);
}

} // namespace db::detail
