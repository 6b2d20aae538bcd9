#include "textprint/hooks.h"

#include "textprint/previewwindow.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace textprint {

namespace {

std::optional<PrintTarget> runPrintDialog(QWidget* parent) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    if (!printer.outputFileName().isEmpty()) {
        return PrintTarget{{}, printer.outputFileName().toStdString()};
    }
    return PrintTarget{printer.printerName().toStdString(), {}};
}

void showCritical(QWidget* parent, const std::string& message) {
    QMessageBox::critical(parent, QStringLiteral("Erro"), QString::fromStdString(message));
}

Hooks defaultHooks() {
    Hooks h;
    h.showPreview = [](TextPreviewWindow& window) { window.exec(); };
    h.choosePrinter = runPrintDialog;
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
