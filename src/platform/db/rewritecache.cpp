// The process-wide LRU map of rewritten statements (declared in rewriter.h).
#include "db/rewriter.h"

#include "db/packageregistry.h"

#include <list>
#include <mutex>
#include <unordered_map>

namespace db {
namespace {

// order_ runs from most to least recently used, and an entry's position points to its key there,
// so both containers must change together. Values are shared pointers, so a query can go on using
// a rewrite after its eviction.
class RewriteCache {
public:
    std::shared_ptr<const Rewritten> Get(std::string_view sql) {
        const std::lock_guard lock(mutex_);
        DropIfRegistryGrew();
        const auto it = map_.find(std::string(sql));
        if (it == map_.end())
            return nullptr;
        // Moves the node to the front without copying the key; splice keeps position valid.
        order_.splice(order_.begin(), order_, it->second.position);
        return it->second.value;
    }

    void Put(std::string_view sql, std::shared_ptr<const Rewritten> value) {
        const std::lock_guard lock(mutex_);
        DropIfRegistryGrew();
        std::string key(sql);
        // Two threads can miss on the same text and both rewrite it, since that happens outside
        // the lock; the entry stored first stays.
        if (map_.contains(key))
            return;
        order_.push_front(key);
        map_.emplace(std::move(key), Entry{std::move(value), order_.begin()});
        if (map_.size() > kCapacity) {
            // Entry 513 pushes out the least recently used one. The map is erased first because it
            // reads the key from the list node.
            map_.erase(order_.back());
            order_.pop_back();
        }
    }

private:
    // A registration can change what a name means, so older rewrites are dropped.
    void DropIfRegistryGrew() {
        const auto generation = detail::PackageGeneration();
        if (generation == generation_)
            return;
        map_.clear();
        order_.clear();
        generation_ = generation;
    }

    struct Entry {
        std::shared_ptr<const Rewritten> value;
        std::list<std::string>::iterator position;
    };
    static constexpr std::size_t kCapacity = 512;
    std::mutex mutex_;
    std::list<std::string> order_;
    std::unordered_map<std::string, Entry> map_;
    std::size_t generation_ = 0;
};

RewriteCache& Cache() {
    static RewriteCache cache;
    return cache;
}

// Keys hold only the text, so the PostgreSQL form needs a map of its own.
RewriteCache& ServerCache() {
    static RewriteCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const Rewritten> CachedRewrite(std::string_view oracleSql, Target target) {
    auto& cache = target == Target::PostgreSQL ? ServerCache() : Cache();
    if (auto hit = cache.Get(oracleSql))
        return hit;
    auto value = std::make_shared<const Rewritten>(Rewrite(oracleSql, target));
    // A role statement can carry a literal password, so its result stays out of the process-wide
    // map.
    if (value->kind != Rewritten::Kind::SetRole)
        cache.Put(oracleSql, value);
    return value;
}

} // namespace db
