/*
 * Runs a modal search over a caller's statement and returns one field of the confirmed row.
 * OpenList wraps the statement, opens it, sets up the panel and shows the dialog; searches and
 * title clicks then replace one section of the same statement and reopen it. Opening the query
 * rebuilds the grid columns through AfterOpen. The variant settles captions, focus, ROWID hiding
 * and what a search with one hit does.
 */
#include "lookup/WordSearchDialog.h"

#include "lookup/SearchPanel.h"
#include "lookup/SearchStatement.h"

#include "app/guard.h"
#include "app/messages.h"
#include "app/modal.h"
#include "forms/DataGrid.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TWordSearchDialog::TWordSearchDialog(const TWordSearchVariant& variant, QWidget* parent)
    : TSearchShell(parent), variant_(variant) {
    resize(variant_.size);
    B_Localiza->setText(QString::fromUtf8(variant_.searchCaption));
    B_Localiza->setEnabled(!variant_.searchNeedsText);

    Panel1 = new TSearchPanel(*variant_.operators, this);
    DBGrid1 =
        AddListGrid(Panel1, Panel1->Word_Search, [this](int column) { DBGrid1TitleClick(column); });

    // Set after AddListGrid because the callback fills DBGrid1.
    Query.AfterOpen = [this](db::TQuery&) { QueryAfterOpen(); };
    app::Connect(Panel1->Word_Search, &QLineEdit::textChanged, this,
                 [this](const QString&) { Word_SearchChange(); });
}

TWordSearchDialog::~TWordSearchDialog() = default;

QWidget* TWordSearchDialog::GridWidget() const {
    return DBGrid1;
}

// Field and operator numbers count from 1: a resultField of 2 reads Fields(1). Cancelling, a
// closed query or an empty list gives Null.
rtl::Variant TWordSearchDialog::OpenList(const std::string& sql, int resultField, int defaultField,
                                         int defaultOperator, pgStyle style,
                                         const std::string& orderField) {
    // Declared first so that it covers the whole run, errors included. The return value is built
    // before its destructor closes the query, so the field is still readable.
    const ListCloser closeList(*this);

    Query.Close();
    lookup::BuildStatement(Query.SQL(), "SELECT * FROM (", sql, ")", orderField);
    ReopenList();
    ApplyStyle(style, defaultField, defaultOperator);

    // Clears the result code a former run may have left.
    setResult(0);
    if (app::ShowModal(*this) != app::mrOk || !Query.Active() || Query.IsEmpty()) {
        return rtl::Variant::Null();
    }
    return Query.Fields(resultField - 1).AsVariant();
}

void TWordSearchDialog::ApplyStyle(pgStyle style, int defaultField, int defaultOperator) {
    searchStyle_ = style == pgWordSearch;
    B_Localiza->setVisible(searchStyle_);
    Panel1->setVisible(searchStyle_);
    SetSearchEntryEnabled(searchStyle_);
    if (!searchStyle_) {
        return;
    }
    // The names come from the open query, so ApplyStyle must follow ReopenList.
    std::vector<std::string> names;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        names.push_back(Query.Fields(i).FieldName());
    }
    Panel1->SetColumns(names);
    // Selected before ROWID is removed, because defaultField counts that field too. With ROWID,
    // CODE, NAME and defaultField 3, NAME is chosen at index 2 and stays chosen when it moves to
    // index 1.
    Panel1->ComboBox1->setCurrentIndex(defaultField - 1);
    if (variant_.hidesRowId) {
        Panel1->RemoveColumn("ROWID");
    }
    Panel1->ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void TWordSearchDialog::QueryAfterOpen() {
    // One column per field of the list just opened; ROWID is kept out of sight.
    std::vector<forms::TGridColumn> columns;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        forms::TGridColumn column;
        column.fieldName = Query.Fields(i).FieldName();
        // A hidden ROWID still gets a column, so grid column numbers keep matching field numbers.
        column.visible = !variant_.hidesRowId || rtl::UpperCase(column.fieldName) != "ROWID";
        columns.push_back(std::move(column));
    }
    DBGrid1->SetColumns(std::move(columns));
}

void TWordSearchDialog::B_LocalizaClick() {
    app::HourGlass hourGlass;
    lookup::TPredicado predicado;
    const std::string condition = Panel1->Condition(predicado);
    // The condition goes in first, as it brings the parameter that the next line binds into the
    // statement.
    lookup::ReplaceCondition(Query.SQL(), condition);
    Query.ParamByName(lookup::kValueParam).SetAsString(predicado.value);
    ReopenList();
    if (!variant_.confirmsSingleRow) {
        return;
    }
    // One hit confirms the dialog. Several select the first row, and the abort then keeps
    // Localizar1Click from moving the focus to the grid. With no hits the method just returns.
    if (Query.RecordCount() == 1) {
        B_OK->click();
    } else if (Query.RecordCount() > 1) {
        DBGrid1->SetCurrentRow(0);
        rtl::Abort();
    }
}

void TWordSearchDialog::DBGrid1TitleClick(int column) {
    if (column < 0 || column >= DBGrid1->ColumnCount()) {
        return;
    }
    app::HourGlass hourGlass;
    const std::string fieldName = DBGrid1->Column(column).fieldName;
    // Replaces the previous sort and leaves the condition lines in place, so a sorted list stays
    // filtered.
    lookup::ReplaceSort(Query.SQL(), fieldName);
    ReopenList();
}

// Blanks count as text here, although Predicado trims them later.
void TWordSearchDialog::Word_SearchChange() {
    if (variant_.searchNeedsText) {
        B_Localiza->setEnabled(!Panel1->Word_Search->text().isEmpty());
    }
}

void TWordSearchDialog::FormShow() {
    QLineEdit* edit = Panel1->Word_Search;
    // With pgSingle the panel is hidden, so the edit is not visible to the dialog and the focus is
    // left alone.
    if (variant_.focusEditAlways) {
        if (edit->isVisibleTo(this) && edit->isEnabled()) {
            edit->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (searchStyle_) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        // Activating the window may move the cursor inside the edit; select again once it is up.
        QMetaObject::invokeMethod(
            edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

// The base class handles the event first. FormShow depends on searchStyle_, which OpenList sets
// through ApplyStyle before showing the dialog.
void TWordSearchDialog::showEvent(QShowEvent* event) {
    TSearchShell::showEvent(event);
    app::Guarded([this] { FormShow(); });
}
