#include "app/modal.h"

#include <QApplication>
#include <QDialog>

namespace app {
namespace {
ModalScript* activeScript = nullptr;
}

int ShowModal(QDialog& dialog) {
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
