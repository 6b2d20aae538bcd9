/*
 * Builds the search line and turns its choices into a condition. The owner fills the column list
 * with SetColumns; Condition then reads the edit, both combo boxes and the radio buttons and hands
 * them to Predicado and ConditionLine. The child widgets hold the whole state, so a condition
 * reflects what they show at the moment of the call.
 */
#include "lookup/SearchPanel.h"

#include "rtl/strutils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

TSearchPanel::TSearchPanel(const std::vector<std::string>& operators, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    for (const auto& text : operators) {
        ComboBox2->addItem(QString::fromStdString(text));
    }
    RadioMaiuscula = new QRadioButton(QString::fromUtf8("&Maiúsculas"), this);
    RadioMinuscula = new QRadioButton(QString::fromUtf8("Mi&núsculas"), this);
    RadioIdentico = new QRadioButton(QString::fromUtf8("&Idêntico"), this);
    // Radio buttons with the same parent exclude each other, so starting with one checked keeps
    // exactly one checked. CaseOption relies on this when it falls through to Identico.
    RadioMaiuscula->setChecked(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Word_Search, 0, 0);
    layout->addWidget(ComboBox1, 0, 1);
    layout->addWidget(ComboBox2, 0, 2);
    auto* radios = new QHBoxLayout();
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    radios->addStretch();
    layout->addLayout(radios, 1, 0, 1, 3);
    layout->setColumnStretch(0, 1);
}

lookup::TCaseOption TSearchPanel::CaseOption() const {
    if (RadioMaiuscula->isChecked()) {
        return lookup::TCaseOption::Maiusculas;
    }
    if (RadioMinuscula->isChecked()) {
        return lookup::TCaseOption::Minusculas;
    }
    return lookup::TCaseOption::Identico;
}

// Fills predicado first because ConditionLine takes the operator from it. The returned line holds
// just the parameter name, so the caller must bind predicado.value. With no operator selected the
// text is empty and Predicado raises.
std::string TSearchPanel::Condition(lookup::TPredicado& predicado) const {
    predicado = lookup::Predicado(ComboBox2->currentText().toStdString(),
                                  Word_Search->text().toStdString());
    return lookup::ConditionLine(ComboBox1->currentText().toStdString(), CaseOption(), predicado);
}

void TSearchPanel::SetColumns(const std::vector<std::string>& names) {
    ComboBox1->clear();
    for (const auto& name : names) {
        ComboBox1->addItem(QString::fromStdString(name));
    }
}

// Just the entry is converted to upper case, so the caller must pass an upper-case name: "rowid"
// would match nothing.
bool TSearchPanel::RemoveColumn(const std::string& upperName) {
    for (int i = ComboBox1->count() - 1; i >= 0; --i) {
        if (rtl::UpperCase(ComboBox1->itemText(i).toStdString()) == upperName) {
            ComboBox1->removeItem(i);
            return true;
        }
    }
    return false;
}
