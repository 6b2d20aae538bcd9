#pragma once
// The print dialog of the report kit and the text kit alike: the spooler's queues as
// RawSpooler::Printers lists them (the list `qorda-host printers` shows), the queue the caller
// names (else the default) chosen at first, and, as the caller asks, a file to print into
// instead, a range of pages "de" .. "a" and a number of copies. A queue that cannot take a job
// now (disabled, or rejecting jobs) is listed with its state and cannot be chosen.
// Object names: "lstImpressoras", "edtArquivo", "btnArquivo", "rbTodas", "rbPaginas", "spnDe",
// "spnAte", "spnCopias", "btnOk", "btnCancelar".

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
class QVBoxLayout;

namespace print {

class PrinterChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // request.parent is the dialog's parent.
    PrinterChoiceDialog(const std::vector<PrinterQueue>& queues, const PrintRequest& request);

    // The target chosen when the dialog was accepted: the file when one is typed, else the
    // selected queue; with the page range when the user chose one, and the copies.
    std::optional<PrintTarget> choice() const;

private:
    void addQueues(const std::vector<PrinterQueue>& queues, const std::string& preferred);
    void addFile(QVBoxLayout& layout);
    void addPageRange(QVBoxLayout& layout, int pageCount);
    void addCopies(QVBoxLayout& layout);
    void browse();
    void updateOk();
    bool toFile() const;

    QListWidget* list_;
    QLineEdit* file_ = nullptr;
    QRadioButton* range_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QPushButton* ok_;
};

} // namespace print
