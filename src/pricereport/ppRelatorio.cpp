/*
 * Builds the fixed layout of the report from two constant tables, one of elements and one of
 * groups. ConstruirPpRelatorio sets the paper, has ConstruirBandas name and size the bands, and
 * then passes each row of kElementos to Adicionar, which creates the matching report object in the
 * band the row names. Names tie the steps together: bands and elements are found again by the
 * strings given here, so a name has to agree wherever it is used. MostrarBandasQuebra works on the
 * finished report and changes only the visibility of four group bands.
 */
#include "ppRelatorio.h"

#include "report/report.h"

#include <QColor>

#include <string>

namespace pricereport {

namespace {

using report::TextAlignment;

// Each kind selects a case in Adicionar, which decides what object is created and which fields of
// the row are read. LinhaH and LinhaV both become a report Line, and DataHora and Pagina both
// become a SystemVariable.
enum class Tipo { Label, DBText, Shape, LinhaH, LinhaV, Imagem, DataHora, Pagina };

// Where an element goes: band, kind, name, bounds in millimetres from the band's top-left corner,
// the caption or data field (or display format of a system variable), the display format of a
// data text, and the font (Arial, black) size, weight, slant and alignment.
struct Elemento {
    // Must equal a name that ConstruirBandas gives to a band, since the row is placed by looking
    // this name up.
    const char* banda;
    Tipo tipo;
    const char* nome;
    double left, top, width, height;
    // Shapes, lines and the image ignore this field and every one after it, which is why their
    // rows stop at the height.
    const char* texto = "";
    // Read for DBText only; the print time and page number take their format from texto.
    const char* formato = "";
    double tamanho = 8.0;
    bool negrito = false;
    bool italico = false;
    TextAlignment alinhamento = TextAlignment::Left;
};

// These names are used both in the rows of kElementos and in ConstruirBandas, so sharing the
// constants keeps the two in step.
constexpr const char* kCabecalho = "ppHeaderBand1";
constexpr const char* kDetalhe = "ppDetailBand1";
constexpr const char* kRodape = "ppFooterBand1";
constexpr const char* kSumario = "ppSummaryBand1";

// 297.1 - 6.35 - 6.35 = 284.4 mm. The figures repeat the paper width and side margins set in
// ConstruirPpRelatorio, so a change of paper or margin has to be made in both places. The page
// number uses it to end at the right margin: it starts at 281.3 and is 3.1 mm wide.
constexpr double kLarguraUtil = 297.1 - 6.35 - 6.35; // the page between the side margins
constexpr double kAlturaTexto = 3.4;                 // one line of Arial 8
// Serves as the height of horizontal rules and the width of vertical ones. The weight of the drawn
// line is set apart from this, in Adicionar.
constexpr double kRegra = 0.3;                       // thickness kept for a rule's bounds
// Used for the detail band and for its vertical rules alike, so that the rules of consecutive
// lines meet. A text starts at 0.3 mm and is 3.4 mm high, so it ends at 3.7 mm, inside the band.
constexpr double kAlturaDetalhe = 4.0;
// The title's left edge is derived from this: 278.8 - 100.0 = 178.8 mm. A larger value therefore
// moves the left edge and leaves the right end in place.
constexpr double kLarguraTitulo = 100.0;
// The number columns start this far right of the rule before them and end where they always did:
// a number uses its whole column before it has to shrink (report kit) to stay inside it.
constexpr double kFolga = 0.6;

// The part after the semicolon applies to negative values. Both parts keep four decimals, so
// prices in a column line up at the decimal point when aligned right.
constexpr const char* kPreco = "#,0.0000;-#,0.0000";
constexpr TextAlignment kDireita = TextAlignment::Right;
constexpr TextAlignment kCentro = TextAlignment::Center;

// Shapes come before the texts they hold so that the texts paint over them.
constexpr Elemento kElementos[] = {
    // Page header.
    {kCabecalho, Tipo::Imagem, "ppImage1", 1.1, 0.0, 47.9, 16.1},
    // The title ends at 278.8 mm; it is widened to the left so that 16-point bold fits whole.
    {kCabecalho, Tipo::Label, "ppLabel5", 278.8 - kLarguraTitulo, 9.8, kLarguraTitulo, 6.3,
     "Relatório Múltiplas Tabelas Preço", "", 16.0, true, false, kDireita},
    {kCabecalho, Tipo::LinhaH, "ppLine2", 0.0, 17.5, kLarguraUtil, kRegra},
    {kCabecalho, Tipo::LinhaH, "ppLine1", 0.0, 31.2, kLarguraUtil, kRegra},
    {kCabecalho, Tipo::LinhaH, "ppLine3", 0.0, 40.2, kLarguraUtil, kRegra},
    {kCabecalho, Tipo::Shape, "ppShape40", 268.0, 24.6, 15.9, 6.3},
    {kCabecalho, Tipo::Label, "ppLabel792", 268.0, 25.6, 15.9, 4.3, "VEN119", "", 10.0, true, false,
     kDireita},
    {kCabecalho, Tipo::Label, "ppLabel1", 4.5, 22.8, 13.0, kAlturaTexto, "Empresa:"},
    {kCabecalho, Tipo::DBText, "ppDBText1", 17.7, 22.8, 170.0, kAlturaTexto, "P_EMPRESA", "", 8.0,
     false, true},
    // The company of a report without rows, where P_EMPRESA has no row to come from; set before
    // printing, empty otherwise.
    {kCabecalho, Tipo::Label, "ppLabelEmpresa", 17.7, 22.8, 170.0, kAlturaTexto, "", "", 8.0, false,
     true},
    {kCabecalho, Tipo::Label, "ppLabel2", 3.4, 36.5, 10.3, kAlturaTexto, "Código", "", 8.0, true,
     false, kDireita},
    {kCabecalho, Tipo::Label, "ppLabel3", 17.7, 36.5, 65.4, kAlturaTexto, "Produto", "", 8.0, true},
    {kCabecalho, Tipo::Label, "ppLabel4", 86.5, 36.5, 24.3, kAlturaTexto, "Marca", "", 8.0, true},
    {kCabecalho, Tipo::Shape, "ppShape3", 116.9, 31.2, 47.6, 5.0},
    {kCabecalho, Tipo::Label, "ppLabel9", 116.9, 31.9, 47.6, kAlturaTexto, "Estoque", "", 8.0,
     false, false, kCentro},
    {kCabecalho, Tipo::Shape, "ppShape5", 117.0, 36.0, 16.1, 4.5},
    {kCabecalho, Tipo::Label, "ppLabel6", 117.0, 36.5, 16.1, kAlturaTexto, "Volumes", "", 8.0, true,
     false, kCentro},
    {kCabecalho, Tipo::Shape, "ppShape6", 132.8, 36.0, 18.8, 4.5},
    {kCabecalho, Tipo::Label, "ppLabel7", 132.8, 36.5, 18.8, kAlturaTexto, "Qtde.", "", 8.0, true,
     false, kCentro},
    {kCabecalho, Tipo::Shape, "ppShape1", 151.3, 36.0, 13.2, 4.5},
    {kCabecalho, Tipo::Label, "ppLabel8", 151.3, 36.5, 13.2, kAlturaTexto, "Und.", "", 8.0, true,
     false, kCentro},
    {kCabecalho, Tipo::Shape, "ppShape4", 164.3, 31.2, 120.4, 5.0},
    {kCabecalho, Tipo::Label, "ppLabel10", 164.3, 31.9, 120.4, kAlturaTexto, "Tabela Preço", "",
     8.0, true, false, kCentro},
    {kCabecalho, Tipo::Shape, "ppShape7", 164.3, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText2", 164.8, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_01", "",
     8.0, true, false, kDireita},
    {kCabecalho, Tipo::Shape, "ppShape8", 181.3, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText12", 181.8, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_02",
     "", 8.0, true, false, kDireita},
    {kCabecalho, Tipo::Shape, "ppShape9", 198.5, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText13", 199.0, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_03",
     "", 8.0, true, false, kDireita},
    {kCabecalho, Tipo::Shape, "ppShape10", 215.7, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText14", 216.2, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_04",
     "", 8.0, true, false, kDireita},
    {kCabecalho, Tipo::Shape, "ppShape11", 232.9, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText15", 233.4, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_05",
     "", 8.0, true, false, kDireita},
    {kCabecalho, Tipo::Shape, "ppShape12", 250.1, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText16", 250.6, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_06",
     "", 8.0, true, false, kDireita},
    {kCabecalho, Tipo::Shape, "ppShape13", 267.3, 36.0, 17.5, 4.5},
    {kCabecalho, Tipo::DBText, "ppDBText17", 267.8, 36.5, 16.5, kAlturaTexto, "NUMERO_TABELA_07",
     "", 8.0, true, false, kDireita},

    // Detail: one line per product.
    {kDetalhe, Tipo::DBText, "ppDBText3", 1.3, 0.3, 12.4, kAlturaTexto, "CODIGO_PRODUTO", "", 8.0,
     false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText4", 17.7, 0.3, 65.4, kAlturaTexto, "DESCRICAO_PRODUTO"},
    {kDetalhe, Tipo::DBText, "ppDBText7", 86.5, 0.3, 24.3, kAlturaTexto, "DESCRICAO_MARCA"},
    {kDetalhe, Tipo::DBText, "ppDBText5", 116.9 + kFolga, 0.3, 131.8 - 116.9 - kFolga, kAlturaTexto,
     "ESTOQUE_VOLUME", "#,0;-#,0", 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText6", 132.8 + kFolga, 0.3, 149.5 - 132.8 - kFolga, kAlturaTexto,
     "ESTOQUE_PESO", "#,0.000;-#,0.000", 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText8", 152.7, 0.3, 10.1, kAlturaTexto, "CODIGO_UNIDADE_MEDIDA",
     "", 8.0, false, false, kCentro},
    {kDetalhe, Tipo::DBText, "ppDBText9", 164.3 + kFolga, 0.3, 179.7 - 164.3 - kFolga, kAlturaTexto,
     "PRECO_TABELA_01", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText10", 181.2 + kFolga, 0.3, 196.4 - 181.2 - kFolga,
     kAlturaTexto, "PRECO_TABELA_02", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText11", 198.4 + kFolga, 0.3, 213.5 - 198.4 - kFolga,
     kAlturaTexto, "PRECO_TABELA_03", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText18", 215.6 + kFolga, 0.3, 230.7 - 215.6 - kFolga,
     kAlturaTexto, "PRECO_TABELA_04", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText19", 232.8 + kFolga, 0.3, 248.2 - 232.8 - kFolga,
     kAlturaTexto, "PRECO_TABELA_05", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText20", 250.0 + kFolga, 0.3, 265.9 - 250.0 - kFolga,
     kAlturaTexto, "PRECO_TABELA_06", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::DBText, "ppDBText21", 267.2 + kFolga, 0.3, 282.9 - 267.2 - kFolga,
     kAlturaTexto, "PRECO_TABELA_07", kPreco, 8.0, false, false, kDireita},
    {kDetalhe, Tipo::LinhaV, "ppLine4", 116.9, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine5", 132.8, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine7", 151.4, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine8", 164.3, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine9", 181.2, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine10", 198.4, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine11", 215.6, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine12", 232.8, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine13", 250.0, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine14", 267.2, 0.0, kRegra, kAlturaDetalhe},
    {kDetalhe, Tipo::LinhaV, "ppLine15", 284.7, 0.0, kRegra, kAlturaDetalhe},

    // Page footer.
    {kRodape, Tipo::LinhaH, "ppLine6", 0.0, 0.0, kLarguraUtil, kRegra},
    {kRodape, Tipo::Label, "ppLabel28", 0.3, 0.5, 30.0, kAlturaTexto, "BREVANTO Software"},
    {kRodape, Tipo::Label, "ppLabel11", 119.1, 0.5, 12.0, kAlturaTexto, "Usuário:"},
    {kRodape, Tipo::DBText, "ppDBText22", 131.3, 0.5, 60.0, kAlturaTexto, "P_USUARIO"},
    {kRodape, Tipo::Label, "ppLabel29", 227.8, 0.5, 11.5, kAlturaTexto, "Emissão"},
    {kRodape, Tipo::DataHora, "ppSystemVariable4", 239.7, 0.5, 25.0, kAlturaTexto,
     "dd/mm/yyyy h:nn"},
    {kRodape, Tipo::Label, "ppLabel30", 268.3, 0.5, 12.0, kAlturaTexto, "Pagina"},
    {kRodape, Tipo::Pagina, "ppSystemVariable2", 281.3, 0.5, kLarguraUtil - 281.3, kAlturaTexto, "",
     "", 8.0, false, false, kDireita},

    // Summary.
    {kSumario, Tipo::LinhaH, "ppLine16", 0.0, 0.0, kLarguraUtil, kRegra},

    // Family and group.
    {kBandaRodapeFamilia, Tipo::LinhaH, "ppLine20", 116.9, 0.0, 167.7, kRegra},
    {kBandaCabecalhoFamilia, Tipo::Label, "ppLabelFamilia", 0.8, 1.6, 11.7, kAlturaTexto,
     "Família:", "", 8.0, true, false, kDireita},
    {kBandaCabecalhoFamilia, Tipo::DBText, "ppDBTextFamilia", 13.0, 1.6, 69.6, kAlturaTexto,
     "FAMILIA"},
    {kBandaCabecalhoFamilia, Tipo::Label, "ppLabelGrupo", 96.8, 1.6, 10.0, kAlturaTexto,
     "Grupo:", "", 8.0, true},
    {kBandaCabecalhoFamilia, Tipo::DBText, "ppDBTextGrupo", 107.4, 1.6, 79.6, kAlturaTexto,
     "GRUPO"},
    {kBandaCabecalhoFamilia, Tipo::LinhaH, "ppLine17", 116.9, 7.9, 167.7, kRegra},

    // Product line.
    {kBandaCabecalhoLinha, Tipo::Label, "ppLabelLinha", 2.9, 1.6, 9.6, kAlturaTexto, "Linha:", "",
     8.0, true, false, kDireita},
    {kBandaCabecalhoLinha, Tipo::DBText, "ppDBTextLinha", 13.0, 1.6, 100.0, kAlturaTexto,
     "DESCRICAO_LINHA"},
    {kBandaCabecalhoLinha, Tipo::LinhaH, "ppLine18", 116.9, 5.6, 167.7, kRegra},
    {kBandaRodapeLinha, Tipo::LinhaH, "ppLine19", 116.9, 0.0, 167.7, kRegra},
};

// One level of grouping: the field whose change starts a new group, and the name and height of its
// header and footer. A height of 0.0 is given to the two bands that hold no elements,
// ppGroupHeaderBand1 and ppGroupFooterBand2. The family heading sits in the header of ppGroup2,
// next to the group heading, so it is repeated for each group, while the family's closing rule is
// in the footer of ppGroup1.
struct Grupo {
    const char* nome;
    const char* campo;
    const char* cabecalho;
    double alturaCabecalho;
    const char* rodape;
    double alturaRodape;
};

// Outermost first.
constexpr Grupo kGrupos[] = {
    {"ppGroup1", "CODIGO_FAMILIA", "ppGroupHeaderBand1", 0.0, kBandaRodapeFamilia, 0.5},
    {"ppGroup2", "CODIGO_GRUPO", kBandaCabecalhoFamilia, 8.5, "ppGroupFooterBand2", 0.0},
    {"ppGroup3", "CODIGO_LINHA", kBandaCabecalhoLinha, 5.8, kBandaRodapeLinha, 0.8},
};

// Only size, weight and slant come from the row; typeface and colour are the same for every text
// of the report.
report::Font Fonte(const Elemento& e) {
    report::Font fonte;
    fonte.Name = "Arial";
    fonte.Size = e.tamanho;
    fonte.Bold = e.negrito;
    fonte.Italic = e.italico;
    fonte.Color = Qt::black;
    return fonte;
}

// Left and top count from the band's corner, not the page's, so moving a band carries its elements
// along.
template <class T> void Posicionar(T& elemento, const Elemento& e) {
    elemento.SetBoundsMm(QRectF(e.left, e.top, e.width, e.height));
}

// Used for labels, data texts and system variables, the kinds that have a font and an alignment.
// Shapes, lines and the image call Posicionar directly.
template <class T> void Escrever(T& elemento, const Elemento& e) {
    Posicionar(elemento, e);
    elemento.SetFont(Fonte(e));
    elemento.SetAlignment(e.alinhamento);
}

void Adicionar(report::Band& banda, const Elemento& e) {
    // There is no default case: a kind added to Tipo without a case here would compile and leave
    // its elements out of the report.
    switch (e.tipo) {
    case Tipo::Label: {
        auto& label = banda.Add<report::Label>(e.nome);
        Escrever(label, e);
        label.SetCaption(e.texto);
        break;
    }
    case Tipo::DBText: {
        auto& texto = banda.Add<report::DBText>(e.nome);
        Escrever(texto, e);
        // For this kind texto is the name of a field of the report's data, for example
        // PRECO_TABELA_01, and not words to print.
        texto.SetDataField(e.texto);
        texto.SetDisplayFormat(e.formato);
        break;
    }
    case Tipo::DataHora:
    case Tipo::Pagina: {
        auto& variavel = banda.Add<report::SystemVariable>(e.nome);
        Escrever(variavel, e);
        variavel.SetVarType(e.tipo == Tipo::Pagina ? report::SystemVarType::PageNumber
                                                   : report::SystemVarType::PrintDateTime);
        // The format is taken from texto here: "dd/mm/yyyy h:nn" for the print time and an empty
        // string for the page number.
        variavel.SetDisplayFormat(e.texto);
        break;
    }
    case Tipo::Shape: {
        auto& caixa = banda.Add<report::Shape>(e.nome);
        // Only the bounds are set, so a box keeps the report kit's own border and fill. The one
        // exception is handled after all elements exist, in ConstruirPpRelatorio.
        Posicionar(caixa, e);
        break;
    }
    case Tipo::LinhaH:
    case Tipo::LinhaV: {
        auto& linha = banda.Add<report::Line>(e.nome);
        Posicionar(linha, e);
        linha.SetOrientation(e.tipo == Tipo::LinhaV ? report::LineOrientation::Vertical
                                                    : report::LineOrientation::Horizontal);
        linha.SetWeight(0.75);
        // Vertical rules separate columns and have to follow the band if it is stretched, or a gap
        // would show below them. Horizontal rules keep their size.
        linha.SetStretchWithParent(e.tipo == Tipo::LinhaV);
        break;
    }
    case Tipo::Imagem: {
        auto& imagem = banda.Add<report::Image>(e.nome);
        Posicionar(imagem, e);
        // Together with the next setting this makes the picture fill the 47.9 by 16.1 mm box
        // exactly, whatever its own proportions. The picture itself is not loaded here.
        imagem.SetStretch(true);
        imagem.SetMaintainAspectRatio(false);
        break;
    }
    }
}

// Gives the bands the names by which elements and the grouping option find them, so it has to run
// before either.
void ConstruirBandas(report::Report& relatorio) {
    relatorio.PageHeader().SetName(kCabecalho);
    // The height is that of the lowest elements: the caption boxes end at 36.0 + 4.5 = 40.5 mm and
    // the last rule at 40.2 + 0.3 = 40.5 mm. Moving captions down means raising this too.
    relatorio.PageHeader().SetHeightMm(40.5);
    relatorio.Detail().SetName(kDetalhe);
    relatorio.Detail().SetHeightMm(kAlturaDetalhe);
    relatorio.PageFooter().SetName(kRodape);
    relatorio.PageFooter().SetHeightMm(4.2);
    relatorio.Summary().SetName(kSumario);
    relatorio.Summary().SetHeightMm(0.5);
    for (const Grupo& g : kGrupos) {
        // Groups are added in the order of kGrupos, so that order sets the nesting: family, then
        // group, then product line. All three are added whatever grouping the user picks.
        report::Group& grupo = relatorio.AddGroup(g.nome, g.campo);
        grupo.Header().SetName(g.cabecalho);
        grupo.Header().SetHeightMm(g.alturaCabecalho);
        grupo.Footer().SetName(g.rodape);
        grupo.Footer().SetHeightMm(g.alturaRodape);
    }
}

} // namespace

// Expects a report to which none of this has been added, because each call adds the groups and
// elements anew.
void ConstruirPpRelatorio(report::Report& relatorio) {
    report::PageSetup& pagina = relatorio.PrinterSetup();
    pagina.PaperWidth = 297.1;
    // With margins of 6.35 and 8.89 mm, 194.86 mm of the height can be used. Page header and
    // footer take 40.5 + 4.2, which leaves 150.16 mm, room for at most 37 detail lines of 4.0 mm
    // before group bands are counted.
    pagina.PaperHeight = 210.1;
    pagina.MarginLeft = 6.35;
    pagina.MarginRight = 6.35;
    pagina.MarginTop = 6.35;
    pagina.MarginBottom = 8.89;
    // The report's unit is inches, yet all measures in this code are millimetres: bands and
    // elements are sized through the setters ending in Mm.
    relatorio.SetUnitsOfMeasure(report::Units::Inches);
    relatorio.SetAllowPrintToFile(true);
    relatorio.SetDefaultFileDeviceType(report::dtPDFFile);

    // Has to come before the loop, which finds each band by the name given here.
    ConstruirBandas(relatorio);
    for (const Elemento& e : kElementos) {
        // The result of FindBand is used without a test, so every band name in kElementos must be
        // one that ConstruirBandas has set.
        Adicionar(*relatorio.FindBand(e.banda), e);
    }
    // The grey box behind the report code has no border.
    auto& caixaCodigo = relatorio.Get<report::Shape>("ppShape40");
    // Done after the loop because the box is fetched by name and must exist by then. Renaming
    // ppShape40 in the table means renaming it here.
    caixaCodigo.SetBrushColor(QColor(0xEE, 0xEE, 0xEE));
    caixaCodigo.SetBorder(false);
}

// Sets all four bands on each call, so nothing is left over from an earlier choice. A value other
// than 0 or 1, such as -1, hides them all and leaves a plain list of products. The groups
// themselves stay in the report.
void MostrarBandasQuebra(report::Report& relatorio, int quebra) {
    relatorio.FindBand(kBandaCabecalhoFamilia)->SetVisible(quebra == 1);
    // This footer belongs to ppGroup1 and the header above to ppGroup2; they are switched together
    // because they form one visual block.
    relatorio.FindBand(kBandaRodapeFamilia)->SetVisible(quebra == 1);
    relatorio.FindBand(kBandaCabecalhoLinha)->SetVisible(quebra == 0);
    relatorio.FindBand(kBandaRodapeLinha)->SetVisible(quebra == 0);
}

} // namespace pricereport
