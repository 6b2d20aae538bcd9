/*
 * Builds a dialog of two stacked parts: a white toolbar strip and, below it, an empty client area
 * that takes the remaining height. The constructor works from the top down, because each layout
 * places its widgets in the order they are added. Buttons and dividers join the toolbar
 * afterwards, left to right in call order, and are shown or hidden through the toolbar's actions.
 * Qt parents own the widgets, so the class frees nothing itself.
 */
#include "forms/C_Global_Form5.h"

#include "forms/ToolGlyphs.h"
#include "forms/ToolbarLook.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // Fixed single border: no size grip and no maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The palette is a copy: the changed Window colour reaches the dialog only through setPalette.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = NewWhitePanel(this, "Panel_ToolBar");
    // A minimum, not a fixed height, so the strip can grow with the toolbar. The spacer's 5 and
    // the bar's 29 make 34, which leaves 3 for the bottom line.
    Panel_ToolBar->setMinimumHeight(37);
    auto* toolLayout = new QVBoxLayout(Panel_ToolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);

    Panel_TopToolBar = NewWhitePanel(Panel_ToolBar, "Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    toolLayout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMinimumHeight(29);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: 0px; "
                                           "spacing: 0px; padding: 0px; }"));
    toolLayout->addWidget(ToolBar1);

    Panel_Separator_1 = NewWhitePanel(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = NewSunkenRule(Panel_ToolBar, "Bevel_Panel");
    toolLayout->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(client_);
    clientLayout_->setContentsMargins(0, 0, 0, 0);
    clientLayout_->setSpacing(0);
    // Stretch 1 against the strip's default 0 gives the client area the extra height when the
    // window grows.
    layout->addWidget(client_, 1);

    resize(480, 320);
}

QToolButton* TF_Global_Form5::AddToolButton(const QString& objectName, const QString& caption,
                                            const QString& hint) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    // Without focus on click, pressing the button leaves the focus in the field being edited, so
    // that field gets no focus-out event from the click.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The object name also selects the picture, so renaming a button can change its glyph.
    button->setIcon(ToolGlyph(objectName));
    button->setIconSize(QSize(16, 16));
    // 70 x 26 at the least; taller when the platform's font needs it for the caption under the
    // glyph (the toolbar grows with it).
    button->setMinimumSize(70, 26);
    ToolBar1->addWidget(button);
    return button;
}

QWidget* TF_Global_Form5::AddDivider(const QString& objectName) {
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(objectName);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(8, 26);
    ToolBar1->addWidget(divider);
    return divider;
}

void TF_Global_Form5::SetToolVisible(QWidget* tool, bool visible) {
    // Looks for the action that wraps the given widget. A widget that was not added to this
    // toolbar matches no action, and the call then changes nothing.
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == tool)
            action->setVisible(visible);
}

} // namespace forms
