/*
 * Keeps the process-wide list of package objects and finds them by name. Additions go into a
 * growing list and a name index under one mutex. A connection compares the generation with its own
 * mark and fetches what it lacks.
 */
#include "db/packageregistry.h"

#include "db/sqllexer.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace db::detail {
namespace {

struct Registry {
    std::mutex mutex;
    // Append-only: a replaced object stays alive for connections that installed it.
    std::vector<std::shared_ptr<const PackageObject>> all;
    std::unordered_map<std::string, std::shared_ptr<const PackageObject>> byName;
    std::atomic<std::size_t> generation{0}; // all.size(), readable without the lock
};

// Built on first use, so objects may register during static initialisation.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string MangledName(const std::string& upperName) {
    std::string out;
    for (const char c : upperName)
        out += c == '.' ? std::string("__") : std::string(1, c);
    return out;
}

} // namespace

void AddPackageObject(PackageObject object) {
    // Upper case comes first, because the engine name is derived from it.
    object.name = sql::AsciiUpper(object.name);
    object.sqlName = MangledName(object.name);
    auto shared = std::make_shared<const PackageObject>(std::move(object));
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // Indexed before the next line moves the pointer away.
    registry.byName[shared->name] = shared;
    registry.all.push_back(std::move(shared));
    registry.generation.store(registry.all.size(), std::memory_order_release);
}

// The raw pointer stays valid after unlocking, since the list never drops an object.
const PackageObject* FindPackageObject(std::string_view qualifiedName) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto it = registry.byName.find(sql::AsciiUpper(qualifiedName));
    return it == registry.byName.end() ? nullptr : it->second.get();
}

std::size_t PackageGeneration() {
    return TheRegistry().generation.load(std::memory_order_acquire);
}

std::vector<std::shared_ptr<const PackageObject>> PackageObjectsSince(std::size_t& installedUpTo) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (installedUpTo >= registry.all.size())
        return {};
    // With a mark of 3 and 5 objects, this returns the last two in order of registration and the
    // mark becomes 5.
    std::vector<std::shared_ptr<const PackageObject>> pending(
        registry.all.begin() + static_cast<std::ptrdiff_t>(installedUpTo), registry.all.end());
    installedUpTo = registry.all.size();
    return pending;
}

} // namespace db::detail
