/*
 * Sets up the shared word-search dialog with one constant record of options and forwards Open to
 * the inherited OpenList with an empty order field, so a caller cannot name a starting sort
 * column.
 */
#include "lookup/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

const TWordSearchVariant& Variant() {
    // Built on first use and kept until the program ends, so the reference handed to the base
    // class stays valid.
    static const TWordSearchVariant variant{
        &lookup::OperatorsStartingWithContendo(),
        "&Pesquisar",
        /*searchNeedsText=*/false,
        /*confirmsSingleRow=*/false,
        /*hidesRowId=*/false,
        /*focusEditAlways=*/true,
        QSize(705, 440),
    };
    return variant;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : TWordSearchDialog(Variant(), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

rtl::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style) {
    return OpenList(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}
