#pragma once
// TF_Global_Form5: the window with the library's top toolbar (a white strip with a spacer, the
// button bar and a bottom line). Windows put their controls in ClientArea().

#include <QDialog>

class QFrame;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace forms {

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QWidget* Panel_Separator_1 = nullptr;

    // The area under the toolbar; its layout is the windows' to fill.
    QWidget* ClientArea() const { return client_; }
    QVBoxLayout* ClientLayout() const { return clientLayout_; }

    // A button of the toolbar's standard look (70 x 26, text under the glyph, no focus).
    QToolButton* AddToolButton(const QString& objectName, const QString& caption,
                               const QString& hint);
    // A divider on the toolbar.
    QWidget* AddDivider(const QString& objectName);
    // Shows or hides a button or divider of the toolbar (the toolbar shows its actions, so the
    // button's own visibility does not count).
    void SetToolVisible(QWidget* tool, bool visible);

private:
    QWidget* client_ = nullptr;
    QVBoxLayout* clientLayout_ = nullptr;
};

} // namespace forms
