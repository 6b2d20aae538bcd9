/*
 * Builds and styles the widgets that give the toolbars one appearance. The two factory functions
 * return widgets owned by the parent passed in, while SetToolButtonLook changes a button that
 * already exists.
 */
#include "forms/ToolbarLook.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QWidget>

namespace forms {

QWidget* NewWhitePanel(QWidget* parent, const char* objectName) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromUtf8(objectName));
    // A plain child widget does not paint its Window colour by itself; without this the white set
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

QFrame* NewSunkenRule(QWidget* parent, const char* objectName) {
    auto* rule = new QFrame(parent);
    rule->setObjectName(QString::fromUtf8(objectName));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setFixedHeight(3);
    return rule;
}

void SetToolButtonLook(QAbstractButton& button) {
    button.setMinimumSize(65, 26);
    // The font and the palette are changed as copies and set back, so the button's other
    // attributes stay as they were.
    QFont bold = button.font();
    bold.setBold(true);
    button.setFont(bold);
    QPalette navy = button.palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button.setPalette(navy);
}

} // namespace forms
