#pragma once
// One connection to a database engine, whichever it is: the embedded SQLite file or a PostgreSQL
// server. Everything above the data-access layer (TDatabase, the package objects, the schema
// builder, the demo loader) works through this interface; only its two implementations know an
// engine's handle. Failures raise EDatabaseError (EServerFault for a server that went away).

#include "db/resultrows.h"
#include "db/rewriter.h"
#include "db/target.h"
#include "rtl/datetime.h"
#include "rtl/variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace db {

using Bytes = std::vector<unsigned char>;

// A value as it is written in bulk: Null, a whole number, a real, a text, bytes or a date. A date
// is stored as the engine keeps dates (a day count on the file, a timestamp on the server).
struct Cell {
    std::variant<std::monostate, std::int64_t, double, std::string, Bytes, rtl::TDateTime> data;

    Cell() = default;
    Cell(std::nullptr_t) {}
    Cell(int v) : data(std::int64_t{v}) {}
    Cell(std::int64_t v) : data(v) {}
    Cell(double v) : data(v) {}
    Cell(const char* v) : data(std::string(v)) {}
    Cell(std::string v) : data(std::move(v)) {}
    Cell(rtl::TDateTime v) : data(v) {}
    Cell(Bytes v) : data(std::move(v)) {}
};

// How the engine holds a column's value in the current row.
enum class ColumnKind { Null, Integer, Float, Text, Bytes };

// A statement prepared on a connection, run by stepping through its rows. Binds are by position,
// from 1; columns from 0. On the server the text is checked when it first runs.
class Statement {
public:
    virtual ~Statement() = default;

    virtual void Bind(int index, const rtl::Variant& value) = 0;
    virtual void BindBytes(int index, std::string_view bytes) = 0;
    // True while a row is available; false at the end.
    virtual bool Step() = 0;
    // Ready to run again from the start; the binds stay.
    virtual void Reset() = 0;

    virtual int ColumnCount() const = 0;
    virtual std::string ColumnName(int column) const = 0;
    // The column's declared type ("NUMBER(10)", "DATE"); "" where the engine gives none.
    virtual std::string DeclaredType(int column) const = 0;
    virtual ColumnKind Kind(int column) const = 0;
    // Null, an integer, a float or a text (bytes as a text holding them).
    virtual rtl::Variant Value(int column) const = 0;
};

// Rows written into one table as fast as the engine takes them: a prepared INSERT reused for
// every row on the file, COPY on the server. Rows not finished when the loader goes are not
// guaranteed to be written; the caller's transaction decides.
class BulkLoader {
public:
    virtual ~BulkLoader() = default;
    // One row, in the order of the columns given when the loader was made.
    virtual void Add(std::span<const Cell> row) = 0;
    // Completes the load (ends the COPY on the server); raises when the engine refused a row.
    virtual void Finish() = 0;
};

class Connection {
public:
    virtual ~Connection() = default;

    // The engine the statements must be written for.
    virtual Target Dialect() const = 0;

    virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
    // Null when the statement cannot be prepared (its table does not exist): only for callers that
    // take a missing table for "nothing to do". The server checks a text only when it runs.
    std::unique_ptr<Statement> TryPrepare(std::string_view sql);

    // Runs text the program carries (one or more statements), as it stands.
    virtual void Execute(std::string_view script) = 0;
    // The same, as one unit: when the engine refuses a statement, none of them stays run.
    virtual void ExecuteWhole(std::string_view script) = 0;

    // Transactions. Begin takes the file's write lock at once, so two writers queue on the busy
    // timeout instead of one failing later.
    virtual bool InTransaction() const = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Savepoints inside the current transaction (or, on the file, standing for one). The name is
    // the program's own (letters, digits, '_'); anything else is refused.
    void Savepoint(std::string_view name);
    void ReleaseSavepoint(std::string_view name);
    void RollbackToSavepoint(std::string_view name);
    // Runs `work` inside the savepoint `name`: released when `work` returns; when it raises, what
    // it did is rolled back, the savepoint released, and the exception goes on.
    void InSavepoint(std::string_view name, const std::function<void()>& work);

    virtual std::unique_ptr<BulkLoader> Load(const std::string& table,
                                             const std::vector<std::string>& columns) = 0;

    // The statements of a TQuery, rewritten for this engine, with their binds. `text` is the
    // statement as the caller wrote it, for the messages. Select fills `into`, whose values keep
    // their capacity from one run to the next.
    virtual void Select(const std::string& sql, const std::vector<rtl::Variant>& values,
                        const std::string& text, detail::ResultRows& into) = 0;
    // Returns the rows changed.
    virtual long long Run(const Rewritten& rewritten, const std::vector<rtl::Variant>& values,
                          const std::string& text) = 0;

    // A value the package objects keep per connection (the session company), by name without
    // regard to case.
    virtual rtl::Variant& SessionValue(const std::string& key) = 0;
    // The user name the session works as (USER).
    virtual std::string User() const = 0;
    // What the operating system said about the last failure, where the engine's own message leaves
    // it out ("No space left on device" for a full disk); "" otherwise.
    virtual std::string SystemReason() const = 0;
};

} // namespace db
