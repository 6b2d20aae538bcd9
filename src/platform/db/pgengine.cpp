/*
 * Carries out the Connection interface on one libpq handle. Scripts and transaction commands go
 * straight to PQexec, while a prepared statement gathers its binds and runs at its first Step.
 * Select and Run pass rewritten SQL to the detail functions, and Load streams rows through COPY.
 * Statements and loaders keep the raw handle, so they must not be used after the connection
 * closes. An open COPY occupies the connection until the loader is finished or destroyed, so
 * nothing else may run on it meanwhile.
 */
#include "db/pgengine.h"

#include "db/dberror.h"
#include "db/dialect.h"
#include "db/pgfault.h"
#include "db/pgsession.h"
#include "db/pgstatement.h"
#include "db/sqllexer.h"
#include "rtl/datetime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace db {
namespace {

// Sends text without parameters, so one string may hold several statements separated by
// semicolons; the server stops at the first that fails. A script with rows or without them
// succeeds, but an empty one yields PGRES_EMPTY_QUERY and raises.
void Control(PGconn* connection, const std::string& sql) {
    const detail::PgResultPtr result(PQexec(connection, sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        RaiseStatementError(connection, result.get(), sql);
}

// The server runs whatever it is sent, so a statement that changes rows must be refused before it
// goes: opening it would run it and only then find it gives no rows.
bool ChangesRows(const std::string& statement) {
    const auto tokens = sql::Tokenize(statement);
    const auto first = sql::NextSignificant(tokens, 0);
    // Text with no significant token is not refused here; it is left to the server.
    if (first >= tokens.size())
        return false;
    static constexpr std::array<std::string_view, 9> changers = {
        "INSERT", "UPDATE", "DELETE", "MERGE", "CREATE", "DROP", "ALTER", "TRUNCATE", "CALL"};
    return std::any_of(changers.begin(), changers.end(),
                       [&](std::string_view word) { return sql::IsWord(tokens[first], word); });
}

// A statement that runs lazily: binds are only stored, and the first Step sends them with the SQL.
// The whole result is then held by the client, and row_ walks through it. Whether result_ is set
// is the only record that the statement has run, so dropping it is what makes the next Step run it
// again.
class ServerStatement final : public Statement {
public:
    ServerStatement(PGconn* connection, std::string sql)
        : connection_(connection), sql_(std::move(sql)) {}

    void Bind(int index, const rtl::Variant& value) override { Set(index, value, false); }
    void BindBytes(int index, std::string_view bytes) override {
        Set(index, rtl::Variant(std::string(bytes)), true);
    }

    bool Step() override {
        if (!result_) {
            result_ = detail::PgRun(connection_, sql_, values_, bytes_, sql_);
            // A command that gives no rows counts as zero rows, so its first Step does the work
            // and returns false.
            rows_ = PQresultStatus(result_.get()) == PGRES_TUPLES_OK ? PQntuples(result_.get()) : 0;
            row_ = -1;
        }
        // row_ stops at rows_, so further calls after the end keep returning false without running
        // the statement again. With two rows it goes from -1 to 0, 1 and 2, and Step returns true,
        // true, false.
        if (row_ < rows_)
            ++row_;
        return row_ < rows_;
    }

    // The binds stay, so the next Step repeats the statement with the same values unless they are
    // bound again.
    void Reset() override { result_.reset(); }

    // Columns are known only from a result, so the count is 0 before the first Step and after a
    // Reset or a new bind.
    int ColumnCount() const override { return result_ ? PQnfields(result_.get()) : 0; }
    std::string ColumnName(int column) const override {
        return result_ ? PQfname(result_.get(), column) : "";
    }
    std::string DeclaredType(int) const override { return {}; }

    ColumnKind Kind(int column) const override {
        if (!OnRow() || PQgetisnull(result_.get(), row_, column))
            return ColumnKind::Null;
        // Types other than the three named are reported as Text.
        switch (detail::PgColumnType(connection_, result_.get(), column)) {
        case TFieldType::Integer:
            return ColumnKind::Integer;
        case TFieldType::Float:
            return ColumnKind::Float;
        case TFieldType::Blob:
            return ColumnKind::Bytes;
        default:
            return ColumnKind::Text;
        }
    }

    rtl::Variant Value(int column) const override {
        if (!OnRow())
            return {};
        return detail::PgValue(connection_, result_.get(), row_, column);
    }

private:
    bool OnRow() const { return result_ && row_ >= 0 && row_ < rows_; }

    // Indexes start at 1 and may come in any order: binding 3 first grows both vectors to three
    // entries, with slots 1 and 2 Null until they are bound. values_ and bytes_ must keep the same
    // length, as each flag tells whether the value at its position is raw bytes.
    void Set(int index, rtl::Variant value, bool bytes) {
        if (index < 1)
            throw EDatabaseError("Bind index out of range", sql_);
        const auto at = static_cast<std::size_t>(index - 1);
        if (values_.size() <= at) {
            values_.resize(at + 1);
            bytes_.resize(at + 1, false);
        }
        values_[at] = std::move(value);
        bytes_[at] = bytes;
        // A result from the earlier values would be stale, so a bind after a Step makes the next
        // Step run the statement afresh.
        result_.reset();
    }

    PGconn* connection_;
    std::string sql_;
    std::vector<rtl::Variant> values_;
    std::vector<bool> bytes_;
    detail::PgResultPtr result_;
    int rows_ = 0;
    int row_ = -1;
};

// COPY's text format: backslash, tab, newline and carriage return escaped; \N is NULL.
void AppendEscaped(std::string& out, std::string_view text) {
    // A raw tab would end the column and a raw newline the row, shifting the data that follows.
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

std::string DateText(rtl::TDateTime value) {
    const auto d = rtl::DecodeDate(value);
    const auto t = rtl::DecodeTime(value);
    char buffer[40];
    // Year first with zero padding, down to whole seconds: 5 March 2024 at 14:07:09 becomes
    // 2024-03-05 14:07:09.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

// Numbers in their shortest exact decimal spelling, so 2.675 reaches the server as 2.675.
std::string NumberText(double value) {
    char buffer[40];
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns. The
    // shortest form of a double fits well within 40 characters.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendCell(std::string& out, const Cell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell.data)) {
        out += std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&cell.data)) {
        out += NumberText(*d);
    } else if (const auto* t = std::get_if<std::string>(&cell.data)) {
        AppendEscaped(out, *t);
    } else if (const auto* b = std::get_if<Bytes>(&cell.data)) {
        static constexpr char hex[] = "0123456789abcdef";
        // This puts two backslashes and an x on the wire. COPY reads the pair as one backslash,
        // leaving the \x that opens bytea's hex form: the bytes 4f 0a travel as \\x4f0a.
        out += "\\\\x";
        for (const unsigned char byte : *b) {
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    } else if (const auto* date = std::get_if<rtl::TDateTime>(&cell.data)) {
        out += DateText(*date);
    } else {
        // Written without AppendEscaped, which would double the backslash. That is also how a text
        // cell holding \N stays text: it goes out as \\N.
        out += "\\N";
    }
}

std::string ServerMessage(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return message;
}

// Streams rows into one COPY. The constructor puts the connection in copy mode, Add sends a line
// per row, and Finish ends the load and reports the server's verdict. Destroying the loader
// without Finish abandons the load.
class CopyLoader final : public BulkLoader {
public:
    CopyLoader(PGconn* connection, std::string copy, std::size_t columns)
        : connection_(connection), copy_(std::move(copy)), columns_(columns) {
        const detail::PgResultPtr started(PQexec(connection_, copy_.c_str()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw EDatabaseError(ServerMessage(connection_), copy_);
        // Set only once the server has accepted the COPY; from here Finish or the destructor must
        // end it.
        open_ = true;
    }
    CopyLoader(const CopyLoader&) = delete;
    CopyLoader& operator=(const CopyLoader&) = delete;
    ~CopyLoader() override {
        if (open_) {
            // Abandoned: the server refuses the COPY, and the caller's transaction with it.
            PQputCopyEnd(connection_, "load abandoned");
            Drain();
        }
    }

    void Add(std::span<const Cell> row) override {
        // Checked before anything is sent, so a row of the wrong length leaves the stream intact.
        if (row.size() != columns_)
            throw EDatabaseError("wrong number of values", copy_);
        if (refused_)
            return; // the server's reason comes with Finish
        line_.clear();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                line_ += '\t';
            AppendCell(line_, row[c]);
        }
        line_ += '\n';
        if (PQputCopyData(connection_, line_.data(), static_cast<int>(line_.size())) != 1)
            refused_ = true;
    }

    void Finish() override {
        if (!open_)
            return;
        // Cleared before the steps that can throw, so the destructor does not end the COPY a
        // second time and a repeated Finish does nothing.
        open_ = false;
        PQputCopyEnd(connection_, nullptr);
        // The first result after the end of the data carries the outcome of the whole COPY,
        // including errors in rows sent long before.
        const detail::PgResultPtr done(PQgetResult(connection_));
        const bool ok = PQresultStatus(done.get()) == PGRES_COMMAND_OK;
        Drain();
        if (!ok)
            throw EDatabaseError(ServerMessage(connection_), copy_);
    }

private:
    // libpq takes no new command until PQgetResult has returned null, so the remaining results are
    // read and discarded.
    void Drain() {
        while (PGresult* more = PQgetResult(connection_))
            PQclear(more);
    }

    PGconn* connection_;
    std::string copy_;
    std::size_t columns_;
    std::string line_;
    bool open_ = false;
    bool refused_ = false;
};

bool PlainName(std::string_view name) {
    // Letters, digits, underscores and dots pass; an empty name, a quote, a space or a parenthesis
    // fails. The cast matters because isalnum is undefined for negative char values.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

} // namespace

ServerConnection::ServerConnection(PGconn* handle) : handle_(handle) {}

ServerConnection::ServerConnection(PgConnectionPtr owned)
    : owned_(std::move(owned)), handle_(owned_.get()) {}

ServerConnection::~ServerConnection() = default;

std::unique_ptr<Statement> ServerConnection::Prepare(std::string_view sql) {
    return std::make_unique<ServerStatement>(handle_, std::string(sql));
}

void ServerConnection::Execute(std::string_view script) {
    Control(handle_, std::string(script));
}

void ServerConnection::ExecuteWhole(std::string_view script) {
    // The server runs the statements of one call as one transaction.
    Control(handle_, std::string(script));
}

bool ServerConnection::InTransaction() const {
    // Anything but idle counts, including a transaction that has failed and still needs its
    // ROLLBACK.
    return PQtransactionStatus(handle_) != PQTRANS_IDLE;
}

void ServerConnection::Begin() {
    Control(handle_, "BEGIN");
}

void ServerConnection::Commit() {
    Control(handle_, "COMMIT");
}

void ServerConnection::Rollback() {
    Control(handle_, "ROLLBACK");
}

std::unique_ptr<BulkLoader> ServerConnection::Load(const std::string& table,
                                                   const std::vector<std::string>& columns) {
    // The names go into the statement's text: only the program's own plain names. SCHEMA.NAME is
    // the schema's table on the server.
    if (!PlainName(table) || !std::all_of(columns.begin(), columns.end(), PlainName))
        throw EDatabaseError("Invalid table or column name", table);
    // Table STOCK with columns ID and NAME gives COPY STOCK (ID, NAME) FROM STDIN. The names are
    // unquoted, so the server folds them to lower case.
    std::string copy = "COPY " + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
        copy += (i ? ", " : "") + columns[i];
    copy += ") FROM STDIN";
    return std::make_unique<CopyLoader>(handle_, std::move(copy), columns.size());
}

void ServerConnection::Select(const std::string& sql, const std::vector<rtl::Variant>& values,
                              const std::string& text, detail::ResultRows& into) {
    if (ChangesRows(sql))
        throw EDatabaseError("Statement does not return a result set", text);
    into = detail::PgSelect(handle_, sql, values, text);
}

long long ServerConnection::Run(const Rewritten& rewritten, const std::vector<rtl::Variant>& values,
                                const std::string& text) {
    switch (rewritten.kind) {
    case Rewritten::Kind::Statement:
        return detail::PgExec(handle_, rewritten.statements.front(), values, text);
    case Rewritten::Kind::Block:
        return detail::PgBlock(handle_, rewritten, values, text);
    // A role change goes to VerifyRolePassword instead of being run as a statement. passwordParam
    // is a zero-based position in values, or negative when the password, if there is one, stands
    // in the statement itself.
    case Rewritten::Kind::SetRole: {
        const bool bound = rewritten.passwordParam >= 0;
        VerifyRolePassword(
            rewritten.role, rewritten.hasPassword,
            bound ? values[static_cast<std::size_t>(rewritten.passwordParam)].AsString()
                  : rewritten.password,
            text);
        return 0;
    }
    }
    return 0;
}

rtl::Variant& ServerConnection::SessionValue(const std::string& key) {
    // Keys differing only in ASCII case share one value, and an unknown key creates a Null one.
    // References stay valid as more keys are added, since unordered_map does not move its
    // elements.
    return values_[sql::AsciiUpper(key)];
}

std::string ServerConnection::User() const {
    // session_user is the role that logged in, which SET ROLE does not change, unlike
    // current_user.
    const detail::PgResultPtr result(PQexec(handle_, "SELECT session_user"));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        RaiseStatementError(handle_, result.get(), "SELECT session_user");
    return sql::AsciiUpper(PQgetvalue(result.get(), 0, 0));
}

PGconn* ServerHandle(const Connection& connection) {
    const auto* server = dynamic_cast<const ServerConnection*>(&connection);
    return server != nullptr ? server->Handle() : nullptr;
}

} // namespace db
