#pragma once
// TF_Single_Form5: the sizeable window with the close button ("&Sair"), the pop-up menu whose
// "&Sair" item answers Esc, and the Enter key moving through the controls: next control in tab
// order, next column in a data grid (wrapping), a new line in a memo.

#include "forms/C_Global_Form5.h"

class QAction;
class QMenu;

namespace forms {

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    // Handlers; subclasses call the base ones from their own first.
    void B_SairClick();
    void Sair1Click();
    // Lets the application handle waiting messages, so the window that opened this one repaints
    // before this one builds itself. Runs from the constructor.
    void FormCreate();
    virtual void FormShow();
    void FormDestroy();
    // Runs for every key pressed in the window before the focused control; returns true when the
    // key was swallowed.
    bool FormKeyPress(QWidget* focused, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace forms
