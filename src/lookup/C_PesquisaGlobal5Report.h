#pragma once
// TF_PesquisaGlobal5Report: the search dialog for report filters. The caller fills
// parametrosPesquisa and calls Open, which returns the codes chosen as a string list, or nothing
// when the user cancels or the call fails. In multiple-selection mode the statement's first
// column SEL (0 or 1) is shown as a check box; the marks live in the query's cache and never
// reach the database. A list with an active-flag column is filtered and coloured by it.

#include "lookup/SearchShell.h"

#include "rtl/stringlist.h"
#include "rtl/variant.h"

#include <memory>
#include <string>

class QCheckBox;
class QTableView;
class QToolButton;
class TSearchPanel;
namespace lookup {
class TReportGridModel;
struct TCellColours;
} // namespace lookup

// A search request. The dialog puts these defaults back after every call.
struct TParametrosPesquisa {
    std::string Sql;
    rtl::Variant ResultField = 1;     // in multiple-selection mode counted after SEL
    rtl::Variant DefaultField = 2;    // position in the search column list
    rtl::Variant DefaultOperator = 3; // "Contendo"
    std::string nomeCampoAtivo;       // active-flag column (1 active, 0 inactive); empty: none
    pgStyle Style = pgWordSearch;     // not consulted: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TSearchShell {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    TSearchPanel* Panel1 = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QTableView* cxGrid1DBTableView1 = nullptr;

    // The codes chosen (the caller owns the list), or nothing.
    std::unique_ptr<rtl::TStringList> Open();

    void FormShow();
    void B_LocalizaClick() override;
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    lookup::TCellColours cxGrid1DBTableView1CustomDrawCell(int row, bool selected) const;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void Word_SearchChange();

    lookup::TReportGridModel& GridModel() const { return *gridModel_; }
    int CurrentRow() const;
    bool ActiveFilterShown() const { return activeShown_; }

protected:
    QWidget* GridWidget() const override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::unique_ptr<rtl::TStringList> OpenList();
    void BindColumns();
    void SizeColumns(int entries);
    void BuildAndOpen(bool filtered);
    void ReopenQuery();
    std::unique_ptr<rtl::TStringList> Results();
    void SetMark(int row, int value);
    template <class F> void MarkAll(F newValue);
    void SelectRow(int row);

    lookup::TReportGridModel* gridModel_ = nullptr;
    bool multiple_ = false;
    bool activeShown_ = false;
    int selectionField_ = -1;
    int activeField_ = -1;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
