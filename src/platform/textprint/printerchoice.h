#pragma once
// The kit's print dialog: the spooler's queues as RawSpooler::Printers lists them (the list
// `qorda-host printers` shows), the default queue chosen at first, and a file to print into
// instead. A queue that cannot take a job now (disabled, or rejecting jobs) is listed with its
// state and cannot be chosen. For a document whose pages are known, the user may print all of
// them or a range "de" .. "a".
// Object names: "lstImpressoras", "edtArquivo", "btnArquivo", "rbTodas", "rbPaginas", "spnDe",
// "spnAte", "btnOk", "btnCancelar".

#include "print/spooler.h"
#include "print/target.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace textprint {

class PrinterChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // pageCount 0: the pages are not known yet, and no range is offered.
    PrinterChoiceDialog(const std::vector<print::PrinterQueue>& queues, int pageCount,
                        QWidget* parent = nullptr);

    // The target chosen when the dialog was accepted: the file when one is typed, else the
    // selected queue; with the page range when the user chose one.
    std::optional<print::PrintTarget> choice() const;

private:
    void addPageRange(int pageCount);
    void browse();
    void updateOk();

    QListWidget* list_;
    QLineEdit* file_;
    QRadioButton* range_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QPushButton* ok_;
};

// The choosePrinter hook of production: the dialog over the spooler's queues, with a page range
// when parent is a preview (which knows its pages); nothing when the user cancels.
std::optional<print::PrintTarget> ChoosePrinterFromQueues(QWidget* parent);

} // namespace textprint
