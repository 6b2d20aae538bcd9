#pragma once
// The search dialog over a caller's SELECT statement, shared by TF_PesquisaGlobal5 and
// TF_PesquisaGlobal2: the list is the caller's statement wrapped in the marked shape, the user
// narrows it with the search line and sorts it by clicking a column title, and OK returns one
// column of the current row. The variants differ only in the data of TWordSearchVariant.

#include "lookup/SearchShell.h"

#include "rtl/variant.h"

#include <QSize>

#include <string>
#include <vector>

class TSearchPanel;
namespace forms {
class TDataGrid;
}

struct TWordSearchVariant {
    const std::vector<std::string>* operators;
    const char* searchCaption;
    bool searchNeedsText;   // the search button is enabled only while the edit has text
    bool confirmsSingleRow; // one row confirms at once; two or more end with the silent abort
    bool hidesRowId;        // ROWID is neither offered for searching nor shown
    bool focusEditAlways;   // show: focus the edit whenever it can (else by style)
    QSize size;
};

class TWordSearchDialog : public TSearchShell {
    Q_OBJECT
public:
    TWordSearchDialog(const TWordSearchVariant& variant, QWidget* parent);
    ~TWordSearchDialog() override;

    TSearchPanel* Panel1 = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;

    void B_LocalizaClick() override;
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow();
    void Word_SearchChange();

    bool SearchStyle() const { return searchStyle_; }

protected:
    rtl::Variant OpenList(const std::string& sql, int resultField, int defaultField,
                          int defaultOperator, pgStyle style, const std::string& orderField);
    QWidget* GridWidget() const override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyStyle(pgStyle style, int defaultField, int defaultOperator);

    const TWordSearchVariant& variant_;
    bool searchStyle_ = false;
};
