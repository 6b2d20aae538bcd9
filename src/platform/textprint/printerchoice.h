#pragma once
// The kit's print dialog: the spooler's queues as RawSpooler::Printers lists them (the list
// `qorda-host printers` shows), the default queue chosen at first, and a file to print into
// instead. A queue that cannot take a job now (disabled, or rejecting jobs) is listed with its
// state and cannot be chosen.
// Object names: "lstImpressoras", "edtArquivo", "btnArquivo", "btnOk", "btnCancelar".

#include "textprint/hooks.h"
#include "textprint/spooler.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace textprint {

class PrinterChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterChoiceDialog(const std::vector<PrinterQueue>& queues,
                                 QWidget* parent = nullptr);

    // The target chosen when the dialog was accepted: the file when one is typed, else the
    // selected queue.
    std::optional<PrintTarget> choice() const;

private:
    void browse();
    void updateOk();

    QListWidget* list_;
    QLineEdit* file_;
    QPushButton* ok_;
};

// The choosePrinter hook of production: the dialog over the spooler's queues; nothing when the
// user cancels.
std::optional<PrintTarget> ChoosePrinterFromQueues(QWidget* parent);

} // namespace textprint
