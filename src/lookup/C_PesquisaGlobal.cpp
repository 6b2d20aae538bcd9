/*
 * Modal search over the statement in Query: showing the form opens the list, the search button
 * reopens it with the typed word, and a click on a column title reopens it sorted. Open returns
 * one field of the chosen row and keeps the whole row in results_, from which GetResults answers
 * after the dialog has ended. ResultField and the index of GetResults both count from 1.
 */
#include "lookup/C_PesquisaGlobal.h"

#include "lookup/SortToggle.h"

#include "app/guard.h"
#include "app/messages.h"
#include "app/modal.h"
#include "forms/DataGrid.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// The parameter values of a query, to give back after its statement changed.
std::vector<std::pair<std::string, rtl::Variant>> SavedParams(db::TQuery& query) {
    std::vector<std::pair<std::string, rtl::Variant>> saved;
    for (const auto& param : query.Params()) {
        if (param.Bound()) {
            saved.emplace_back(param.Name(), param.Value());
        }
    }
    return saved;
}

// Parameters that the new statement no longer has are skipped, and ones that were unbound when
// saved are left alone.
void RestoreParams(db::TQuery& query,
                   const std::vector<std::pair<std::string, rtl::Variant>>& saved) {
    for (const auto& [name, value] : saved) {
        if (auto* param = query.FindParam(name)) {
            param->SetValue(value);
        }
    }
}

QRadioButton* ModeButton(const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setToolTip(QString::fromUtf8(hint));
    return button;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TSearchShell(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setFixedSize(426, 336);
    B_Localiza->setText(QStringLiteral("&Pesquisar"));
    B_Localiza->setEnabled(true);
    Pesquisar1->setText(QStringLiteral("&Pesquisar"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    RadioConteudo =
        ModeButton("Conteúdo", "Considera o conteúdo do campo para executar a pesquisa", Panel1);
    RadioIniciado =
        ModeButton("Iniciado por", "Considera o início do campo para executar a pesquisa", Panel1);
    RadioFinalizado =
        ModeButton("Finalizado por", "Considera o final do campo para executar a pesquisa", Panel1);
    RadioConteudo->setChecked(true);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Word_Search);
    auto* modes = new QHBoxLayout();
    modes->addWidget(Label1);
    modes->addWidget(RadioConteudo);
    modes->addWidget(RadioIniciado);
    modes->addWidget(RadioFinalizado);
    modes->addStretch();
    panelLayout->addLayout(modes);

    DBGrid1 = AddListGrid(Panel1, Word_Search, [this](int column) { DBGrid1TitleClick(column); });

    // Refreshes the grid after each opening of the query, so the methods that call ReopenList need
    // not do it themselves.
    Query.AfterOpen = [this](db::TQuery&) { DBGrid1->Refresh(); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QWidget* TF_PesquisaGlobal::GridWidget() const {
    return DBGrid1;
}

rtl::Variant TF_PesquisaGlobal::Open() {
    // Lives until Open returns, so its end comes after the row has been copied and the return
    // value read from Query.
    const ListCloser closeList(*this);

    setResult(0);
    // A confirmed dialog still gives Null when the list is closed or has no row. In these cases
    // results_ is not touched and keeps the row of the last successful choice.
    if (app::ShowModal(*this) != app::mrOk || !Query.Active() || Query.IsEmpty()) {
        return rtl::Variant::Null();
    }
    results_.clear();
    for (int i = 0; i < Query.FieldCount(); ++i) {
        results_.push_back(Query.Fields(i).AsVariant());
    }
    return Query.Fields(ResultField - 1).AsVariant();
}

rtl::Variant TF_PesquisaGlobal::GetResults(int index) const {
    // With three fields, 1 to 3 are valid while 0 and 4 raise; before the first choice results_ is
    // empty and every index raises.
    if (index < 1 || index > static_cast<int>(results_.size())) {
        throw rtl::Exception("List index out of bounds (" + std::to_string(index) + ")");
    }
    return results_[static_cast<std::size_t>(index - 1)];
}

// Builds the pattern from the trimmed, upper-cased word and the chosen mode: " silva " becomes
// %SILVA% for content, SILVA% for beginning and %SILVA for end. An empty word gives %% or a single
// %. The statement in Query must have a WordSearch parameter.
void TF_PesquisaGlobal::SetWordSearchParam() {
    const std::string value = rtl::UpperCase(rtl::Trim(Word_Search->text().toStdString()));
    const std::string before = RadioIniciado->isChecked() ? "" : "%";
    const std::string after = RadioFinalizado->isChecked() ? "" : "%";
    Query.ParamByName("WordSearch").SetAsString(before + value + after);
}

void TF_PesquisaGlobal::B_LocalizaClick() {
    app::HourGlass hourGlass;
    SetWordSearchParam();
    ReopenList();
}

void TF_PesquisaGlobal::FormShow() {
    SetSearchEntryEnabled(WordSearch);
    // Cleared before SetWordSearchParam, so a reused form opens with an empty word instead of the
    // last one; the mode buttons keep their state.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        SetWordSearchParam();
    }
    ReopenList();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    TSearchShell::showEvent(event);
    app::Guarded([this] { FormShow(); });
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    if (column < 0 || column >= DBGrid1->ColumnCount()) {
        return;
    }
    // Values and statement are saved before SetText replaces the statement, since both are needed
    // again: the values for the sorted statement, and the two together if it fails to open.
    const auto saved = SavedParams(Query);
    const std::string previous = Query.SQL().Text();
    // The toggle works on the current statement, so its result builds on the sort left by earlier
    // clicks.
    Query.SQL().SetText(lookup::ToggleSortStatement(previous, DBGrid1->Column(column).fieldName));
    RestoreParams(Query, saved);
    try {
        ReopenList();
    } catch (const std::exception&) {
        // The sort is the only step that handles its own failure: the list comes back as it was.
        app::MessageDlg("Erro no filtro!", app::MsgIcon::Error, app::mbOK, this);
        // The statement goes back first, because RestoreParams looks the parameters up in it. If
        // this second ReopenList fails too, its exception leaves the method.
        Query.SQL().SetText(previous);
        RestoreParams(Query, saved);
        ReopenList();
        // Ends the click with EAbort, which the installed error handler swallows, so the user sees
        // only the message above.
        rtl::Abort();
    }
}
