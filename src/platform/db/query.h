#pragma once
// TQuery: a statement kept as lines of text, run on the database named by DatabaseName.
// Parameters come from the text (":name", ":1"; strings, quoted identifiers and comments are
// skipped), one per name without regard to case. Open materialises every row; navigation moves
// over them. With cached updates, Edit/Post/Cancel change only the rows in memory.

#include "db/dataset.h"
#include "db/field.h"
#include "db/fieldindex.h"
#include "db/params.h"
#include "db/resultrows.h"
#include "db/rewriter.h"
#include "db/sqlstrings.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class TDatabase;

class TQuery final : public DataSet {
public:
    explicit TQuery(std::string databaseName = {});
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;
    ~TQuery() override;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);

    TSQLStrings& SQL() { return sql_; }
    const TSQLStrings& SQL() const { return sql_; }

    // Parameters.
    TParams& Params();
    int ParamCount() { return Params().Count(); }
    TParam& ParamByName(std::string_view name); // raises for an unknown name
    TParam* FindParam(std::string_view name) { return Params().FindParam(name); }

    // Running.
    void Open();
    void ExecSQL();
    void Close() override;
    bool Active() const { return active_; }
    void SetActive(bool active);
    long long RowsAffected() const { return rowsAffected_; }
    std::function<void(TQuery&)> AfterOpen;

    // Navigation.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rowCount_ == 0; }
    int RecordCount() const { return static_cast<int>(rowCount_); }
    int RecNo() const { return rowCount_ == 0 ? 0 : static_cast<int>(cursor_) + 1; }

    // Fields.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index);
    TField& FieldByName(std::string_view name); // raises "Field 'X' not found"
    TField* FindField(std::string_view name);

    // Cached updates.
    void SetCachedUpdates(bool on) { cachedUpdates_ = on; }
    bool CachedUpdates() const { return cachedUpdates_; }
    bool Editing() const { return editing_; }
    void Edit();
    void Post();
    void Cancel();

private:
    void SqlChanged();
    void CheckActive() const;
    void CheckBrowse();
    TDatabase& ConnectedDatabase();
    const Rewritten& CurrentRewrite(Target target);
    void Adopt(detail::ResultRows& rows);
    void Opened(TDatabase& database);
    const std::vector<rtl::Variant>& BindValues();

    std::string databaseName_;
    TSQLStrings sql_;
    TParams params_;
    bool paramsDirty_ = true;
    std::shared_ptr<const Rewritten> rewritten_;
    std::size_t rewrittenGeneration_ = 0;
    Target rewrittenTarget_ = Target::SQLite;
    std::vector<rtl::Variant> bindValues_;

    TDatabase* database_ = nullptr; // while active
    bool active_ = false;
    std::vector<TField> fields_;
    detail::FieldIndex fieldIndex_; // fields_ by name, built at the first lookup
    detail::ResultRows rows_;       // what the engine hands over, kept for its capacity
    bool eof_ = true;
    bool bof_ = true;
    long long rowsAffected_ = 0;

    bool cachedUpdates_ = false;
};

} // namespace db
