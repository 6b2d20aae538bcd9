#pragma once
// TF_RTabelaPrecoMultiplas: the filter window of the multiple price tables report (VEN119). The
// user picks a company, optionally one warehouse, up to seven unit price tables and four
// options; each code is checked when its field is left and can be searched with F3 or the
// button beside it. The last filters of the workstation are kept in FILTROS_VEN119.ini in the
// user's private folder (see ArquivoFiltros): restored on show, written on close.

#include "FiltrosVEN119.h"
#include "RelatorioVEN119.h"

#include "db/query.h"
#include "forms/C_Print_Form5.h"

#include <QString>

#include <array>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TNumEdit;

class TF_RTabelaPrecoMultiplas : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TF_RTabelaPrecoMultiplas(QWidget* parent = nullptr);
    ~TF_RTabelaPrecoMultiplas() override;

    static constexpr const char* kArquivoFiltros = "FILTROS_VEN119.ini";
    static constexpr const char* kSecaoFiltros = "FILTROS_VEN119";

    QComboBox* cmbEmpresa = nullptr;
    TNumEdit* edtAlmoxarifado = nullptr;
    QToolButton* btnAlmoxarifado = nullptr;
    QLabel* lblAlmoxarifado = nullptr;
    std::array<QLineEdit*, pricereport::kTabelas> edtTabela{};
    std::array<QToolButton*, pricereport::kTabelas> btnTabela{};
    std::array<QLabel*, pricereport::kTabelas> txtTabela{};
    QCheckBox* chkListarItensComEstoque = nullptr;
    QCheckBox* chkOcultarInformacaoEstoque = nullptr;
    QGroupBox* rgQuebra = nullptr;
    QGroupBox* rgOrdenacao = nullptr;

    // The companies the user may work with; its current row is the selected company.
    db::TQuery Q_Empresa;

    // Item index of a radio group (-1: none chosen); setting clamps to the items there are.
    int ItemIndexQuebra() const;
    int ItemIndexOrdenacao() const;
    void SetItemIndexQuebra(int index);
    void SetItemIndexOrdenacao(int index);

    // The selected company (CODIGO_EMPRESA of the current Q_Empresa row; 0 when there is none).
    std::int64_t CodigoEmpresa();
    // The filters as the fields hold them now.
    pricereport::FiltrosVEN119 Filtros();
    // The settings file: TempDir followed by FILTROS_VEN119.ini (the user's private folder when
    // the window has not got that far yet).
    QString ArquivoFiltros() const;
    const QString& TempDir() const { return TempDir_; }

    // Handlers.
    void FormShow() override;
    void FormClose();
    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override { B_VisualizaClick(Sender); }
    void btnAlmoxarifadoClick();
    void edtAlmoxarifadoExit();
    void btnTabelaClick(int linha) { PesquisarTabela(linha); }
    void edtTabelaExit(int linha) { ValidarTabela(linha); }

    // The report run of this window (statement and layout), made on the first run.
    pricereport::RelatorioVEN119& Relatorio();

protected:
    void done(int result) override;

private:
    void CriarControles();
    void LigarEventos();
    void CarregarEmpresas();
    void SelecionarEmpresa(std::int64_t codigo);
    void PosicionarEmpresa(int indiceCombo);
    void RestaurarFiltros();
    void PesquisarTabela(int linha);
    void ValidarTabela(int linha);

    QButtonGroup* grupoQuebra_ = nullptr;
    QButtonGroup* grupoOrdenacao_ = nullptr;
    QString TempDir_;
    std::unique_ptr<pricereport::RelatorioVEN119> relatorio_;
};
