#pragma once
// TF_PesquisaGlobal2: the older search dialog over a caller's SELECT statement. Its comparisons
// start with "Contendo", its "&Pesquisar" button is always enabled, a search never confirms by
// itself and every column, ROWID included, is offered.

#include "lookup/WordSearchDialog.h"

class TF_PesquisaGlobal2 : public TWordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Lists `SQL` and returns column `ResultField` (1-based) of the row confirmed with OK, or
    // Null. `DefaultOperator` 1 is "Contendo".
    rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField,
                      int DefaultOperator, pgStyle Style);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
