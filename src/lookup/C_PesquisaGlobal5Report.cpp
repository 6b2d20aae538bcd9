/*
 * Runs a modal search over a caller's SELECT, wrapped as derived table T so that conditions can be
 * added outside it, and returns the chosen codes. OpenList prepares the statement, the columns and
 * the window, and Results gathers the codes after OK. Showing the window queues a first search,
 * which may confirm at once. The marks live in the query while the grid model shows a copy, so a
 * change to one must be followed by a reload or a matching change of the other. Grid rows and
 * query records share the same 0-based positions, and MoveToRow keeps the two in step.
 */
#include "lookup/C_PesquisaGlobal5Report.h"

#include "lookup/QueryCursor.h"
#include "lookup/ReportGridModel.h"
#include "lookup/SearchPanel.h"
#include "lookup/SearchStatement.h"

#include "app/guard.h"
#include "app/messages.h"
#include "app/modal.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

using lookup::TReportGridModel;

// Wrapping gives the outer condition the caller's column aliases to work with, whatever WHERE the
// inner statement has.
constexpr std::string_view kHead = "SELECT T.*  FROM (";
constexpr std::string_view kTail = ") T ";
constexpr const char* kNoActiveState = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";

QToolButton* MarkButton(QStyle::StandardPixmap glyph, const char* hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(QString::fromUtf8(hint));
    button->setAccessibleName(QString::fromUtf8(hint));
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : TSearchShell(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(640, 438);

    Panel1 = new TSearchPanel(lookup::OperatorsStartingWithIniciado(), this);
    pnlAtivo = new QWidget(this);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkAtivos->setChecked(true);
    auto* activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(0, 0, 0, 0);
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    activeLayout->addStretch();

    cxGrid1DBTableView1 = new QTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    gridModel_ = new TReportGridModel(Query, cxGrid1DBTableView1);
    // The model has to be set before selectionModel() is connected below, because setModel gives
    // the view a new selection model and a connection made to an earlier one would no longer
    // follow the grid.
    cxGrid1DBTableView1->setModel(gridModel_);
    // setItemDelegate does not take ownership, so the view is also passed as the parent that
    // deletes the delegate.
    cxGrid1DBTableView1->setItemDelegate(new lookup::TCellColourDelegate(
        [this](int row, bool selected) { return cxGrid1DBTableView1CustomDrawCell(row, selected); },
        cxGrid1DBTableView1));
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->setColumnHidden(TReportGridModel::kActiveColumn, true);
    cxGrid1DBTableView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1DBTableView1, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        PopupMenu1->popup(cxGrid1DBTableView1->viewport()->mapToGlobal(at));
    });

    pnlMultiplasSelecao = new QWidget(this);
    b_SelecionarTodos =
        MarkButton(QStyle::SP_DialogYesButton, "Selecionar Todos", pnlMultiplasSelecao);
    b_DesmarcarTodos =
        MarkButton(QStyle::SP_DialogNoButton, "Desmarcar Todos", pnlMultiplasSelecao);
    b_InverterSelecao =
        MarkButton(QStyle::SP_BrowserReload, "Inverter Seleção", pnlMultiplasSelecao);
    auto* marksLayout = new QHBoxLayout(pnlMultiplasSelecao);
    marksLayout->setContentsMargins(0, 0, 0, 0);
    marksLayout->addWidget(b_SelecionarTodos);
    marksLayout->addWidget(b_DesmarcarTodos);
    marksLayout->addWidget(b_InverterSelecao);
    marksLayout->addStretch();

    Body()->addWidget(Panel1);
    Body()->addWidget(pnlAtivo);
    Body()->addWidget(cxGrid1DBTableView1, 1);
    Body()->addWidget(pnlMultiplasSelecao);
    WatchSearchEdit(Panel1->Word_Search);

    // SetMark relies on this: its Edit and Post then change only the cached row.
    Query.SetCachedUpdates(true);
    // A check-box click arrives here from the model's setData, which updates its own copy
    // afterwards, so no reload is needed.
    gridModel_->onToggle = [this](int row, bool checked) { SetMark(row, checked ? 1 : 0); };
    app::Connect(Panel1->Word_Search, &QLineEdit::textChanged, this,
                 [this](const QString&) { Word_SearchChange(); });
    app::Connect(chkAtivos, &QCheckBox::clicked, this, [this](bool) { chkAtivosClick(); });
    app::Connect(chkInativos, &QCheckBox::clicked, this, [this](bool) { chkInativosClick(); });
    app::Connect(b_SelecionarTodos, &QToolButton::clicked, this,
                 [this](bool) { b_SelecionarTodosClick(); });
    app::Connect(b_DesmarcarTodos, &QToolButton::clicked, this,
                 [this](bool) { b_DesmarcarTodosClick(); });
    app::Connect(b_InverterSelecao, &QToolButton::clicked, this,
                 [this](bool) { b_InverterSelecaoClick(); });
    app::Connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
                 [this](const QModelIndex&) { cxGrid1DBTableView1DblClick(); });
    // Moves in the grid take the query along. An invalid index has row -1, which MoveToRow
    // ignores.
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { lookup::MoveToRow(Query, current.row()); });
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

QWidget* TF_PesquisaGlobal5Report::GridWidget() const {
    return cxGrid1DBTableView1;
}

// The guard's destructor runs after OpenList has built its list, so Results can still read the
// request and the open query.
std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Open() {
    // Every call ends with the defaults back in place and the list closed, whatever happened.
    struct EndCall {
        TF_PesquisaGlobal5Report& dialog;
        ~EndCall() {
            dialog.parametrosPesquisa = TParametrosPesquisa{};
            dialog.Query.Close();
            dialog.gridModel_->Reload();
        }
    } endCall{*this};
    try {
        return OpenList();
    } catch (...) {
        // A failing call gives the caller nothing, as a cancel does; it shows no message.
        return nullptr;
    }
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::OpenList() {
    // This refers to the member itself, so the column name assigned below is also seen through
    // request.
    const TParametrosPesquisa& request = parametrosPesquisa;
    multiple_ = request.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multiple_);
    cxGrid1DBTableView1->setColumnHidden(TReportGridModel::kSelectionColumn, !multiple_);

    // When the caller names no flag column, the statement's text decides: "select cod, Ativo from
    // x" contains ATIVO once upper-cased, so the active filter is turned on.
    if (request.nomeCampoAtivo.empty() &&
        rtl::UpperCase(request.Sql).find("ATIVO") != std::string::npos) {
        parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    }
    activeShown_ = !request.nomeCampoAtivo.empty();
    pnlAtivo->setVisible(activeShown_);

    Query.Close();
    lookup::BuildStatement(Query.SQL(), kHead, request.Sql, kTail);
    // Opens the list without a search condition, because BindColumns needs the fields of an open
    // query before the window appears.
    ReopenQuery();

    B_Localiza->show();
    Panel1->show();
    SetSearchEntryEnabled(true);

    BindColumns();
    // BindColumns lists SEL among the searchable names, so it is taken out before the default is
    // applied. DefaultField then counts from the first data column: with SEL, COD and NOME, the
    // default 2 becomes index 1, which is NOME.
    if (multiple_) {
        Panel1->RemoveColumn("SEL");
    }
    Panel1->ComboBox1->setCurrentIndex(static_cast<int>(request.DefaultField.AsInteger()) - 1);
    Panel1->ComboBox2->setCurrentIndex(static_cast<int>(request.DefaultOperator.AsInteger()) - 1);

    setResult(0);
    if (app::ShowModal(*this) != app::mrOk) {
        return nullptr;
    }
    return Results();
}

// Works in two passes: the first finds the SEL and active fields by name, ignoring case, and
// collects the names offered for searching; the second assigns fields to grid columns. Only the
// first field of each special name is taken, and a repeated one is treated as ordinary data.
void TF_PesquisaGlobal5Report::BindColumns() {
    const std::string activeName = rtl::UpperCase(parametrosPesquisa.nomeCampoAtivo);
    std::vector<std::string> names;
    selectionField_ = -1;
    activeField_ = -1;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        const std::string& name = Query.Fields(i).FieldName();
        const std::string upper = rtl::UpperCase(name);
        // Skipping the rest of the loop body keeps the active flag out of the search column list.
        if (activeField_ < 0 && !activeName.empty() && upper == activeName) {
            activeField_ = i;
            continue;
        }
        if (multiple_ && selectionField_ < 0 && upper == "SEL") {
            selectionField_ = i;
        }
        names.push_back(name);
    }
    // Without SEL there is nowhere to store the marks. Open catches this exception, so the caller
    // receives a null pointer.
    if (multiple_ && selectionField_ < 0) {
        throw rtl::Exception("The list has no SEL column for multiple selection");
    }

    // SEL goes to the check-box column, the active flag to the hidden last column and every other
    // field, in order, to the data columns between them.
    gridModel_->UnbindAll();
    // With fields SEL, COD, NOME and ATIVO in multiple mode, COD and NOME take the first two data
    // columns. In single mode a SEL field is not special and takes a data column too.
    int column = TReportGridModel::kFirstDataColumn;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        if (i == activeField_ || i == selectionField_) {
            continue;
        }
        if (column > TReportGridModel::kLastDataColumn) {
            throw rtl::Exception("The list has more columns than the grid can show");
        }
        gridModel_->BindColumn(column++, i);
    }
    // Either index may be -1 here, which leaves the column unbound, and the model then answers
    // Null for it.
    gridModel_->BindColumn(TReportGridModel::kSelectionColumn, selectionField_);
    gridModel_->BindColumn(TReportGridModel::kActiveColumn, activeField_);
    // After the loop above, column is one past the last bound data column, so every unused column
    // from there on is hidden, and those hidden by an earlier call are shown again if now used.
    for (int c = TReportGridModel::kFirstDataColumn; c <= TReportGridModel::kLastDataColumn; ++c) {
        cxGrid1DBTableView1->setColumnHidden(c, c >= column);
    }
    gridModel_->SetSelectionCaption(QString());
    gridModel_->Reload();

    Panel1->SetColumns(names);
    SizeColumns(static_cast<int>(names.size()));
}

// The count includes SEL but not the active flag. SEL, COD and NOME make three and share the
// grid's width; a fourth entry switches to content widths that the user can drag.
void TF_PesquisaGlobal5Report::SizeColumns(int entries) {
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    if (entries > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setStretchLastSection(false);
        cxGrid1DBTableView1->resizeColumnsToContents();
    } else {
        // The call without a section sets the mode of all sections, so the check-box column's own
        // mode must be set after it.
        header->setSectionResizeMode(QHeaderView::Stretch);
        header->setSectionResizeMode(TReportGridModel::kSelectionColumn,
                                     QHeaderView::ResizeToContents);
    }
}

// The guard reloads the model even when Open throws, so the grid does not go on showing rows of
// the previous result. Selecting row 0 does nothing on an empty list.
void TF_PesquisaGlobal5Report::ReopenQuery() {
    struct Reload {
        TF_PesquisaGlobal5Report& dialog;
        ~Reload() {
            dialog.gridModel_->Reload();
            dialog.SelectRow(0);
        }
    } reload{*this};
    Query.Close();
    Query.Open();
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Results() {
    auto list = std::make_unique<rtl::TStringList>();
    if (!Query.Active() || Query.IsEmpty()) {
        return list;
    }
    // The position is read differently in each mode. In single mode 1 means the first field,
    // Fields(0); in multiple mode 1 means the field after SEL, Fields(1), which relies on SEL
    // being field 0.
    const int resultField = static_cast<int>(parametrosPesquisa.ResultField.AsInteger());
    if (!multiple_) {
        lookup::MoveToRow(Query, CurrentRow());
        list->Add(Query.Fields(resultField - 1).AsString());
        return list;
    }
    Query.First();
    // A lone row is returned even when it is not marked, so a search that confirms its single hit
    // also yields a code in multiple mode.
    if (Query.RecordCount() == 1) {
        list->Add(Query.Fields(resultField).AsString());
        return list;
    }
    // OK with several rows and no mark gives an empty list, which the caller can tell from the
    // null pointer of a cancel.
    for (; !Query.Eof(); Query.Next()) {
        if (Query.Fields(selectionField_).AsString() == "1") {
            list->Add(Query.Fields(resultField).AsString());
        }
    }
    return list;
}

void TF_PesquisaGlobal5Report::FormShow() {
    Panel1->Word_Search->setFocus(Qt::OtherFocusReason);
    Panel1->Word_Search->selectAll();
    // setChecked does not emit clicked, so putting the boxes back does not start a search of its
    // own.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search runs once the window is up, so that a single row can close it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The user may have closed the window before the queued call is delivered, and then no
            // search should run.
            if (isVisible()) {
                app::Guarded([this] { B_LocalizaClick(); });
            }
        },
        Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    TSearchShell::showEvent(event);
    app::Guarded([this] { FormShow(); });
}

// A cancel drops the request at once. After OK it has to survive until Results has read
// ResultField.
void TF_PesquisaGlobal5Report::done(int result) {
    if (result != app::mrOk) {
        parametrosPesquisa = TParametrosPesquisa{};
    }
    TSearchShell::done(result);
}

// The steps depend on their order: the base statement is rebuilt, the condition is put in, the
// active filter is appended, and the value is bound after the last change of text and before the
// query opens.
void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // With neither box checked no row could qualify, so the search stops before touching the query
    // and the present list stays.
    if (activeShown_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        app::MessageDlg(kNoActiveState, app::MsgIcon::Information, app::mbOK, this);
        return;
    }
    app::HourGlass hourGlass;
    Query.Close();
    lookup::BuildStatement(Query.SQL(), kHead, parametrosPesquisa.Sql, kTail);
    lookup::TPredicado predicado;
    lookup::ReplaceCondition(Query.SQL(), Panel1->Condition(predicado));
    // Both boxes checked means no filter. Only Ativos adds "= 1" and only Inativos adds "= 0"; a
    // row whose flag is NULL meets neither, so it appears only with both checked.
    if (activeShown_ && chkAtivos->isChecked() != chkInativos->isChecked()) {
        Query.SQL().Add("AND " + lookup::QuotedName(parametrosPesquisa.nomeCampoAtivo) +
                        (chkAtivos->isChecked() ? " = 1" : " = 0"));
    }
    Query.ParamByName(lookup::kValueParam).SetAsString(predicado.value);
    ReopenQuery();
    // No row at all passes both tests below and leaves the window open over an empty list.
    if (Query.RecordCount() == 1) {
        B_OK->click();
    } else if (Query.RecordCount() > 1) {
        SelectRow(0);
        // Abort leaves by raising, like its VCL namesake, so code placed after a call to this
        // method does not run when several rows are found.
        rtl::Abort();
    }
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    B_LocalizaClick();
}

// This governs the button alone: the check boxes and the queued first search call B_LocalizaClick
// directly, even with no text.
void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!Panel1->Word_Search->text().isEmpty());
}

int TF_PesquisaGlobal5Report::CurrentRow() const {
    return cxGrid1DBTableView1->currentIndex().row();
}

void TF_PesquisaGlobal5Report::SelectRow(int row) {
    if (row < 0 || row >= gridModel_->rowCount()) {
        return;
    }
    // The current cell must lie in a visible column, and the check-box column is hidden in single
    // mode.
    cxGrid1DBTableView1->setCurrentIndex(gridModel_->index(
        row, multiple_ ? TReportGridModel::kSelectionColumn : TReportGridModel::kFirstDataColumn));
    // currentRowChanged fires only when the row differs, so the query is also moved here in case
    // the grid was already on this row.
    lookup::MoveToRow(Query, row);
}

// Writes the mark to the query only and leaves the query on that row; a caller other than the
// model must reload the grid afterwards.
void TF_PesquisaGlobal5Report::SetMark(int row, int value) {
    if (selectionField_ < 0 || !Query.Active()) {
        return;
    }
    lookup::MoveToRow(Query, row);
    Query.Edit();
    Query.Fields(selectionField_).SetAsInteger(value);
    Query.Post();
}

// Visits each listed row and lets newValue decide from the present mark, so inverting 1, 0, 1
// gives 0, 1, 0. The current row is noted first because the single reload at the end resets the
// view and loses it.
template <class F> void TF_PesquisaGlobal5Report::MarkAll(F newValue) {
    if (!multiple_ || !Query.Active() || Query.IsEmpty()) {
        return;
    }
    const int current = CurrentRow();
    for (int row = 0; row < Query.RecordCount(); ++row) {
        lookup::MoveToRow(Query, row);
        const bool marked = Query.Fields(selectionField_).AsString() == "1";
        SetMark(row, newValue(marked) ? 1 : 0);
    }
    gridModel_->Reload();
    SelectRow(current < 0 ? 0 : current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    MarkAll([](bool) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    MarkAll([](bool) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    MarkAll([](bool marked) { return !marked; });
}

// The row is marked, never toggled, so Results includes it along with rows marked earlier.
// Reloading loses the current row, which is harmless here because only single mode reads it after
// OK, and that mode skips the reload.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (multiple_ && CurrentRow() >= 0) {
        SetMark(CurrentRow(), 1);
        gridModel_->Reload();
    }
    B_OK->click();
}

// Selection is tested first, so a selected inactive row is white on dark blue rather than red. The
// flag comes from the model's copy, so painting does not move the query.
lookup::TCellColours
TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, bool selected) const {
    if (selected) {
        return {Qt::white, QColor(10, 36, 106)};
    }
    if (activeShown_ && gridModel_->Value(row, activeField_).AsString() != "1") {
        return {Qt::red, Qt::white};
    }
    return {Qt::black, Qt::white};
}
