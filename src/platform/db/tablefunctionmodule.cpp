/*
 * Serves the rows of a registered function to the engine through virtual table callbacks. Connect
 * declares the schema and ties a Table to its PackageObject; BestIndex then tells the planner
 * which arguments it can pass. Filter decodes that choice, calls the function and stores its whole
 * result in the cursor, which Eof, Column and Next walk row by row. The schema text, BestIndex and
 * Column must agree on one layout: visible columns first, then one hidden column per argument.
 */
#include "db/tablefunctionmodule.h"

#include "db/packageregistry.h"
#include "db/sqliteengine.h"
#include "db/sqlvalue.h"

#include <memory>
#include <vector>

namespace db::detail {
namespace {

// Deriving from the engine's struct lets a callback cast the sqlite3_vtab pointer it receives back
// to Table. `object` is borrowed and must outlive the table.
struct Table : sqlite3_vtab {
    const PackageObject* object = nullptr;
    sqlite3* connection = nullptr;
};

struct Cursor : sqlite3_vtab_cursor {
    std::vector<rtl::Variant> args;
    std::vector<Row> rows;
    std::size_t position = 0;
};

const PackageObject& ObjectOf(sqlite3_vtab* vtab) {
    return *static_cast<Table*>(vtab)->object;
}
int ColumnCount(const PackageObject& object) {
    return static_cast<int>(object.table.columns.size());
}

int Connect(sqlite3* connection, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
    const auto* object = static_cast<const PackageObject*>(aux);
    const int rc = sqlite3_declare_vtab(connection, object->tableSchema.c_str());
    if (rc != SQLITE_OK)
        return rc;
    auto table = std::make_unique<Table>();
    table->object = object;
    table->connection = connection;
    *out = table.release(); // the engine hands it back to Disconnect
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
    // The cast to Table is needed for a correct delete, as the base struct has no virtual
    // destructor.
    std::unique_ptr<Table> owned(static_cast<Table*>(vtab));
    return SQLITE_OK;
}

// Every argument must come as an equality on its hidden column; idxNum records which came.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
    const PackageObject& object = ObjectOf(vtab);
    const int columns = ColumnCount(object);
    std::vector<int> constraintOfArg(static_cast<std::size_t>(object.argCount), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        // Arguments are numbered after the visible columns: with two of those, iColumn 3 is
        // argument 1, and a visible column gives a negative number.
        const int arg = c.iColumn - columns;
        if (arg < 0 || arg >= object.argCount || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // The argument's value is not available in this join order; SQLITE_CONSTRAINT makes the
        // planner look for another.
        if (!c.usable)
            return SQLITE_CONSTRAINT;
        constraintOfArg[static_cast<std::size_t>(arg)] = i;
    }
    int next = 1;
    int present = 0;
    for (int arg = 0; arg < object.argCount; ++arg) {
        const int c = constraintOfArg[static_cast<std::size_t>(arg)];
        if (c < 0)
            continue;
        // Values are passed in argument order without gaps. If ARG1 alone is given, it gets
        // argvIndex 1 and idxNum becomes 2, so Filter puts argv[0] into args[1] and leaves args[0]
        // NULL.
        info->aConstraintUsage[c].argvIndex = next++;
        // Asks the engine not to test the equality again, a test that a NULL argument would fail.
        info->aConstraintUsage[c].omit = 1;
        present |= 1 << arg;
    }
    info->idxNum = present;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto cursor = std::make_unique<Cursor>();
    *out = cursor.release(); // handed back to Close
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    std::unique_ptr<Cursor> owned(static_cast<Cursor*>(cursor));
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* base, int present, const char*, int argc, sqlite3_value** argv) {
    auto* cursor = static_cast<Cursor*>(base);
    const PackageObject& object = ObjectOf(base->pVtab);
    // One cursor can be filtered repeatedly, for instance for successive outer rows of a join, so
    // the arguments, position and rows of the previous run are replaced.
    cursor->args.assign(static_cast<std::size_t>(object.argCount), rtl::Variant());
    int next = 0;
    for (int arg = 0; arg < object.argCount && next < argc; ++arg)
        if (present & (1 << arg))
            cursor->args[static_cast<std::size_t>(arg)] = ValueToVariant(argv[next++]);
    cursor->position = 0;
    try {
        SqliteConnection connection(static_cast<Table*>(base->pVtab)->connection,
                                    SqliteConnection::Hold::View);
        cursor->rows = object.table.rows(connection, cursor->args);
    } catch (const std::exception& e) {
        // The exception must not unwind through the engine's C code, so it becomes an error code.
        // The message comes from sqlite3_mprintf because the engine releases zErrMsg with
        // sqlite3_free.
        sqlite3_free(base->pVtab->zErrMsg);
        base->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* base) {
    ++static_cast<Cursor*>(base)->position;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<Cursor*>(base);
    return cursor->position >= cursor->rows.size() ? 1 : 0;
}

int Column(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
    const auto* cursor = static_cast<Cursor*>(base);
    const int columns = ColumnCount(ObjectOf(base->pVtab));
    // A hidden column reads back the argument of the current run, or NULL if it was not given.
    if (column >= columns) {
        const auto arg = static_cast<std::size_t>(column - columns);
        ResultVariant(context, arg < cursor->args.size() ? cursor->args[arg] : rtl::Variant());
        return SQLITE_OK;
    }
    const Row& row = cursor->rows[cursor->position];
    const auto index = static_cast<std::size_t>(column);
    // A row shorter than the column list reads as NULL in the columns it lacks.
    ResultVariant(context, index < row.size() ? row[index] : rtl::Variant());
    return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* base, sqlite3_int64* rowId) {
    *rowId = static_cast<sqlite3_int64>(static_cast<Cursor*>(base)->position);
    return SQLITE_OK;
}

sqlite3_module MakeModule() {
    // Members left at zero are callbacks the table does not offer; without xUpdate it is
    // read-only.
    sqlite3_module module{};
    module.iVersion = 1;
    module.xCreate = nullptr; // eponymous only
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xDestroy = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = Column;
    module.xRowid = RowId;
    return module;
}

bool IsPlainName(const std::string& column) {
    return column.find_first_of(" \t\"") == std::string::npos;
}

} // namespace

sqlite3_module& TableFunctionModule() {
    // The engine keeps using the module by pointer after registration, so it has to be a static
    // object.
    static sqlite3_module module = MakeModule();
    return module;
}

std::string TableFunctionSchema(const TableFunction& fn) {
    std::string schema = "CREATE TABLE x(";
    for (std::size_t i = 0; i < fn.columns.size(); ++i) {
        if (i > 0)
            schema += ", ";
        // "NAME TYPE" is taken as it stands, a bare name is quoted.
        schema += IsPlainName(fn.columns[i]) ? "\"" + fn.columns[i] + "\"" : fn.columns[i];
    }
    // The arguments go last, as BestIndex and Column expect. Columns ID and NAME TEXT with one
    // argument give CREATE TABLE x("ID", NAME TEXT, ARG0 HIDDEN); without columns the first
    // argument takes no comma.
    for (int arg = 0; arg < fn.argCount; ++arg)
        schema += (fn.columns.empty() && arg == 0 ? "" : ", ") + std::string("ARG") +
                  std::to_string(arg) + " HIDDEN";
    return schema + ")";
}

} // namespace db::detail
