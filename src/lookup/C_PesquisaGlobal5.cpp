/*
 * Gives the shared word-search dialog a set of options under which a search needs text and a
 * single hit confirms itself, then passes the arguments of Open, order field included, to the
 * inherited OpenList.
 */
#include "lookup/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

const TWordSearchVariant& Variant() {
    static const TWordSearchVariant variant{
        &lookup::OperatorsStartingWithIniciado(),
        "&Localizar",
        /*searchNeedsText=*/true,
        /*confirmsSingleRow=*/true,
        /*hidesRowId=*/true,
        /*focusEditAlways=*/false,
        QSize(540, 438),
    };
    return variant;
}

} // namespace

// Variant() runs before the base class is constructed, which works because it touches no member of
// the dialog.
TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : TWordSearchDialog(Variant(), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

rtl::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style,
                                      const std::string& OrderField) {
    return OpenList(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}
