#pragma once
// TF_Consult_Form5: the list window. Its toolbar adds "&Localizar", "&Detalhes", "&Imprime" and a
// hidden "&Gráfico"; CliqueTitulo sorts a data grid's query by the clicked column, rewriting the
// block after the "/* Clausula ORDER BY */" marker of its statement.

#include "forms/C_Form5.h"

#include "db/sqlstrings.h"

#include <string>

class QPrintDialog;

namespace forms {

class TDataGrid;

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    static constexpr const char* kWhereMarker = "/* Clausula WHERE */";
    static constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;
    // The print dialog of the window, made on first use.
    QPrintDialog& PrintDialog1();

    // Takes the focus from every control, so the focused control's exit handling runs now.
    // Subclasses override it, call it first, then search or save.
    virtual void B_LocalizaClick();
    // Sorts the grid's query by the column (an index into the grid's columns) and reopens it.
    // Raises what the reopening raises, with the cursor already restored.
    void CliqueTitulo(TDataGrid& grid, int column);
    // Connects a grid's title clicks to CliqueTitulo through the error handling.
    void SortOnTitleClick(TDataGrid& grid);

private:
    QPrintDialog* printDialog_ = nullptr;
};

// The statement rewrite of a title click, on its own: drops the last ORDER BY block (a marker on
// the first line does not count) or appends the WHERE marker, then appends the ORDER BY marker
// and the sort line for `fieldName` (double-quoted, embedded quotes doubled).
void SortStatementBy(db::TSQLStrings& sql, const std::string& fieldName);

} // namespace forms
