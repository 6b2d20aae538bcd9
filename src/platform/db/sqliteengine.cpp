/*
 * Implements the connection interface on a SQLite handle: preparing and stepping statements,
 * running scripts, transactions, bulk loading and session values. A statement made by Prepare
 * keeps a reference to its connection, so it must not outlive it, and its failures go back through
 * Fail, which records the system's reason before it throws. A loader wraps one such statement and
 * runs it again for each row. Session values and the user are kept in state looked up by handle,
 * not in the connection object, so several connections on one handle share them.
 */
#include "db/sqliteengine.h"

#include "db/connectionstate.h"
#include "db/dberror.h"
#include "db/sqllexer.h"
#include "rtl/outputfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace db {
namespace {

// " (No space left on device)": what the system said when the last failure was the engine's file
// access, which the engine's own text ("database or disk is full") leaves out; "" otherwise.
std::string ReasonOf(sqlite3* handle) {
    // Reads the handle's last error, so it has to run before another engine call on that handle
    // replaces it.
    const int code = sqlite3_errcode(handle);
    // The engine's files say "full" only for a write the disk cut short, and keep no errno for it.
    const int error = code == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(handle);
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff gives 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    if (error == 0 ||
        (primary != SQLITE_FULL && primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN))
        return {};
    // Reached only for the three file-related codes with a system error at hand; for other
    // failures, such as a constraint, an errno would be a leftover that explains nothing.
    return std::string(" (") + std::strerror(error) + ")";
}

// Owns one prepared statement and finalizes it at the end. It keeps its own copy of the SQL so
// that a late failure can still name the statement. Values can be read only while the last Step
// returned true.
class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteConnection& owner, sqlite3_stmt* statement, std::string sql)
        : owner_(owner), statement_(statement), sql_(std::move(sql)) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() override { sqlite3_finalize(statement_); }

    // Parameter indexes start at 1, as the engine counts them. The statement must be fresh or
    // reset: the engine refuses a bind while a run is under way.
    void Bind(int index, const rtl::Variant& value) override {
        int rc = SQLITE_OK;
        switch (value.Type()) {
        case rtl::VarType::Null:
            rc = sqlite3_bind_null(statement_, index);
            break;
        case rtl::VarType::Integer:
        case rtl::VarType::Boolean:
            rc = sqlite3_bind_int64(statement_, index, value.AsInteger());
            break;
        case rtl::VarType::Float:
            rc = sqlite3_bind_double(statement_, index, value.AsFloat());
            break;
        case rtl::VarType::DateTime:
            // The engine has no date type, so a date is stored as its day count; Value later gives
            // it back as a plain float.
            rc = sqlite3_bind_double(statement_, index, value.AsDateTime().value);
            break;
        case rtl::VarType::Text: {
            const std::string& text = *value.Text();
            // SQLITE_TRANSIENT makes the engine copy the text during the call. The loader depends
            // on this, since it binds temporary Variants that are gone before Step runs.
            rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            owner_.Fail(sql_);
    }

    void BindBytes(int index, std::string_view bytes) override {
        if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            owner_.Fail(sql_);
    }

    bool Step() override {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Anything but a row or the end is an error. Fail never returns, so no value is needed
        // after it.
        owner_.Fail(sql_);
    }

    // Makes the statement ready to run again; the bound values stay until they are bound anew.
    void Reset() override { sqlite3_reset(statement_); }

    int ColumnCount() const override { return sqlite3_column_count(statement_); }

    std::string ColumnName(int column) const override {
        const char* name = sqlite3_column_name(statement_, column);
        return name != nullptr ? name : "";
    }

    std::string DeclaredType(int column) const override {
        // The engine gives no declared type for a column that is an expression, such as a sum;
        // that becomes an empty string.
        const char* declared = sqlite3_column_decltype(statement_, column);
        return declared != nullptr ? declared : "";
    }

    // Tells the type of the value in the current row, not of the column: SQLite lets it differ
    // from one row to the next.
    ColumnKind Kind(int column) const override {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return ColumnKind::Integer;
        case SQLITE_FLOAT:
            return ColumnKind::Float;
        case SQLITE_TEXT:
            return ColumnKind::Text;
        case SQLITE_BLOB:
            return ColumnKind::Bytes;
        default:
            return ColumnKind::Null;
        }
    }

    // Text and bytes both come back as a string Variant, so a caller that must tell them apart
    // asks Kind.
    rtl::Variant Value(int column) const override {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return rtl::Variant(
                static_cast<std::int64_t>(sqlite3_column_int64(statement_, column)));
        case SQLITE_FLOAT:
            return rtl::Variant(sqlite3_column_double(statement_, column));
        case SQLITE_TEXT: {
            // The text is fetched before its length, because fetching may convert the value and
            // change the byte count. The length is passed on, so embedded zero characters survive.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            return rtl::Variant(std::string(
                text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
            // The engine returns a null pointer for a blob of zero length, which must not reach
            // the string constructor.
            return rtl::Variant(bytes != nullptr ? std::string(bytes, size) : std::string());
        }
        default:
            return {};
        }
    }

private:
    SqliteConnection& owner_;
    sqlite3_stmt* statement_;
    std::string sql_;
};

// One prepared INSERT, bound and run again for every row.
class SqliteLoader final : public BulkLoader {
public:
    SqliteLoader(SqliteConnection& owner, std::unique_ptr<Statement> insert, std::size_t columns)
        : owner_(owner), insert_(std::move(insert)), columns_(columns) {}

    // Binds one cell to each parameter and runs the INSERT once. The count is checked first
    // because bindings survive a reset: a short row would otherwise silently reuse values of the
    // row before it.
    void Add(std::span<const Cell> row) override {
        if (row.size() != columns_)
            throw EDatabaseError("wrong number of values", "");
        int index = 1;
        for (const Cell& cell : row) {
            if (const auto* i = std::get_if<std::int64_t>(&cell.data))
                insert_->Bind(index, rtl::Variant(*i));
            else if (const auto* d = std::get_if<double>(&cell.data))
                insert_->Bind(index, rtl::Variant(*d));
            else if (const auto* t = std::get_if<std::string>(&cell.data))
                insert_->Bind(index, rtl::Variant(*t));
            else if (const auto* b = std::get_if<Bytes>(&cell.data))
                insert_->BindBytes(
                    index, std::string_view(reinterpret_cast<const char*>(b->data()), b->size()));
            else if (const auto* date = std::get_if<rtl::TDateTime>(&cell.data))
                insert_->Bind(index, rtl::Variant(date->value)); // the file keeps the day count
            else
                insert_->Bind(index, rtl::Variant());
            ++index;
        }
        // The reset is needed on both paths: without it the next Add could not bind. After a
        // refused row the loader can therefore still take further rows.
        try {
            insert_->Step();
        } catch (...) {
            insert_->Reset();
            throw;
        }
        insert_->Reset();
    }

    // Nothing is left to flush, since Add has already run the INSERT for its row.
    void Finish() override {}

private:
    SqliteConnection& owner_;
    std::unique_ptr<Statement> insert_;
    std::size_t columns_;
};

// The empty check stands apart because all_of is true for an empty range. The cast is needed
// because isalnum is undefined for negative char values.
bool PlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

} // namespace

SqliteConnection::SqliteConnection(sqlite3* handle, Hold hold) : handle_(handle), hold_(hold) {}

SqliteConnection::~SqliteConnection() {
    if (hold_ == Hold::View)
        return;
    // Cached statements go before the handle is closed, for both Bound and Owned. FindState may
    // give null, when nothing was set up for this handle.
    if (auto* state = detail::FindState(handle_))
        state->statements.Clear();
    // A Bound handle stays open, as it belongs to the host.
    if (hold_ != Hold::Owned)
        return;
    rtl::ReleaseFiles(handle_);
    sqlite3_close_v2(handle_);
}

void SqliteConnection::Fail(const std::string& statement) {
    Fail(sqlite3_errmsg(handle_), statement);
}

// Takes a message the caller already has, and stores the system's reason before throwing, while
// the handle still holds the error.
void SqliteConnection::Fail(std::string message, const std::string& statement) {
    systemReason_ = ReasonOf(handle_);
    throw EDatabaseError(message, statement);
}

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const std::string text(sql);
    // Only the first statement of the text is compiled; scripts with several go through Execute.
    if (sqlite3_prepare_v2(handle_, text.data(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(text);
    }
    // The engine reports success with no statement when the text holds only blanks or comments.
    if (statement == nullptr)
        throw EDatabaseError("Empty statement", text);
    return std::make_unique<SqliteStatement>(*this, statement, text);
}

// Statements before the failing one have already run, and nothing here undoes them; ExecuteWhole
// adds that.
void SqliteConnection::Execute(std::string_view script) {
    const std::string text(script);
    char* error = nullptr;
    if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before the engine's buffer is freed, since Fail leaves by an
        // exception.
        std::string message = error != nullptr ? error : sqlite3_errmsg(handle_);
        sqlite3_free(error);
        Fail(std::move(message), text);
    }
}

// A savepoint also works inside a transaction already open, where BEGIN would be refused; work
// done before the script is then kept.
void SqliteConnection::ExecuteWhole(std::string_view script) {
    // The server runs the statements of one call as one transaction; the file does the same
    // inside a savepoint, so a refused statement undoes the whole script on both.
    Execute("SAVEPOINT qorda_script");
    try {
        Execute(script);
    } catch (const EDatabaseError&) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, hence the RELEASE after it.
        // Calling the engine directly keeps a failure here from replacing the error being
        // rethrown.
        sqlite3_exec(handle_, "ROLLBACK TO qorda_script; RELEASE qorda_script", nullptr, nullptr,
                     nullptr);
        throw;
    }
    sqlite3_exec(handle_, "RELEASE qorda_script", nullptr, nullptr, nullptr);
}

bool SqliteConnection::InTransaction() const {
    // Autocommit is off inside a savepoint as well as after BEGIN.
    return sqlite3_get_autocommit(handle_) == 0;
}

void SqliteConnection::Begin() {
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not at a
    // later write.
    Execute("BEGIN IMMEDIATE");
}

void SqliteConnection::Commit() {
    Execute("COMMIT");
}

void SqliteConnection::Rollback() {
    Execute("ROLLBACK");
}

std::unique_ptr<BulkLoader> SqliteConnection::Load(const std::string& table,
                                                   const std::vector<std::string>& columns) {
    // The names go into the statement's text: only the program's own plain names.
    if (!PlainName(table) || !std::all_of(columns.begin(), columns.end(), PlainName))
        throw EDatabaseError("Invalid table or column name", table);
    // The quotes make a dotted name one identifier. Table HR.EMP with columns ID and NAME gives
    // INSERT INTO "HR.EMP" (ID, NAME) VALUES (?, ?).
    std::string sql = "INSERT INTO \"" + table + "\" (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    return std::make_unique<SqliteLoader>(*this, Prepare(sql), columns.size());
}

rtl::Variant& SqliteConnection::SessionValue(const std::string& key) {
    // Upper-casing makes keys match without regard to case; a key not seen before gets an empty
    // entry.
    return detail::State(handle_).values[sql::AsciiUpper(key)];
}

std::string SqliteConnection::User() const {
    return detail::State(handle_).user;
}

std::unique_ptr<SqliteConnection> CreateSqliteFile(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still yields a handle, which holds the reason and must be closed; it
    // is null only when the engine could not allocate one. The reason is therefore built before
    // the close.
    if (rc != SQLITE_OK) {
        const std::string reason =
            raw != nullptr ? sqlite3_errmsg(raw) + ReasonOf(raw) : "cannot open";
        sqlite3_close(raw);
        throw EDatabaseError(reason, "");
    }
    return std::make_unique<SqliteConnection>(raw, SqliteConnection::Hold::Owned);
}

sqlite3* SqliteHandle(const Connection& connection) {
    const auto* file = dynamic_cast<const SqliteConnection*>(&connection);
    return file != nullptr ? file->Handle() : nullptr;
}

} // namespace db
