#include "textprint/hooks.h"

#include "textprint/previewwindow.h"
#include "textprint/printerchoice.h"

#include <QMessageBox>

namespace textprint {

namespace {

void showCritical(QWidget* parent, const std::string& message) {
    QMessageBox::critical(parent, QStringLiteral("Erro"), QString::fromStdString(message));
}

Hooks defaultHooks() {
    Hooks h;
    h.showPreview = [](TextPreviewWindow& window) { window.exec(); };
    h.choosePrinter = ChoosePrinterFromQueues;
    h.showError = showCritical;
    h.spooler = MakeCupsSpooler();
    return h;
}

} // namespace

Hooks& hooks() {
    static Hooks instance = defaultHooks();
    return instance;
}

} // namespace textprint
