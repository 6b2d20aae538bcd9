#pragma once
// TF_PesquisaGlobal: the oldest search dialog. The caller fills Query with a statement that has a
// :WordSearch parameter and sets ResultField and WordSearch before calling Open. The search binds
// the typed text, trimmed and upper-cased, with "%" placed by the search mode; a title click
// alternates the sort by that column between ascending and descending.

#include "lookup/SearchShell.h"

#include "rtl/variant.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
namespace forms {
class TDataGrid;
}

class TF_PesquisaGlobal : public TSearchShell {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    int ResultField = 1;     // 1-based column returned by Open
    bool WordSearch = false; // whether the search panel is offered

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QLabel* Label1 = nullptr; // "Modo de Pesquisa:"
    QRadioButton* RadioConteudo = nullptr;
    QRadioButton* RadioIniciado = nullptr;
    QRadioButton* RadioFinalizado = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;

    // Shows the list of Query; returns column ResultField of the row confirmed with OK, or Null.
    rtl::Variant Open();
    // Column `index` (1-based) of the row of the last OK; raises outside the row.
    rtl::Variant GetResults(int index) const;

    void B_LocalizaClick() override;
    void DBGrid1TitleClick(int column);
    void FormShow();

protected:
    QWidget* GridWidget() const override;
    void showEvent(QShowEvent* event) override;

private:
    void SetWordSearchParam();

    std::vector<rtl::Variant> results_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
