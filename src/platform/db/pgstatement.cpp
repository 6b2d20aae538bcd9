#include "db/pgstatement.h"

#include "db/dberror.h"
#include "db/pgfault.h"
#include "db/pgsession.h"
#include "db/sqllexer.h"
#include "db/target.h"
#include "rtl/datetime.h"
#include "rtl/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace db::detail {
namespace {

constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kNumeric = 1700;
constexpr Oid kTimestamp = 1114;

// Whether the server takes the bytes as text: well-formed UTF-8 without NUL, which no server text
// can hold.
bool ServerText(std::string_view text) {
    return text.find('\0') == std::string_view::npos && rtl::IsValidUtf8(text);
}

std::string DateText(rtl::TDateTime value) {
    const auto d = rtl::DecodeDate(value);
    const auto t = rtl::DecodeTime(value);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month,
                  d.day, t.hour, t.minute, t.second, t.millisecond);
    return buffer;
}

std::string FloatText(double value) {
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The values as the server takes them: text, with a type where the value has one. A text goes
// untyped so that the server reads it as whatever it is compared with (a date, a number), as
// Oracle converts implicitly; an empty text is NULL.
class Binds {
public:
    // `bytes`, where given, marks the values that are bytes whatever they hold.
    Binds(const std::vector<rtl::Variant>& values, const std::string& sql,
          const std::vector<bool>* bytes = nullptr) {
        texts_.reserve(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            Add(values[i], Referenced(sql, i + 1), bytes != nullptr && (*bytes)[i]);
        for (std::size_t i = 0; i < texts_.size(); ++i)
            pointers_.push_back(null_[i] ? nullptr : texts_[i].c_str());
    }

    int Count() const { return static_cast<int>(texts_.size()); }
    // What a prepared statement is kept under: its text and the types the binds gave it.
    std::string Key(const std::string& sql) const {
        std::string key = sql;
        key.push_back('\0');
        for (const Oid type : types_)
            key += std::to_string(type) + ",";
        return key;
    }
    const Oid* Types() const { return types_.data(); }
    const char* const* Values() const { return pointers_.data(); }
    const int* Lengths() const { return lengths_.data(); }
    const int* Formats() const { return formats_.data(); }

private:
    // Whether $n appears in the text (not $n0...): an untyped parameter the statement does not
    // use leaves the server unable to infer its type.
    static bool Referenced(const std::string& sql, std::size_t n) {
        const std::string marker = "$" + std::to_string(n);
        for (auto at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at + 1)) {
            const auto after = at + marker.size();
            if (after >= sql.size() || sql[after] < '0' || sql[after] > '9')
                return true;
        }
        return false;
    }

    void Add(const rtl::Variant& value, bool referenced, bool asBytes) {
        Oid type = 0;
        std::string text;
        bool null = false;
        switch (value.Type()) {
        case rtl::VarType::Null:
            null = true;
            break;
        case rtl::VarType::Integer:
            AddWhole(value.AsInteger(), type, text);
            break;
        case rtl::VarType::Boolean:
            type = kInt8;
            text = value.AsBoolean() ? "1" : "0";
            break;
        case rtl::VarType::Float:
            if (const auto whole = target::WholeBind(Target::PostgreSQL, value.AsFloat())) {
                AddWhole(*whole, type, text);
                break;
            }
            type = kNumeric;
            text = FloatText(value.AsFloat());
            break;
        case rtl::VarType::DateTime:
            type = kTimestamp;
            text = DateText(value.AsDateTime());
            break;
        case rtl::VarType::Text:
            text = *value.Text();
            null = text.empty();
            break;
        }
        // Bytes that are no text (an image read from a blob) travel as they are, as bytea.
        const bool bytes = value.Type() == rtl::VarType::Text && (asBytes || !ServerText(text));
        if (bytes)
            null = false;
        if (bytes)
            type = kBytea;
        lengths_.push_back(static_cast<int>(text.size()));
        formats_.push_back(bytes ? 1 : 0);
        if (!referenced && type == 0)
            type = kText;
        types_.push_back(type);
        texts_.push_back(std::move(text));
        null_.push_back(null);
    }

    static void AddWhole(std::int64_t whole, Oid& type, std::string& text) {
        type = target::FitsInt4(whole) ? kInt4 : kInt8;
        text = std::to_string(whole);
    }

    std::vector<Oid> types_;
    std::vector<std::string> texts_;
    std::vector<bool> null_;
    std::vector<const char*> pointers_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

bool Succeeded(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

// Statements worth preparing: the queries and changes the library repeats. Session and
// transaction commands, DDL and the rest go unnamed. Only the first word is read (this runs for
// every statement); a statement opening with a comment simply goes unnamed.
bool Preparable(const std::string& sql) {
    std::size_t at = 0;
    while (at < sql.size() && (std::isspace(static_cast<unsigned char>(sql[at])) || sql[at] == '('))
        ++at;
    std::size_t end = at;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])))
        ++end;
    const std::string word = sql::AsciiUpper(std::string_view(sql).substr(at, end - at));
    static constexpr std::array<std::string_view, 6> kinds = {"SELECT", "WITH",   "INSERT",
                                                              "UPDATE", "DELETE", "VALUES"};
    return std::find(kinds.begin(), kinds.end(), word) != kinds.end();
}

// A prepared statement the server no longer runs: its result columns changed with the schema (a
// table altered since it was prepared), or it is gone (a host's DISCARD ALL or DEALLOCATE ALL on
// the connection it bound).
bool StalePlan(const PGresult* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state != nullptr &&
           (std::strcmp(state, "0A000") == 0 || std::strcmp(state, "26000") == 0);
}

void Deallocate(PGconn* connection, const std::string& name) {
    if (PQtransactionStatus(connection) == PQTRANS_INERROR)
        return; // refused there; the statement ends with the session
    PgResultPtr(PQexec(connection, ("DEALLOCATE " + name).c_str()));
}

class PreparedRun {
public:
    PreparedRun(PGconn* connection, PgStatementCache& cache, const std::string& sql,
                const Binds& binds, const std::string& text)
        : connection_(connection), cache_(cache), sql_(sql), binds_(binds), text_(text),
          key_(binds.Key(sql)) {}

    PgResultPtr Run() {
        const bool outsideTransaction = PQtransactionStatus(connection_) == PQTRANS_IDLE;
        std::string name = NameFor();
        PgResultPtr result = ExecutePrepared(name);
        // Outside a transaction nothing was lost with the refusal: the statement is prepared
        // again for the new columns and run once more. Inside one the server has already
        // aborted the transaction, and the refusal is the statement's error.
        if (!Succeeded(result.get()) && StalePlan(result.get()) && outsideTransaction &&
            PQtransactionStatus(connection_) == PQTRANS_IDLE) {
            cache_.Remove(key_);
            Deallocate(connection_, name);
            name = NameFor();
            result = ExecutePrepared(name);
        }
        if (!Succeeded(result.get()))
            Fail(result.get());
        return result;
    }

private:
    std::string NameFor() {
        if (auto name = cache_.Find(key_))
            return *name;
        std::string name = PgStatementCache::NewName();
        const PgResultPtr prepared(
            PQprepare(connection_, name.c_str(), sql_.c_str(), binds_.Count(), binds_.Types()));
        if (!Succeeded(prepared.get()))
            Fail(prepared.get());
        if (const auto evicted = cache_.Add(key_, name))
            Deallocate(connection_, *evicted);
        return name;
    }

    PgResultPtr ExecutePrepared(const std::string& name) {
        return PgResultPtr(PQexecPrepared(connection_, name.c_str(), binds_.Count(),
                                          binds_.Values(), binds_.Lengths(), binds_.Formats(), 0));
    }

    [[noreturn]] void Fail(const PGresult* result) {
        // A lost connection takes its statements with it; none may be looked up again.
        if (PQstatus(connection_) != CONNECTION_OK)
            DropStatements(connection_);
        RaiseStatementError(connection_, result, text_);
    }

    PGconn* connection_;
    PgStatementCache& cache_;
    const std::string& sql_;
    const Binds& binds_;
    const std::string& text_;
    std::string key_;
};

PgResultPtr Execute(PGconn* connection, const std::string& sql,
                    const std::vector<rtl::Variant>& values, const std::string& text,
                    const std::vector<bool>* bytes = nullptr) {
    const Binds binds(values, sql, bytes);
    if (Preparable(sql)) {
        if (const auto cache = StatementsOf(connection))
            return PreparedRun(connection, *cache, sql, binds, text).Run();
    }
    PgResultPtr result(PQexecParams(connection, sql.c_str(), binds.Count(), binds.Types(),
                                    binds.Values(), binds.Lengths(), binds.Formats(), 0));
    if (!Succeeded(result.get())) {
        if (PQstatus(connection) != CONNECTION_OK)
            DropStatements(connection);
        RaiseStatementError(connection, result.get(), text);
    }
    return result;
}

// The commands that open and close a block's transaction or savepoint.
void Control(PGconn* connection, const char* sql, const std::string& text) {
    const PgResultPtr result(PQexec(connection, sql));
    if (!Succeeded(result.get())) {
        if (PQstatus(connection) != CONNECTION_OK)
            DropStatements(connection);
        RaiseStatementError(connection, result.get(), text);
    }
}

rtl::Variant NumberFrom(const char* text) {
    if (std::strpbrk(text, ".eE") == nullptr) {
        std::int64_t whole = 0;
        const auto* end = text + std::strlen(text);
        const auto [ptr, ec] = std::from_chars(text, end, whole);
        if (ec == std::errc() && ptr == end)
            return rtl::Variant(whole);
    }
    return rtl::Variant(std::strtod(text, nullptr));
}

// "YYYY-MM-DD[ HH:MM:SS[.fff]]" as the ISO date style prints it.
rtl::Variant DateFrom(const char* text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%lf", &y, &mo, &d, &h, &mi, &s) < 3)
        return rtl::Variant(std::string(text));
    const int whole = static_cast<int>(s);
    const int milli = static_cast<int>((s - whole) * 1000 + 0.5);
    return rtl::Variant(rtl::EncodeDateTime(y, mo, d, h, mi, whole, milli));
}

rtl::Variant BytesFrom(const char* text) {
    std::size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    std::string out(reinterpret_cast<const char*>(bytes), size);
    PQfreemem(bytes);
    return rtl::Variant(std::move(out));
}

rtl::Variant ReadValue(const PGresult* result, int row, int column, TFieldType type, Oid oid) {
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    switch (type) {
    case TFieldType::Integer:
        if (oid == 16)
            return rtl::Variant(std::int64_t{text[0] == 't' ? 1 : 0});
        return NumberFrom(text);
    case TFieldType::Float:
        return NumberFrom(text);
    case TFieldType::DateTime:
        return DateFrom(text);
    case TFieldType::Blob:
        return BytesFrom(text);
    default:
        return rtl::Variant(std::string(text));
    }
}

} // namespace

PgResultPtr PgRun(PGconn* connection, const std::string& sql,
                  const std::vector<rtl::Variant>& values, const std::vector<bool>& bytes,
                  const std::string& text) {
    return Execute(connection, sql, values, text, &bytes);
}

TFieldType PgColumnType(PGconn* connection, const PGresult* result, int column) {
    return FieldTypeOf(connection, PQftype(result, column));
}

rtl::Variant PgValue(PGconn* connection, const PGresult* result, int row, int column) {
    return ReadValue(result, row, column, PgColumnType(connection, result, column),
                     PQftype(result, column));
}

ResultRows PgSelect(PGconn* connection, const std::string& sql,
                    const std::vector<rtl::Variant>& values, const std::string& text) {
    const PgResultPtr result = Execute(connection, sql, values, text);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw EDatabaseError("Statement does not return a result set", text);
    ResultRows rows;
    const int columns = PQnfields(result.get());
    std::vector<Oid> oids;
    for (int c = 0; c < columns; ++c) {
        rows.names.emplace_back(PQfname(result.get(), c));
        oids.push_back(PQftype(result.get(), c));
        rows.types.push_back(FieldTypeOf(connection, oids.back()));
    }
    rows.rows = static_cast<std::size_t>(PQntuples(result.get()));
    rows.values.reserve(rows.rows * static_cast<std::size_t>(columns));
    for (int r = 0; r < static_cast<int>(rows.rows); ++r)
        for (int c = 0; c < columns; ++c)
            rows.values.push_back(ReadValue(result.get(), r, c,
                                            rows.types[static_cast<std::size_t>(c)],
                                            oids[static_cast<std::size_t>(c)]));
    return rows;
}

long long PgExec(PGconn* connection, const std::string& sql,
                 const std::vector<rtl::Variant>& values, const std::string& text) {
    const PgResultPtr result = Execute(connection, sql, values, text);
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK)
        return 0; // a procedure called as SELECT fn(...) changes what it reports itself
    const char* changed = PQcmdTuples(result.get());
    return changed[0] == '\0' ? 0 : std::atoll(changed);
}

long long PgBlock(PGconn* connection, const Rewritten& block,
                  const std::vector<rtl::Variant>& values, const std::string& text) {
    // Outside a transaction the savepoint needs one of its own.
    const bool own = PQtransactionStatus(connection) == PQTRANS_IDLE;
    Control(connection, own ? "BEGIN" : "SAVEPOINT qorda_block", text);
    long long changed = 0;
    try {
        for (const auto& step : block.statements)
            changed += PgExec(connection, step, values, text);
    } catch (...) {
        PgResultPtr(PQexec(connection, own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT qorda_block"));
        if (!own)
            PgResultPtr(PQexec(connection, "RELEASE SAVEPOINT qorda_block"));
        throw;
    }
    Control(connection, own ? "COMMIT" : "RELEASE SAVEPOINT qorda_block", text);
    return changed;
}

} // namespace db::detail
