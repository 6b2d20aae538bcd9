#pragma once
// TF_PesquisaGlobal5: the search dialog the library's windows use to pick a code. A search that
// finds exactly one row confirms it at once; the ROWID column is never offered nor shown.

#include "lookup/WordSearchDialog.h"

class TF_PesquisaGlobal5 : public TWordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Lists `SQL` (first column the code, second the description, typically) and returns column
    // `ResultField` (1-based) of the row confirmed with OK, or Null. `DefaultField` (1-based) is
    // the column preselected for searching, `DefaultOperator` (1-based) the comparison, and
    // `OrderField`, when not empty, the column the list starts sorted by.
    rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField,
                      int DefaultOperator, pgStyle Style, const std::string& OrderField = {});
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
