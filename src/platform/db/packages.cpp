#include "db/packages.h"

#include "db/packageregistry.h"
#include "db/sqllexer.h"
#include "db/sqlvalue.h"
#include "db/tablefunctionmodule.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace db {
namespace detail {
namespace {

struct Registry {
    std::mutex mutex;
    // Append-only: a replaced object stays alive for connections that installed it.
    std::vector<std::shared_ptr<const PackageObject>> all;
    std::unordered_map<std::string, std::shared_ptr<const PackageObject>> byName;
    std::atomic<std::size_t> generation{0}; // all.size(), readable without the lock
};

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

void Add(PackageObject object) {
    object.name = sql::AsciiUpper(object.name);
    object.sqlName = MangledName(object.name);
    auto shared = std::make_shared<const PackageObject>(std::move(object));
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.byName[shared->name] = shared;
    registry.all.push_back(std::move(shared));
    registry.generation.store(registry.all.size(), std::memory_order_release);
}

std::vector<rtl::Variant> Arguments(int argc, sqlite3_value** argv) {
    std::vector<rtl::Variant> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(ValueToVariant(argv[i]));
    return args;
}

void CallFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* object = static_cast<const PackageObject*>(sqlite3_user_data(context));
    try {
        const auto args = Arguments(argc, argv);
        sqlite3* connection = sqlite3_context_db_handle(context);
        if (object->kind == PackageObjectKind::Procedure) {
            object->procedure(connection, args);
            sqlite3_result_null(context);
        } else {
            ResultVariant(context, object->function(connection, args));
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, ("error in " + object->name).c_str(), -1);
    }
}

void InstallOne(sqlite3* connection, const PackageObject& object) {
    if (object.kind == PackageObjectKind::TableFunction) {
        sqlite3_create_module_v2(connection, object.sqlName.c_str(), &TableFunctionModule(),
                                 const_cast<PackageObject*>(&object), nullptr);
        return;
    }
    sqlite3_create_function_v2(connection, object.sqlName.c_str(), object.argCount, SQLITE_UTF8,
                               const_cast<PackageObject*>(&object), CallFunction, nullptr, nullptr,
                               nullptr);
}

} // namespace

const PackageObject* FindPackageObject(std::string_view qualifiedName) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto it = registry.byName.find(sql::AsciiUpper(qualifiedName));
    return it == registry.byName.end() ? nullptr : it->second.get();
}

std::size_t PackageGeneration() {
    return TheRegistry().generation.load(std::memory_order_acquire);
}

void InstallPackages(sqlite3* connection, std::size_t& installedUpTo) {
    std::vector<std::shared_ptr<const PackageObject>> pending;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        if (installedUpTo >= registry.all.size())
            return;
        pending.assign(registry.all.begin() + static_cast<std::ptrdiff_t>(installedUpTo),
                       registry.all.end());
        installedUpTo = registry.all.size();
    }
    for (const auto& object : pending)
        InstallOne(connection, *object);
}

} // namespace detail

void AddPackageFunction(const std::string& qualifiedName, int argCount, ScalarFunction fn) {
    detail::PackageObject object;
    object.name = qualifiedName;
    object.kind = detail::PackageObjectKind::Function;
    object.argCount = argCount;
    object.function = std::move(fn);
    detail::Add(std::move(object));
}

void AddPackageProcedure(const std::string& qualifiedName, int argCount, Procedure fn) {
    detail::PackageObject object;
    object.name = qualifiedName;
    object.kind = detail::PackageObjectKind::Procedure;
    object.argCount = argCount;
    object.procedure = std::move(fn);
    detail::Add(std::move(object));
}

void AddPackageTableFunction(const std::string& qualifiedName, TableFunction fn) {
    detail::PackageObject object;
    object.name = qualifiedName;
    object.kind = detail::PackageObjectKind::TableFunction;
    object.argCount = fn.argCount;
    object.tableSchema = detail::TableFunctionSchema(fn);
    object.table = std::move(fn);
    detail::Add(std::move(object));
}

} // namespace db
