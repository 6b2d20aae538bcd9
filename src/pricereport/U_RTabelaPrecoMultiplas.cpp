/*
 * Runs the window where the filters of the price tables report are typed, checked and handed to
 * the printer or the preview. FormShow opens the company list, selects a company, checks its
 * default warehouse and restores the saved options, in that order, because the checks depend on
 * the company. The current row of Q_Empresa, not the combo, supplies the company for the checks,
 * the searches and the filters. A check that finds nothing resets its field and aborts the steps
 * after it. Filtros gathers the controls for RelatorioVEN119, and FormClose saves the tables and
 * options for the next opening.
 */
#include "U_RTabelaPrecoMultiplas.h"

#include "ValidacaoFiltros.h"

#include "app/guard.h"
#include "app/messages.h"
#include "datamodule/U_Datamodule_Library.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/outputfile.h"
#include "rtl/strutils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

// A folder only this user can enter: the session's runtime folder, else "qorda" in the user's
// cache folder, created with mode 0700. The shared temporary folder would let another local
// user plant a link under the settings file's fixed name. Empty when no such folder can be had.
QString PastaPrivadaDoUsuario() {
    // A relative path would depend on the working directory, so it is passed over like an unset
    // one. Both folders are returned with a separator at the end, because ArquivoFiltros appends
    // the file name directly.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists()) {
        return QDir::cleanPath(runtime) + QDir::separator();
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // mkpath creates missing parents and also succeeds when the folder is already there; the mkdir
    // below creates the last level only.
    if (cache.isEmpty() || !QDir().mkpath(cache)) {
        return {};
    }
    const QByteArray pasta = QFile::encodeName(QDir(cache).filePath(QStringLiteral("qorda")));
    // EEXIST is accepted because the folder stays from one session to the next. It does not tell
    // what holds the name, so the checks below must follow.
    if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // lstat describes a link itself and not its target, so a link named qorda fails S_ISDIR even
    // when it points to a folder.
    struct stat estado {};
    // Not a link, and ours: a folder someone else made for us is not private.
    if (::lstat(pasta.constData(), &estado) != 0 || !S_ISDIR(estado.st_mode) ||
        estado.st_uid != ::getuid()) {
        return {};
    }
    // The mode given to mkdir does not touch a folder that already existed. With 0755, 0755 & 077
    // is 055 and chmod runs; with 0700 the result is 0 and nothing changes.
    if ((estado.st_mode & 077) != 0 && ::chmod(pasta.constData(), 0700) != 0) {
        return {};
    }
    return QFile::decodeName(pasta) + QDir::separator();
}

constexpr const char* kTodos = "<Todos>";
// CarregarEmpresas fills the combo in the row order of this statement, and PosicionarEmpresa
// counts rows by it. A company without a row in parametros, or without permission, is not listed.
constexpr const char* kSqlEmpresa =
    "SELECT /*PRG# 351*/ E.CODIGO_EMPRESA,\n"
    "       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,\n"
    "       P.ALMOXARIFADO_PADRAO\n"
    "  FROM qorda_fis.empresa E, qorda_ven.parametros P\n"
    " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    "   AND QORDA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
    " ORDER BY E.RAZAO_SOCIAL";

// Leaving a field (focus moved inside the window) and F3 pressed in it.
class EventosCampo : public QObject {
public:
    // The field is the parent of this object and deletes it, so callers create it with new and
    // keep no pointer. An empty callback turns its event off.
    EventosCampo(QWidget* campo, std::function<void()> saida, std::function<void()> f3)
        : QObject(campo), saida_(std::move(saida)), f3_(std::move(f3)) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* campo = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusOut && saida_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Leaving the window or opening a popup is no exit; a hidden field is not checked.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                campo->isVisible()) {
                app::Guarded(saida_);
            }
        } else if (event->type() == QEvent::KeyPress && f3_ &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            app::Guarded(f3_);
            // F3 is consumed here. Other events return false below, so the field still processes
            // its own focus loss and keys.
            return true;
        }
        return false;
    }

private:
    std::function<void()> saida_;
    std::function<void()> f3_;
};

QLabel* RotuloDescricao(QWidget* parent) {
    auto* rotulo = new QLabel(parent);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    rotulo->setStyleSheet("color: navy;");
    rotulo->setMinimumWidth(260);
    return rotulo;
}

QToolButton* BotaoPesquisa(QWidget* parent, const QString& nome) {
    auto* botao = new QToolButton(parent);
    botao->setObjectName(nome);
    botao->setAutoRaise(true);
    botao->setText("...");
    // A click does not take the focus from the field being typed in, so its exit check does not
    // run before the search.
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}

// Each button's id is its position in itens, and that id is the value of the option. itens must
// hold at least one text, since button 0 is checked at the end. The group is a child of the box
// and lives as long as it.
QGroupBox* GrupoRadio(QWidget* parent, const QString& nome, const QString& titulo,
                      const QStringList& itens, QButtonGroup*& grupo) {
    auto* caixa = new QGroupBox(titulo, parent);
    caixa->setObjectName(nome);
    auto* layout = new QHBoxLayout(caixa); // two columns
    grupo = new QButtonGroup(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* item = new QRadioButton(itens[i], caixa);
        item->setFocusPolicy(Qt::NoFocus);
        grupo->addButton(item, i);
        layout->addWidget(item);
    }
    grupo->button(0)->setChecked(true);
    return caixa;
}

// Selects the button at index, clamped to the group: with two buttons, 7 selects 1, while -3
// becomes -1 and leaves none checked.
void DefinirItem(QButtonGroup& grupo, int index) {
    const int itens = static_cast<int>(grupo.buttons().size());
    index = std::clamp(index, -1, itens - 1);
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared and restored afterwards.
        grupo.setExclusive(false);
        for (auto* botao : grupo.buttons()) {
            botao->setChecked(false);
        }
        grupo.setExclusive(true);
        return;
    }
    grupo.button(index)->setChecked(true);
}

// The settings file as plain "NAME=VALUE" lines; Valor is the text after the first "=" of the
// first line whose name matches, case-insensitively, or empty.
class LinhasFiltros {
public:
    // Reads the whole file at once and throws when it cannot be opened, as when no settings were
    // saved yet; FormShow catches that.
    explicit LinhasFiltros(const QString& arquivo) {
        QFile file(arquivo);
        if (!file.open(QIODevice::ReadOnly)) {
            throw rtl::Exception("Cannot open file \"" + arquivo.toStdString() + "\".");
        }
        const QString texto = QString::fromUtf8(file.readAll());
        linhas_ = texto.split('\n');
        for (auto& linha : linhas_) {
            // Splitting at '\n' leaves the '\r' of a CRLF file on each line, where it would become
            // part of the value and make "1" differ from "1\r".
            if (linha.endsWith('\r')) {
                linha.chop(1);
            }
        }
    }
    std::string Valor(const QString& nome) const {
        for (const auto& linha : linhas_) {
            // The whole name before the first "=" is compared, so TABELA1 does not match a line
            // for TABELA10. "TABELA1=5=6" gives "5=6", and a line without "=" is skipped.
            const auto igual = linha.indexOf('=');
            if (igual >= 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0) {
                return linha.mid(igual + 1).toStdString();
            }
        }
        return {};
    }

private:
    QStringList linhas_;
};

} // namespace

TF_RTabelaPrecoMultiplas::TF_RTabelaPrecoMultiplas(QWidget* parent)
    : TF_Print_Form5(parent), Q_Empresa(pricereport::kBancoRelatorio) {
    setObjectName("F_RTabelaPrecoMultiplas");
    setWindowTitle(QString::fromUtf8("Relatório Múltiplas Tabelas de Preço"));
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    // Only the text is set here; FormShow opens the statement, and does so again at each showing,
    // so the list is fresh.
    Q_Empresa.SQL().SetText(kSqlEmpresa);
    // The controls must exist before LigarEventos attaches handlers to them.
    CriarControles();
    LigarEventos();
}

TF_RTabelaPrecoMultiplas::~TF_RTabelaPrecoMultiplas() = default;

void TF_RTabelaPrecoMultiplas::CriarControles() {
    auto* grade = new QGridLayout(ClientArea);
    int linha = 0;

    cmbEmpresa = new QComboBox(ClientArea);
    cmbEmpresa->setObjectName("cmbEmpresa");
    cmbEmpresa->setMinimumWidth(320);
    grade->addWidget(new QLabel("Empresa", ClientArea), linha, 0);
    // linha moves on with the last widget of a row, so a widget added to the same row must come
    // before the one with linha++.
    grade->addWidget(cmbEmpresa, linha++, 1, 1, 3);

    edtAlmoxarifado = new TNumEdit(ClientArea);
    edtAlmoxarifado->setObjectName("edtAlmoxarifado");
    edtAlmoxarifado->SetDecimals(0);
    edtAlmoxarifado->SetShowSeparator(false);
    edtAlmoxarifado->SetAlignment(TAlignment::taRightJustify);
    btnAlmoxarifado = BotaoPesquisa(ClientArea, "btnAlmoxarifado");
    lblAlmoxarifado = RotuloDescricao(ClientArea);
    lblAlmoxarifado->setObjectName("lblAlmoxarifado");
    grade->addWidget(new QLabel("Almoxarifado", ClientArea), linha, 0);
    grade->addWidget(edtAlmoxarifado, linha, 1);
    grade->addWidget(btnAlmoxarifado, linha, 2);
    grade->addWidget(lblAlmoxarifado, linha++, 3);

    // Index i is table i + 1 in the label, the object names, the settings keys and the statement's
    // parameters: edtTabela[0] is "Tabela 1" and binds TABELA1.
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        const QString n = QString::number(i + 1);
        edtTabela[i] = new QLineEdit(ClientArea);
        edtTabela[i]->setObjectName("edtTabela" + n);
        btnTabela[i] = BotaoPesquisa(ClientArea, "btnTabela" + n);
        txtTabela[i] = RotuloDescricao(ClientArea);
        txtTabela[i]->setObjectName("txtTabela" + n);
        grade->addWidget(new QLabel("Tabela " + n, ClientArea), linha, 0);
        grade->addWidget(edtTabela[i], linha, 1);
        grade->addWidget(btnTabela[i], linha, 2);
        grade->addWidget(txtTabela[i], linha++, 3);
    }

    chkListarItensComEstoque = new QCheckBox("Listar Somente Itens com Estoque", ClientArea);
    chkListarItensComEstoque->setObjectName("chkListarItensComEstoque");
    chkOcultarInformacaoEstoque =
        new QCheckBox(QString::fromUtf8("Ocultar informações de estoque"), ClientArea);
    chkOcultarInformacaoEstoque->setObjectName("chkOcultarInformacaoEstoque");
    grade->addWidget(chkListarItensComEstoque, linha++, 1, 1, 3);
    grade->addWidget(chkOcultarInformacaoEstoque, linha++, 1, 1, 3);

    // The order of the texts matters, because the button ids are bound to the statement. Its
    // DECODE takes quebra 0 as product line and 1 as family and group; ordem_produto 0 sorts by
    // code and other values by description.
    rgQuebra = GrupoRadio(ClientArea, "rgQuebra", "Quebra",
                          {"Linha de Produto", QString::fromUtf8("Família/Grupo")}, grupoQuebra_);
    rgOrdenacao = GrupoRadio(ClientArea, "rgOrdenacao", QString::fromUtf8("Ordenação"),
                             {QString::fromUtf8("Código"), QString::fromUtf8("Ordem Alfabética")},
                             grupoOrdenacao_);
    grade->addWidget(rgQuebra, linha, 0, 1, 2);
    grade->addWidget(rgOrdenacao, linha++, 2, 1, 2);

    // Tab order: company, warehouse, the seven tables, the two check boxes.
    QWidget* anterior = cmbEmpresa;
    // Each call links the previous widget to the next one, so the calls must follow the wanted
    // order. The search and radio buttons take no focus and are left out.
    const auto seguir = [&anterior](QWidget* proximo) {
        QWidget::setTabOrder(anterior, proximo);
        anterior = proximo;
    };
    seguir(edtAlmoxarifado);
    for (auto* edit : edtTabela) {
        seguir(edit);
    }
    seguir(chkListarItensComEstoque);
    seguir(chkOcultarInformacaoEstoque);
}

void TF_RTabelaPrecoMultiplas::LigarEventos() {
    // The warehouse field reports its exit through its own OnExit, so the filter on the next line
    // gets an empty exit callback and handles only F3.
    edtAlmoxarifado->OnExit = [this](TNumEdit&) { edtAlmoxarifadoExit(); };
    new EventosCampo(edtAlmoxarifado, {}, [this] { btnAlmoxarifadoClick(); });
    app::Connect(btnAlmoxarifado, &QToolButton::clicked, this,
                 [this](bool) { btnAlmoxarifadoClick(); });
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        // F3 goes through the button's click and so takes the same path as the mouse; on a
        // disabled button click() does nothing.
        new EventosCampo(
            edtTabela[i], [this, i] { edtTabelaExit(i); }, [this, i] { btnTabela[i]->click(); });
        app::Connect(btnTabela[i], &QToolButton::clicked, this,
                     [this, i](bool) { btnTabelaClick(i); });
    }
    // Keeps the row of Q_Empresa in step with a choice made in the combo. Code that changes the
    // combo itself blocks this signal.
    app::Connect(cmbEmpresa, &QComboBox::currentIndexChanged, this,
                 [this](int indice) { PosicionarEmpresa(indice); });
}

// Gives -1 when no button is checked; the statement's DECODE then leaves the line, group and
// family columns null.
int TF_RTabelaPrecoMultiplas::ItemIndexQuebra() const {
    return grupoQuebra_->checkedId();
}

int TF_RTabelaPrecoMultiplas::ItemIndexOrdenacao() const {
    return grupoOrdenacao_->checkedId();
}

void TF_RTabelaPrecoMultiplas::SetItemIndexQuebra(int index) {
    DefinirItem(*grupoQuebra_, index);
}

void TF_RTabelaPrecoMultiplas::SetItemIndexOrdenacao(int index) {
    DefinirItem(*grupoOrdenacao_, index);
}

void TF_RTabelaPrecoMultiplas::CarregarEmpresas() {
    // The first addItem into an empty combo makes it current and would signal PosicionarEmpresa,
    // which moves the same cursor this loop is walking.
    const QSignalBlocker bloqueio(cmbEmpresa);
    cmbEmpresa->clear();
    for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
        cmbEmpresa->addItem(
            QString::fromStdString(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString()),
            QVariant::fromValue<qlonglong>(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsInteger()));
    }
    // Nothing is chosen until SelecionarEmpresa runs, while the cursor goes back to the first row,
    // which stays the company in use if no code matches.
    cmbEmpresa->setCurrentIndex(-1);
    Q_Empresa.First();
}

void TF_RTabelaPrecoMultiplas::SelecionarEmpresa(std::int64_t codigo) {
    // The code is stored and searched as qlonglong in both places, so that the two variants have
    // the same type. A code not in the list gives -1.
    const int indice = cmbEmpresa->findData(QVariant::fromValue<qlonglong>(codigo));
    const QSignalBlocker bloqueio(cmbEmpresa);
    cmbEmpresa->setCurrentIndex(indice);
    // Called directly, because the blocked combo does not signal the change.
    PosicionarEmpresa(indice);
}

void TF_RTabelaPrecoMultiplas::PosicionarEmpresa(int indiceCombo) {
    // The combo lists Q_Empresa row by row, so its index is the row; no company keeps the row.
    if (indiceCombo < 0 || !Q_Empresa.Active()) {
        return;
    }
    // Index 2 means First and then two Next calls, which ends on the third row; Eof stops the walk
    // if the rows run out.
    Q_Empresa.First();
    for (int i = 0; i < indiceCombo && !Q_Empresa.Eof(); ++i) {
        Q_Empresa.Next();
    }
}

// Answers for the current row of Q_Empresa, and 0 when the query is closed, has no row or holds a
// null code.
std::int64_t TF_RTabelaPrecoMultiplas::CodigoEmpresa() {
    if (!Q_Empresa.Active() || Q_Empresa.IsEmpty()) {
        return 0;
    }
    const auto& campo = Q_Empresa.FieldByName("CODIGO_EMPRESA");
    return campo.IsNull() ? 0 : campo.AsInteger();
}

QString TF_RTabelaPrecoMultiplas::ArquivoFiltros() const {
    // TempDir_ is still empty if the warehouse check aborted the first FormShow, so the folder is
    // then worked out here.
    const QString pasta = TempDir_.isEmpty() ? PastaPrivadaDoUsuario() : TempDir_;
    if (pasta.isEmpty()) {
        throw rtl::Exception("The user's private folder could not be created");
    }
    return pasta + kArquivoFiltros;
}

void TF_RTabelaPrecoMultiplas::FormShow() {
    TF_Print_Form5::FormShow();
    Q_Empresa.Close();
    Q_Empresa.Open();
    CarregarEmpresas();
    const rtl::Variant empresa = EmpresaAtual();
    // A null current company is looked up as code 0.
    SelecionarEmpresa(empresa.IsNull() ? 0 : static_cast<std::int64_t>(empresa.AsFloat()));
    const auto& padrao = Q_Empresa.FieldByName("ALMOXARIFADO_PADRAO");
    // Reads the row SelecionarEmpresa has just positioned, so it must come after it. A missing
    // default becomes 0, which stands for all warehouses.
    edtAlmoxarifado->SetValue(Q_Empresa.IsEmpty() || padrao.IsNull() ? 0.0 : padrao.AsFloat());
    edtAlmoxarifadoExit(); // a failed check ends the show steps here (silent abort)
    TempDir_ = PastaPrivadaDoUsuario();
    try {
        RestaurarFiltros();
    } catch (...) {
        // The restore stops at its first failure, silently; the window opens all the same.
    }
}

void TF_RTabelaPrecoMultiplas::RestaurarFiltros() {
    const LinhasFiltros filtros(ArquivoFiltros());
    // All seven texts are set before the first check, because ValidarTabela can abort. If table 3
    // is refused, fields 4 to 7 keep their saved text, not yet checked, and the options below are
    // not restored.
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        edtTabela[i]->setText(
            QString::fromStdString(filtros.Valor("TABELA" + QString::number(i + 1))));
    }
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        ValidarTabela(i);
    }
    // A missing or blank value leaves the box as it is; otherwise "1" checks it and "0" unchecks
    // it.
    const auto marcar = [&filtros](const char* chave, QCheckBox& caixa) {
        const std::string valor = filtros.Valor(chave);
        if (!rtl::Trim(valor).empty()) {
            caixa.setChecked(valor == "1");
        }
    };
    marcar("ITENS_COM_ESTOQUE", *chkListarItensComEstoque);
    marcar("OCULTAR_ESTOQUE", *chkOcultarInformacaoEstoque);
    const std::string quebra = rtl::Trim(filtros.Valor("QUEBRA"));
    if (!quebra.empty()) {
        // Out-of-range numbers are clamped by DefinirItem: QUEBRA=5 selects button 1, and
        // QUEBRA=-1, saved when none was checked, clears both.
        SetItemIndexQuebra(rtl::StrToInt(quebra));
    }
    const std::string ordem = rtl::Trim(filtros.Valor("ORDEM"));
    if (!ordem.empty()) {
        SetItemIndexOrdenacao(rtl::StrToInt(ordem));
    }
}

// Shows the name of the typed warehouse of the current company. 0 needs no lookup, since it means
// all of them.
void TF_RTabelaPrecoMultiplas::edtAlmoxarifadoExit() {
    if (edtAlmoxarifado->Value() == 0) {
        lblAlmoxarifado->setText(kTodos);
        return;
    }
    const rtl::Variant nome =
        pricereport::NomeAlmoxarifado(CodigoEmpresa(), edtAlmoxarifado->Value());
    if (nome.IsNull()) {
        app::MessageDlg(pricereport::kAlmoxarifadoNaoLocalizado, app::MsgIcon::Information,
                        app::mbOK, this);
        lblAlmoxarifado->setText(kTodos);
        // Back to 0 before the abort, so that the next exit passes and the field agrees with the
        // label. The abort keeps callers such as FormShow from going on.
        edtAlmoxarifado->SetValue(0);
        rtl::Abort();
    }
    lblAlmoxarifado->setText(QString::fromStdString(nome.AsString()));
}

// Checks one table field against the current company and shows its description. A blank field is
// valid and means the table is not used.
void TF_RTabelaPrecoMultiplas::ValidarTabela(int linha) {
    QLineEdit& edit = *edtTabela[linha];
    QLabel& rotulo = *txtTabela[linha];
    const std::string texto = edit.text().toStdString();
    if (rtl::Trim(texto).empty()) {
        rotulo.clear();
        return;
    }
    const rtl::Variant descricao = pricereport::DescricaoTabelaListavel(CodigoEmpresa(), texto);
    if (descricao.IsNull()) {
        rotulo.clear();
        app::MessageDlg(pricereport::TabelaNaoLocalizada(texto), app::MsgIcon::Information,
                        app::mbOK, this);
        // texto was copied beforehand, so the message could still quote what was typed. The
        // emptied field passes the next check instead of repeating the message.
        edit.clear();
        rtl::Abort();
    }
    rotulo.setText(QString::fromStdString(descricao.AsString()));
}

namespace {

// Gives the shared search window, which this form does not own, and turns a missing one into an
// error message instead of a null dereference.
TF_PesquisaGlobal5& Pesquisa() {
    if (F_PesquisaGlobal5 == nullptr) {
        throw rtl::Exception("A janela de pesquisa não foi criada.");
    }
    return *F_PesquisaGlobal5;
}

} // namespace

void TF_RTabelaPrecoMultiplas::btnAlmoxarifadoClick() {
    // Moving the focus here first lets the field that had it run its own exit check before the
    // search opens.
    edtAlmoxarifado->setFocus();
    // The company code is joined into the text as an integer, so it can add only digits and a
    // sign.
    const std::string sql = "select * from (select CODIGO_ALMOXARIFADO \"Código\", "
                            "NOME \"Descrição\" from qorda_mat.v_almoxarifado "
                            "where codigo_empresa = " +
                            std::to_string(CodigoEmpresa()) + ") tmp order by \"Código\"";
    const rtl::Variant valor = Pesquisa().Open(sql, 1, 2, 3, pgWordSearch, "");
    if (valor.IsNull()) {
        return;
    }
    edtAlmoxarifado->SetValue(valor.AsFloat());
    // Setting the value from code is no focus exit, so the check is called by hand; it also fills
    // in the description.
    edtAlmoxarifadoExit();
}

// Offers only tables of the current company that meet the three fixed conditions below. A null
// answer leaves the field and its description untouched.
void TF_RTabelaPrecoMultiplas::PesquisarTabela(int linha) {
    edtTabela[linha]->setFocus();
    const std::string sql = "select * from (select t.numero_tabela \"Número Tabela\", "
                            "t.descricao \"Descrição\" from qorda_ven.tabela_preco t "
                            "where t.codigo_empresa = " +
                            std::to_string(CodigoEmpresa()) +
                            " and t.tipo_preco = 'UN' and t.cancelado = 0 "
                            "and t.situacao = 'F') tmp";
    const rtl::Variant valor = Pesquisa().Open(sql, 1, 2, 3, pgWordSearch, "");
    if (valor.IsNull()) {
        return;
    }
    edtTabela[linha]->setText(QString::fromStdString(valor.AsString()));
    // A picked number takes the same exit step as a typed one.
    edtTabelaExit(linha);
}

// Takes a snapshot of the controls at each call. The table texts go out as typed, and
// BindQ_Relatorio trims them.
pricereport::FiltrosVEN119 TF_RTabelaPrecoMultiplas::Filtros() {
    pricereport::FiltrosVEN119 filtros;
    filtros.CodigoEmpresa = CodigoEmpresa();
    filtros.CodigoAlmoxarifado = static_cast<std::int64_t>(edtAlmoxarifado->Value());
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        filtros.Tabelas[i] = edtTabela[i]->text().toStdString();
    }
    filtros.Quebra = ItemIndexQuebra();
    filtros.OrdemProduto = ItemIndexOrdenacao();
    filtros.ListarItensComEstoque = chkListarItensComEstoque->isChecked();
    filtros.OcultarInformacaoEstoque = chkOcultarInformacaoEstoque->isChecked();
    return filtros;
}

// Creates the report at its first use and keeps it for the life of the window, so later runs reuse
// its layout and loaded logo.
pricereport::RelatorioVEN119& TF_RTabelaPrecoMultiplas::Relatorio() {
    if (!relatorio_) {
        relatorio_ = std::make_unique<pricereport::RelatorioVEN119>();
    }
    return *relatorio_;
}

void TF_RTabelaPrecoMultiplas::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    auto& relatorio = Relatorio();
    // Must come before printing: the before-print step reads the opened query and the options
    // stored by this call. If it throws, nothing is sent to a device.
    relatorio.Abrir(Filtros());
    relatorio.SetOcultarEstoque(chkOcultarInformacaoEstoque->isChecked());
    // Only B_Imprime prints; a call from another sender opens the preview.
    if (Sender == B_Imprime) {
        relatorio.ppRelatorio.SetAllowPrintToFile(true);
        relatorio.ppRelatorio.SetDeviceType(report::dtPrinter);
        relatorio.ppRelatorio.SetShowPrintDialog(true);
        relatorio.ppRelatorio.Print();
        return;
    }
    // The report object is kept between clicks, so each path sets its own device; otherwise a
    // preview after a print would still go to the printer.
    relatorio.ppRelatorio.SetDeviceType(report::dtScreen);
    // Owned by this window and released when the preview returns, also when it fails.
    const auto preview = std::make_unique<TF_Preview>(this);
    preview->Execute(relatorio.ppRelatorio);
}

// Writes the keys that RestaurarFiltros looks up, so a name changed here must change there too.
// Company and warehouse are not saved, as FormShow sets them from the current company.
void TF_RTabelaPrecoMultiplas::FormClose() {
    QString texto = QString("[") + kSecaoFiltros + "]\n";
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        texto += "TABELA" + QString::number(i + 1) + "=" + edtTabela[i]->text() + "\n";
    }
    texto +=
        QString("ITENS_COM_ESTOQUE=") + (chkListarItensComEstoque->isChecked() ? "1" : "0") + "\n";
    texto +=
        QString("OCULTAR_ESTOQUE=") + (chkOcultarInformacaoEstoque->isChecked() ? "1" : "0") + "\n";
    texto += "QUEBRA=" + QString::number(ItemIndexQuebra()) + "\n";
    texto += "ORDEM=" + QString::number(ItemIndexOrdenacao()) + "\n";
    rtl::WriteOutputFile(ArquivoFiltros().toStdString(), texto.toStdString());
}

void TF_RTabelaPrecoMultiplas::done(int result) {
    // Every way of closing (Sair, the title bar, Esc) ends here once.
    app::Guarded([this] { FormClose(); });
    // The result is not looked at before saving, so a cancelled window keeps its filters as well.
    TF_Print_Form5::done(result);
}
