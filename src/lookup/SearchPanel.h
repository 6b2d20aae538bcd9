#pragma once
// The search line of the search dialogs: the value to look for, the column to compare, the
// comparison and the case handling.

#include "lookup/SearchCondition.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

class TSearchPanel : public QWidget {
    Q_OBJECT
public:
    TSearchPanel(const std::vector<std::string>& operators, QWidget* parent);

    QLineEdit* Word_Search = nullptr;
    QComboBox* ComboBox1 = nullptr; // column names of the current list
    QComboBox* ComboBox2 = nullptr; // comparisons
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    lookup::TCaseOption CaseOption() const;
    // The condition line for the current choices and the value to bind for it.
    std::string Condition(lookup::TPredicado& predicado) const;

    // Replaces the column list.
    void SetColumns(const std::vector<std::string>& names);
    // Removes the last entry equal to `name` in upper case; returns whether one was removed.
    bool RemoveColumn(const std::string& upperName);
};
