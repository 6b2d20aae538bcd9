#include "app/modal.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

namespace app {
namespace {
ModalScript* activeScript = nullptr;

// A dialog centres itself on its parent window; a hidden parent (the error dialog that never
// showed) sits at the screen's corner, and the dialog with it. Such a dialog is centred on the
// screen instead, unless it was placed on purpose.
void CentreWhenTheParentIsHidden(QDialog& dialog) {
    const QWidget* parent = dialog.parentWidget();
    if (parent == nullptr || parent->window()->isVisible() || dialog.testAttribute(Qt::WA_Moved)) {
        return;
    }
    const QScreen* screen =
        parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
}
} // namespace

int ShowModal(QDialog& dialog) {
    CentreWhenTheParentIsHidden(dialog);
    if (activeScript != nullptr) {
        return activeScript->Run(dialog);
    }
    return dialog.exec();
}

ModalScript::ModalScript(Driver driver) : driver_(std::move(driver)), previous_(activeScript) {
    activeScript = this;
}

ModalScript::~ModalScript() {
    activeScript = previous_;
}

int ModalScript::Run(QDialog& dialog) {
    ++count_;
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    const int result = driver_ ? driver_(dialog) : dialog.result();
    dialog.hide();
    return result;
}

HourGlass::HourGlass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourGlass::~HourGlass() {
    QApplication::restoreOverrideCursor();
}

} // namespace app
