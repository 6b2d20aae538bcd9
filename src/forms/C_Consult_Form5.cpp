/*
 * Builds the list window's toolbar and sorts a grid by rewriting its query's SQL. A title click
 * wired by SortOnTitleClick reaches CliqueTitulo, which has SortStatementBy replace the tail of
 * the statement, then reopens the query and refreshes the grid. The marker comments in the SQL are
 * what lets a later click find and replace the earlier sort.
 */
#include "forms/C_Consult_Form5.h"

#include "forms/DataGrid.h"

#include "app/guard.h"
#include "app/modal.h"
#include "db/query.h"

#include <QApplication>
#include <QPrintDialog>
#include <QToolBar>
#include <QToolButton>

namespace forms {

namespace {

// Doubling keeps an embedded quote inside the identifier: a"b becomes "a""b".
std::string QuotedIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

void SortStatementBy(db::TSQLStrings& sql, const std::string& fieldName) {
    int found = -1;
    // Searches backwards so that the last marker wins.
    for (int i = sql.Count() - 1; i > 0; --i) {
        if (sql[i].find(TF_Consult_Form5::kOrderByMarker) != std::string::npos) {
            found = i;
            break;
        }
    }
    if (found > 0) {
        while (sql.Count() > found)
            sql.Delete(sql.Count() - 1);
    } else {
        sql.Add(TF_Consult_Form5::kWhereMarker);
    }
    sql.Add(TF_Consult_Form5::kOrderByMarker);
    sql.Add("ORDER BY " + QuotedIdentifier(fieldName));
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Sair->setStatusTip(B_Sair->toolTip());
    ToolButton1 = AddDivider(QStringLiteral("ToolButton1"));
    B_Localiza = AddToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    b_detalhe = AddToolButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = AddToolButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = AddToolButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"));
    SetToolVisible(b_grafico, false);
    // The lambda makes a virtual call at click time, so a subclass's override runs although the
    // connection is made in this constructor.
    app::Connect(B_Localiza, &QToolButton::clicked, this, [this](bool) { B_LocalizaClick(); });
}

QPrintDialog& TF_Consult_Form5::PrintDialog1() {
    // The window is the dialog's parent and deletes it, so callers must not.
    if (printDialog_ == nullptr)
        printDialog_ = new QPrintDialog(this);
    return *printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// A grid without a query or a column index out of range is ignored. The sort is ascending, and
// clicking the same title again gives the same order.
void TF_Consult_Form5::CliqueTitulo(TDataGrid& grid, int column) {
    db::TQuery* query = grid.Query();
    if (query == nullptr || column < 0 || column >= grid.ColumnCount())
        return;
    // Restores the cursor on leaving the method, whether normally or by an exception.
    const app::HourGlass hourGlass;
    SortStatementBy(query->SQL(), grid.Column(column).fieldName);
    try {
        query->Open();
    } catch (...) {
        grid.Refresh(); // the statement change closed the query: the grid shows it empty
        // Passed on after the refresh so that the error handling around the click can report it.
        throw;
    }
    grid.Refresh();
}

// Call it once per grid, since each call adds another connection and so another reopening per
// click. The grid is captured by reference and is itself the sender, so the handler runs only
// while it exists.
void TF_Consult_Form5::SortOnTitleClick(TDataGrid& grid) {
    app::Connect(&grid, &TDataGrid::TitleClicked, this,
                 [this, &grid](int column) { CliqueTitulo(grid, column); });
}

} // namespace forms
