#include "db/query.h"

#include "db/columnname.h"
#include "db/connectionstate.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/oracleformat.h"
#include "db/packageregistry.h"
#include "db/pgstatement.h"
#include "db/sqllexer.h"
#include "db/sqlvalue.h"
#include "db/statementrunner.h"
#include "rtl/exceptions.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace db {
namespace {

// Whether the declared type holds the upper-case ASCII `part`, without regard to case.
bool Contains(std::string_view upperText, std::string_view part) {
    return upperText.find(part) != std::string_view::npos;
}

// The field type a declared column type gives ("NUMBER(10)", "DATE", "VARCHAR2(60)", ...).
TFieldType DeclaredType(const char* declared) {
    if (declared == nullptr)
        return TFieldType::Unknown;
    char buffer[64];
    std::size_t n = 0;
    for (; declared[n] != '\0' && n < sizeof buffer; ++n) {
        const char c = declared[n];
        buffer[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view d(buffer, n);
    if (Contains(d, "DATE") || Contains(d, "TIME"))
        return TFieldType::DateTime;
    if (Contains(d, "INT"))
        return TFieldType::Integer;
    if (Contains(d, "CHAR") || Contains(d, "CLOB") || Contains(d, "TEXT"))
        return TFieldType::String;
    if (Contains(d, "BLOB") || Contains(d, "RAW") || Contains(d, "BINARY"))
        return TFieldType::Blob;
    if (Contains(d, "REAL") || Contains(d, "FLOA") || Contains(d, "DOUB") || Contains(d, "NUM") ||
        Contains(d, "DEC"))
        return TFieldType::Float;
    return TFieldType::Unknown;
}

rtl::Variant DateFromText(std::string text) {
    for (const char* model :
         {"YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD", "DD/MM/YYYY HH24:MI:SS", "DD/MM/YYYY"}) {
        try {
            return rtl::Variant(OracleToDate(text, model));
        } catch (const rtl::EConvertError&) {
        }
    }
    return rtl::Variant(std::move(text));
}

// Reads one column of the current engine row; a column of unknown type takes the type of its
// first value (a float in an integer column widens it).
rtl::Variant ReadColumn(sqlite3_stmt* s, int i, TFieldType& type) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: {
        const auto v = static_cast<std::int64_t>(sqlite3_column_int64(s, i));
        if (type == TFieldType::DateTime)
            return rtl::Variant(rtl::TDateTime(static_cast<double>(v)));
        if (type == TFieldType::Unknown)
            type = TFieldType::Integer;
        return rtl::Variant(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(s, i);
        if (type == TFieldType::Unknown &&
            sqlite3_value_subtype(sqlite3_column_value(s, i)) == detail::kDateSubtype)
            type = TFieldType::DateTime;
        if (type == TFieldType::DateTime)
            return rtl::Variant(rtl::TDateTime(v));
        if (type == TFieldType::Unknown || type == TFieldType::Integer)
            type = TFieldType::Float;
        return rtl::Variant(v);
    }
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        std::string text(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
        if (type == TFieldType::DateTime)
            return DateFromText(std::move(text));
        if (type == TFieldType::Unknown)
            type = TFieldType::String;
        return rtl::Variant(std::move(text));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, i));
        if (type == TFieldType::Unknown)
            type = TFieldType::Blob;
        return rtl::Variant(p ? std::string(p, size) : std::string());
    }
    default:
        return {};
    }
}

const rtl::Variant& NullValue() {
    static const rtl::Variant null;
    return null;
}

} // namespace

TQuery::TQuery(std::string databaseName)
    : databaseName_(std::move(databaseName)), sql_([this] { SqlChanged(); }) {}

TQuery::~TQuery() {
    Close();
}

void TQuery::SetDatabaseName(std::string name) {
    Close();
    databaseName_ = std::move(name);
}

void TQuery::SqlChanged() {
    Close();
    paramsDirty_ = true;
    rewritten_.reset();
}

TParams& TQuery::Params() {
    if (paramsDirty_) {
        params_.Rebuild(sql::CollectBindNames(sql::Tokenize(sql_.Text())));
        paramsDirty_ = false;
    }
    return params_;
}

TParam& TQuery::ParamByName(std::string_view name) {
    if (TParam* p = Params().FindParam(name))
        return *p;
    throw EDatabaseError("Parameter '" + std::string(name) + "' not found", sql_.Text());
}

TDatabase& TQuery::ConnectedDatabase() {
    TDatabase* database = Session::FindDatabase(databaseName_);
    if (database == nullptr)
        throw EDatabaseError("Unknown database '" + databaseName_ + "'", sql_.Text());
    if (!database->Connected())
        database->Open();
    return *database;
}

const Rewritten& TQuery::CurrentRewrite(Target target) {
    const auto generation = detail::PackageGeneration();
    if (!rewritten_ || rewrittenGeneration_ != generation || rewrittenTarget_ != target) {
        text_ = sql_.Text();
        rewritten_ = CachedRewrite(text_, target);
        rewrittenGeneration_ = generation;
        rewrittenTarget_ = target;
    }
    return *rewritten_;
}

const std::vector<rtl::Variant>& TQuery::BindValues() {
    TParams& params = Params();
    bindValues_.resize(static_cast<std::size_t>(params.Count()));
    for (int i = 0; i < params.Count(); ++i) {
        if (!params[i].Bound())
            throw EDatabaseError("No value for parameter '" + params[i].Name() + "'", text_);
        bindValues_[static_cast<std::size_t>(i)] = params[i].Value();
    }
    return bindValues_;
}

void TQuery::Open() {
    if (active_)
        return;
    TDatabase& database = ConnectedDatabase();
    if (database.ServerHandle() != nullptr) {
        OpenOnServer(database);
        return;
    }
    sqlite3* connection = database.Handle();
    const Rewritten& rewritten = CurrentRewrite(Target::SQLite);
    if (rewritten.kind != Rewritten::Kind::Statement)
        throw EDatabaseError("Statement does not return a result set", text_);
    const auto& values = BindValues();
    auto& state = detail::State(connection);
    detail::InstallDialect(connection, state);
    const detail::StatementLease lease(connection, state, rewritten.statements.front(), text_);
    if (sqlite3_column_count(lease.get()) == 0)
        throw EDatabaseError("Statement does not return a result set", text_);
    detail::BindValues(connection, lease.get(), values, text_);
    Materialise(connection, lease.get());
    Opened(database);
}

namespace {

// The server runs whatever it is sent, so a statement that changes rows must be refused before it
// goes: opening it would run it and only then find it gives no rows.
bool ChangesRows(const std::string& statement) {
    const auto tokens = sql::Tokenize(statement);
    const auto first = sql::NextSignificant(tokens, 0);
    if (first >= tokens.size())
        return false;
    static constexpr std::array<std::string_view, 9> changers = {
        "INSERT", "UPDATE", "DELETE", "MERGE", "CREATE", "DROP", "ALTER", "TRUNCATE", "CALL"};
    return std::any_of(changers.begin(), changers.end(),
                       [&](std::string_view word) { return sql::IsWord(tokens[first], word); });
}

} // namespace

void TQuery::OpenOnServer(TDatabase& database) {
    const Rewritten& rewritten = CurrentRewrite(Target::PostgreSQL);
    if (rewritten.kind != Rewritten::Kind::Statement || ChangesRows(rewritten.statements.front()))
        throw EDatabaseError("Statement does not return a result set", text_);
    Adopt(detail::PgSelect(database.ServerHandle(), rewritten.statements.front(), BindValues(),
                           text_));
    Opened(database);
}

// The rows are in: the query is open on the database and shows its first row.
void TQuery::Opened(TDatabase& database) {
    active_ = true;
    database_ = &database;
    database.AttachDataSet(this);
    First();
    if (AfterOpen)
        AfterOpen(*this);
}

void TQuery::Adopt(detail::ResultRows rows) {
    fieldIndex_.Clear();
    fields_.clear();
    fields_.reserve(rows.names.size());
    for (std::size_t i = 0; i < rows.names.size(); ++i)
        fields_.emplace_back(this, static_cast<int>(i),
                             detail::OracleColumnName(rows.names[i], text_), rows.types[i]);
    values_ = std::move(rows.values);
    rowCount_ = rows.rows;
}

void TQuery::ExecOnServer(TDatabase& database) {
    PGconn* connection = database.ServerHandle();
    const Rewritten& rewritten = CurrentRewrite(Target::PostgreSQL);
    const auto& values = BindValues();
    switch (rewritten.kind) {
    case Rewritten::Kind::Statement:
        rowsAffected_ = detail::PgExec(connection, rewritten.statements.front(), values, text_);
        break;
    case Rewritten::Kind::Block:
        rowsAffected_ = detail::PgBlock(connection, rewritten, values, text_);
        break;
    case Rewritten::Kind::SetRole: {
        const bool bound = rewritten.passwordParam >= 0;
        VerifyRolePassword(
            rewritten.role, rewritten.hasPassword,
            bound ? values[static_cast<std::size_t>(rewritten.passwordParam)].AsString()
                  : rewritten.password,
            text_);
        rowsAffected_ = 0;
        break;
    }
    }
}

void TQuery::Materialise(sqlite3* connection, sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    fieldIndex_.Clear();
    fields_.clear();
    fields_.reserve(static_cast<std::size_t>(columns));
    std::vector<TFieldType> types(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        types[static_cast<std::size_t>(i)] = DeclaredType(sqlite3_column_decltype(statement, i));
    values_.clear();
    rowCount_ = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            values_.push_back(ReadColumn(statement, i, types[static_cast<std::size_t>(i)]));
        ++rowCount_;
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        rowCount_ = 0;
        detail::RaiseEngineError(connection, text_);
    }
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(statement, i);
        fields_.emplace_back(this, i, detail::OracleColumnName(name ? name : "", text_),
                             types[static_cast<std::size_t>(i)]);
    }
}

void TQuery::ExecSQL() {
    Close();
    TDatabase& database = ConnectedDatabase();
    if (database.ServerHandle() != nullptr) {
        ExecOnServer(database);
        return;
    }
    sqlite3* connection = database.Handle();
    InstallDialect(connection);
    const Rewritten& rewritten = CurrentRewrite(Target::SQLite);
    const auto& values = BindValues();
    switch (rewritten.kind) {
    case Rewritten::Kind::Statement: {
        const detail::StatementLease lease(connection, rewritten.statements.front(), text_);
        detail::BindValues(connection, lease.get(), values, text_);
        rowsAffected_ = detail::RunToEnd(connection, lease.get(), text_);
        break;
    }
    case Rewritten::Kind::Block:
        rowsAffected_ = detail::RunBlock(connection, rewritten, values, text_);
        break;
    case Rewritten::Kind::SetRole: {
        const bool bound = rewritten.passwordParam >= 0;
        const std::string password =
            bound ? values[static_cast<std::size_t>(rewritten.passwordParam)].AsString()
                  : rewritten.password;
        CheckRolePassword(connection, rewritten.role, rewritten.hasPassword, password, text_);
        rowsAffected_ = 0;
        break;
    }
    }
}

void TQuery::Close() {
    if (!active_)
        return;
    active_ = false;
    editing_ = false;
    fieldIndex_.Clear();
    fields_.clear();
    values_.clear();
    rowCount_ = 0;
    cursor_ = 0;
    eof_ = bof_ = true;
    if (database_ != nullptr)
        database_->DetachDataSet(this);
    database_ = nullptr;
}

void TQuery::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TQuery::CheckActive() const {
    if (!active_)
        throw EDatabaseError("Cannot perform this operation on a closed dataset", text_);
}

void TQuery::CheckBrowse() {
    CheckActive();
    if (editing_)
        Post();
}

void TQuery::First() {
    CheckBrowse();
    cursor_ = 0;
    bof_ = true;
    eof_ = rowCount_ == 0;
}

void TQuery::Next() {
    CheckBrowse();
    if (cursor_ + 1 < rowCount_) {
        ++cursor_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void TQuery::Prior() {
    CheckBrowse();
    if (cursor_ > 0) {
        --cursor_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void TQuery::Last() {
    CheckBrowse();
    cursor_ = rowCount_ == 0 ? 0 : rowCount_ - 1;
    eof_ = true;
    bof_ = rowCount_ == 0;
}

TField& TQuery::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("Field index " + std::to_string(index) + " out of range", text_);
    return fields_[static_cast<std::size_t>(index)];
}

TField* TQuery::FindField(std::string_view name) {
    if (fields_.empty())
        return nullptr;
    if (!fieldIndex_.Built())
        fieldIndex_.Build(fields_);
    const int column = fieldIndex_.Find(name);
    return column < 0 ? nullptr : &fields_[static_cast<std::size_t>(column)];
}

TField& TQuery::FieldByName(std::string_view name) {
    if (TField* f = FindField(name))
        return *f;
    throw EDatabaseError("Field '" + std::string(name) + "' not found", text_);
}

const rtl::Variant& TQuery::CurrentValue(int column) const {
    const auto c = static_cast<std::size_t>(column);
    if (editing_)
        return editBuffer_[c];
    if (rowCount_ == 0)
        return NullValue();
    return values_[cursor_ * fields_.size() + c];
}

void TQuery::SetCurrentValue(int column, rtl::Variant value) {
    if (!editing_)
        throw EDatabaseError("Dataset not in edit or insert mode", text_);
    editBuffer_[static_cast<std::size_t>(column)] = std::move(value);
}

void TQuery::Edit() {
    CheckActive();
    if (editing_)
        return;
    if (!cachedUpdates_)
        throw EDatabaseError("Cannot modify a read-only dataset", text_);
    if (rowCount_ == 0)
        throw EDatabaseError("Cannot edit an empty dataset", text_);
    const auto begin = values_.begin() + static_cast<std::ptrdiff_t>(cursor_ * fields_.size());
    editBuffer_.assign(begin, begin + static_cast<std::ptrdiff_t>(fields_.size()));
    editing_ = true;
}

void TQuery::Post() {
    if (!editing_)
        return;
    std::move(editBuffer_.begin(), editBuffer_.end(),
              values_.begin() + static_cast<std::ptrdiff_t>(cursor_ * fields_.size()));
    editing_ = false;
}

void TQuery::Cancel() {
    editing_ = false;
}

} // namespace db
