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
    DBGrid1 = new forms::TDataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QFont titleFont = DBGrid1->font();
    titleFont.setBold(true);
    DBGrid1->SetTitleFont(titleFont);
    DBGrid1->SetQuery(&Query);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    Body()->addWidget(Panel1);
    Body()->addWidget(DBGrid1, 1);
    WatchSearchEdit(Panel1->Word_Search);

    Query.AfterOpen = [this](db::TQuery&) { QueryAfterOpen(); };
    app::Connect(Panel1->Word_Search, &QLineEdit::textChanged, this,
                 [this](const QString&) { Word_SearchChange(); });
    app::Connect(DBGrid1, &forms::TDataGrid::TitleClicked, this,
                 [this](int column) { DBGrid1TitleClick(column); });
    app::Connect(DBGrid1, &forms::TDataGrid::DoubleClicked, this,
                 [this](int, int) { DBGrid1DblClick(); });
    app::Connect(DBGrid1, &forms::TDataGrid::EnterPressed, this, [this] { OK1Click(); });
}

TWordSearchDialog::~TWordSearchDialog() {
    Query.AfterOpen = nullptr;
    DBGrid1->SetQuery(nullptr);
}

QWidget* TWordSearchDialog::GridWidget() const {
    return DBGrid1;
}

rtl::Variant TWordSearchDialog::OpenList(const std::string& sql, int resultField, int defaultField,
                                         int defaultOperator, pgStyle style,
                                         const std::string& orderField) {
    // The list is closed again however the call ends.
    struct CloseList {
        TWordSearchDialog& dialog;
        ~CloseList() {
            dialog.Query.Close();
            dialog.DBGrid1->Refresh();
        }
    } closeList{*this};

    Query.Close();
    lookup::BuildStatement(Query.SQL(), "SELECT * FROM (", sql, ")", orderField);
    ReopenQuery();
    ApplyStyle(style, defaultField, defaultOperator);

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
    std::vector<std::string> names;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        names.push_back(Query.Fields(i).FieldName());
    }
    Panel1->SetColumns(names);
    Panel1->ComboBox1->setCurrentIndex(defaultField - 1);
    if (variant_.hidesRowId) {
        Panel1->RemoveColumn("ROWID");
    }
    Panel1->ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void TWordSearchDialog::ReopenQuery() {
    try {
        Query.Close();
        Query.Open();
    } catch (...) {
        // The grid must not keep showing rows of a statement that is gone.
        DBGrid1->Refresh();
        throw;
    }
}

void TWordSearchDialog::QueryAfterOpen() {
    // One column per field of the list just opened; ROWID is kept out of sight.
    std::vector<forms::TGridColumn> columns;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        forms::TGridColumn column;
        column.fieldName = Query.Fields(i).FieldName();
        column.visible = !variant_.hidesRowId || rtl::UpperCase(column.fieldName) != "ROWID";
        columns.push_back(std::move(column));
    }
    DBGrid1->SetColumns(std::move(columns));
}

void TWordSearchDialog::B_LocalizaClick() {
    app::HourGlass hourGlass;
    lookup::TPredicado predicado;
    const std::string condition = Panel1->Condition(predicado);
    lookup::ReplaceCondition(Query.SQL(), condition);
    Query.ParamByName(lookup::kValueParam).SetAsString(predicado.value);
    ReopenQuery();
    if (!variant_.confirmsSingleRow) {
        return;
    }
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
    lookup::ReplaceSort(Query.SQL(), fieldName);
    ReopenQuery();
}

void TWordSearchDialog::DBGrid1DblClick() {
    B_OK->click();
}

void TWordSearchDialog::Word_SearchChange() {
    if (variant_.searchNeedsText) {
        B_Localiza->setEnabled(!Panel1->Word_Search->text().isEmpty());
    }
}

void TWordSearchDialog::FormShow() {
    QLineEdit* edit = Panel1->Word_Search;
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

void TWordSearchDialog::showEvent(QShowEvent* event) {
    TSearchShell::showEvent(event);
    app::Guarded([this] { FormShow(); });
}
