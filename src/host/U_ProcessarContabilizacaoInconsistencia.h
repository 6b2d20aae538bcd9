#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the list of the online accounting's inconsistencies
// recorded for the user, with a row count under the first column and a printable report
// ("Relação Inconsistências Contabilização").

#include "forms/C_Form5.h"

#include "db/query.h"
#include "report/querydatasource.h"
#include "report/report.h"

#include <string>

namespace forms {
class TDataGrid;
}

class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    db::TQuery Q_Inconsistencia{"Data_Base"};
    forms::TDataGrid* cxGrid1 = nullptr;
    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    report::Report Relatorio{"Relatorio"};
    report::QueryDataSource Q_Relatorio{Q_Inconsistencia};

    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    void FormCreate();
    void FormShow() override;
    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void BuildGrid();
    void BuildReport();
};
