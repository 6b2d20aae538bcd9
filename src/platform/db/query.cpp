/*
 * Runs one SQL statement against a named database and holds its result rows in memory for
 * navigation and local editing. A change of text closes the set and marks parameters and rewrite
 * as stale; both are rebuilt on next use. Open and ExecSQL share one path: find and connect the
 * database, take the rewrite for its dialect, bind values by position and hand all of it to the
 * engine. The rewrite step has to come before binding, since it also refreshes text_, which later
 * errors quote.
 */
#include "db/query.h"

#include "db/columnname.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/packageregistry.h"
#include "db/sqllexer.h"

#include <algorithm>
#include <string_view>

namespace db {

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
    // Quotes sql_ rather than text_, which is refreshed by CurrentRewrite and may be outdated or
    // empty here.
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

// The generation check matters because a package registered after the rewrite can change what a
// name means. The text needs no comparison, as SqlChanged resets rewritten_.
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

// Value i belongs to marker i + 1: the rewriter numbers names from the same CollectBindNames list
// that Params is built from. The first parameter without a value stops the run.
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
    Connection& engine = database.Engine();
    const Rewritten& rewritten = CurrentRewrite(engine.Dialect());
    if (rewritten.kind != Rewritten::Kind::Statement)
        throw EDatabaseError("Statement does not return a result set", text_);
    const auto& values = BindValues();
    // Lends the engine the buffer that Close emptied but did not shrink; Adopt moves it back, so
    // reopening can reuse the allocation.
    rows_.values = std::move(values_);
    engine.Select(rewritten.statements.front(), values, text_, rows_);
    Adopt(rows_);
    Opened(database);
}

// The rows are in: the query is open on the database and shows its first row.
void TQuery::Opened(TDatabase& database) {
    // Must be set before First, which raises on a closed set.
    active_ = true;
    database_ = &database;
    database.AttachDataSet(this);
    First();
    if (AfterOpen)
        AfterOpen(*this);
}

void TQuery::Adopt(detail::ResultRows& rows) {
    // The index describes the old fields_, so it goes before they are replaced; FindField builds a
    // new one on demand.
    fieldIndex_.Clear();
    fields_.clear();
    fields_.reserve(rows.names.size());
    for (std::size_t i = 0; i < rows.names.size(); ++i)
        fields_.emplace_back(this, static_cast<int>(i),
                             detail::OracleColumnName(rows.names[i], text_), rows.types[i]);
    values_ = std::move(rows.values);
    columnCount_ = fields_.size();
    rowCount_ = rows.rows;
}

void TQuery::ExecSQL() {
    Close();
    TDatabase& database = ConnectedDatabase();
    Connection& engine = database.Engine();
    const Rewritten& rewritten = CurrentRewrite(engine.Dialect());
    rowsAffected_ = engine.Run(rewritten, BindValues(), text_);
}

// An edit in progress is dropped, not posted. A call on a closed set does nothing, which lets the
// destructor, the setters and ExecSQL call it without a check.
void TQuery::Close() {
    if (!active_)
        return;
    active_ = false;
    editing_ = false;
    fieldIndex_.Clear();
    fields_.clear();
    values_.clear();
    columnCount_ = 0;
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

// A pending edit is posted before the cursor moves, because Post writes to the row at cursor_.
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
    // On the last of 3 rows cursor_ is 2 and 3 < 3 fails, so the cursor stays on that row and eof_
    // alone changes.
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

void TQuery::Edit() {
    CheckActive();
    if (editing_)
        return;
    if (!cachedUpdates_)
        throw EDatabaseError("Cannot modify a read-only dataset", text_);
    if (rowCount_ == 0)
        throw EDatabaseError("Cannot edit an empty dataset", text_);
    // Values lie row after row: with 4 fields, row 2 starts at 8 and covers 8 to 11. Changes go to
    // this copy until Post moves it back.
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

// The buffer can keep its old content, since the next Edit overwrites it with assign.
void TQuery::Cancel() {
    editing_ = false;
}

} // namespace db
