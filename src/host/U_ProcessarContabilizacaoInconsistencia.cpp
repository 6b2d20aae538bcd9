/*
 * Lists the rows of qorda_fis.inconsistencia_contabilizacao in a grid and prints the same rows as
 * an A4 report. The constructor fills the SQL, builds grid and report, and only then calls
 * FormCreate, which opens the query. Grid and report share Q_Inconsistencia, the report through
 * Q_Relatorio, so both follow its order: date, then ESPECIE. B_ImprimeClick starts the print, and
 * the BeforePrint hook puts the company and period texts prepared by FormCreate into the page
 * header.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "datamodule/U_Datamodule_Library.h"

#include "forms/DataGrid.h"

#include "app/guard.h"
#include "report/band.h"
#include "report/elements.h"
#include "rtl/format.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same left and width place a column's title in the page header and its value in the detail
// band, which keeps the two aligned. Columns are 1 mm apart: Data starts at 17 and is 20 wide, so
// Chave starts at 38. The last one ends at 119 + 78 = 197, inside kPrintableWidth.
struct ReportColumn {
    const char* caption;
    // Also becomes part of the element names in BuildReport, so a field listed twice would give
    // two elements the same name.
    const char* field;
    double left;  // mm
    double width; // mm
};

// The report's columns, left to right; the description is printed in full as a memo.
constexpr ReportColumn kReportColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 16}, {"Data", "DATA", 17, 20},
    {"Chave", "CHAVE", 38, 36},           {"Espécie", "ESPECIE", 75, 16},
    {"Documento", "DOCUMENTO", 92, 26},   {"Descrição", "DESCRICAO_ERRO", 119, 78},
};

constexpr double kPrintableWidth = 197.3; // A4 portrait less the margins

report::Font TextFont(double size, bool bold = false) {
    report::Font font;
    font.Name = "Arial";
    font.Size = size;
    font.Bold = bold;
    return font;
}

template <class T>
T& Place(report::Band& band, const std::string& name, double left, double top, double width,
         double height) {
    T& element = band.Add<T>(name);
    element.SetBoundsMm(QRectF(left, top, width, height));
    return element;
}

// The height is fixed at 4.5 mm, so stacked labels need at least that distance: the header's lines
// at 8 and 13 leave 0.5 mm between them.
report::Label& AddLabel(report::Band& band, const std::string& name, const std::string& caption,
                        double left, double top, double width, const report::Font& font) {
    auto& label = Place<report::Label>(band, name, left, top, width, 4.5);
    label.SetCaption(caption);
    label.SetFont(font);
    return label;
}

void AddRule(report::Band& band, const std::string& name, double top) {
    auto& line = Place<report::Line>(band, name, 0, top, kPrintableWidth, 0.5);
    line.SetWeight(0.75);
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : forms::TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    ToolButton1 = AddDivider(QStringLiteral("ToolButton1"));
    B_Imprime = AddToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    app::Connect(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(); });

    Q_Inconsistencia.SQL().Add("select i.*,");
    // i.* already brings the full descricao_erro, which the report prints; this alias adds its
    // first 250 characters for the grid. A text of 400 characters is cut in the grid but goes
    // whole to the report's memo.
    Q_Inconsistencia.SQL().Add("       substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.SQL().Add("  from qorda_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.SQL().Add("order by i.data,");
    Q_Inconsistencia.SQL().Add("         i.especie");

    BuildGrid();
    BuildReport();
    resize(760, 420);
    // Must stay last: it opens the statement filled above and dereferences cxGrid1, which
    // BuildGrid creates.
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::BuildGrid() {
    cxGrid1 = new forms::TDataGrid(ClientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    ClientLayout()->addWidget(cxGrid1);
    cxGrid1->SetColumns({
        {.fieldName = "CODIGO_EMPRESA", .caption = "Empresa", .width = 80},
        {.fieldName = "DATA", .caption = "Data", .width = 80},
        {.fieldName = "CHAVE", .caption = "Chave", .width = 120},
        {.fieldName = "ESPECIE", .caption = "Espécie", .width = 60},
        {.fieldName = "DOCUMENTO", .caption = "Documento", .width = 90},
        {.fieldName = "DESCRICAO", .caption = "Descrição", .width = 300},
    });
    cxGrid1->SetSummaries({{.fieldName = "CODIGO_EMPRESA",
                            .kind = forms::TFooterKind::Count,
                            .displayFormat = "Total:,0"}});
    cxGrid1->SetFooterVisible(true);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->SetQuery(&Q_Inconsistencia);
}

void TF_ProcessarContabilizacaoInconsistencia::BuildReport() {
    report::PageSetup& setup = Relatorio.PrinterSetup();
    setup.SetA4(report::Orientation::Portrait);
    setup.MarginBottom = 19.05;
    setup.MarginRight = 6.35;
    Relatorio.SetDataPipeline(&Q_Relatorio);
    // The header texts go in through this hook because BuildReport runs before FormCreate has set
    // them.
    Relatorio.BeforePrint = [this] { RelatorioBeforePrint(); };

    report::Band& header = Relatorio.PageHeader();
    header.SetHeightMm(27);
    AddLabel(header, "pplbTitulo", "Relação Inconsistências Contabilização", 0, 0, kPrintableWidth,
             TextFont(12, true))
        .SetAlignment(report::TextAlignment::Center);
    AddLabel(header, "pplbEmpresaTitulo", "Empresa:", 0, 8, 18, TextFont(9, true));
    // The dash stands until RelatorioBeforePrint finds this label by its name; renaming it or
    // pplbPeriodo means changing the lookup there too.
    AddLabel(header, "pplbEmpresa", "-", 19, 8, 120, TextFont(9));
    AddLabel(header, "pplbPeriodoTitulo", "Período:", 0, 13, 18, TextFont(9, true));
    AddLabel(header, "pplbPeriodo", "-", 19, 13, 120, TextFont(9));
    AddRule(header, "ppLineTopo", 19);
    // The titles fill 20.5 to 25 mm, between the rules at 19 and 26, in a band 27 mm high.
    for (const ReportColumn& column : kReportColumns)
        AddLabel(header, std::string("pplbTitulo_") + column.field, column.caption, column.left,
                 20.5, column.width, TextFont(8, true));
    AddRule(header, "ppLineBase", 26);

    report::Band& detail = Relatorio.Detail();
    detail.SetHeightMm(5);
    for (const ReportColumn& column : kReportColumns) {
        const std::string name = std::string("ppDB") + column.field;
        // The string_view compares characters, where two plain pointers would compare addresses.
        // Only the description becomes a stretching memo, so that a long text can grow past the
        // initial 4 mm.
        if (std::string_view(column.field) == "DESCRICAO_ERRO") {
            auto& memo = Place<report::DBMemo>(detail, name, column.left, 0.5, column.width, 4);
            memo.SetDataField(column.field);
            memo.SetFont(TextFont(8));
            memo.SetStretch(true);
        } else {
            auto& text = Place<report::DBText>(detail, name, column.left, 0.5, column.width, 4);
            text.SetDataField(column.field);
            text.SetFont(TextFont(8));
        }
    }

    report::Band& footer = Relatorio.PageFooter();
    footer.SetHeightMm(10);
    AddRule(footer, "ppLineRodape", 1);
    AddLabel(footer, "pplbSistema", "Qorda - Sistemas Corporativos - RB", 0, 3, 80, TextFont(7));
    AddLabel(footer, "pplbEmissao", "Emissão:", 110, 3, 14, TextFont(7, true));
    auto& issued = Place<report::SystemVariable>(footer, "ppSystemEmissao", 125, 3, 35, 4.5);
    issued.SetVarType(report::SystemVarType::PrintDateTime);
    issued.SetFont(TextFont(7));
    AddLabel(footer, "pplbPagina", "Pag.:", 170, 3, 10, TextFont(7, true));
    auto& page = Place<report::SystemVariable>(footer, "ppSystemPagina", 181, 3, 16, 4.5);
    page.SetVarType(report::SystemVarType::PageNumber);
    page.SetFont(TextFont(7));
}

// Called from the constructor, so the company and period texts date from the form's creation, and
// B_ImprimeClick prints without reopening the query.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().AsFloat());
    const std::string first = rtl::DateToStr(DataServidor());
    sPeriodoContabil = first + " a " + rtl::DateToStr(DataServidor());
    Q_Inconsistencia.Open();
    cxGrid1->Refresh();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    forms::TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    // Set on each click, so the output goes to the printer whatever device was chosen before.
    Relatorio.SetDeviceType(report::dtPrinter);
    Relatorio.Print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio.Get<report::Label>("pplbEmpresa").SetCaption(sEmpresaContabil);
    Relatorio.Get<report::Label>("pplbPeriodo").SetCaption(sPeriodoContabil);
}
