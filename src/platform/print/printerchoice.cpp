/*
 * Builds the print dialog from the list of queues and the optional rows the request asks for, then
 * reads the answer back from the widgets once it is accepted. A row that was not asked for leaves
 * its pointers null, and the later code tests those pointers to learn which questions were put.
 * Changes to the selection, the file or the pages run one check that decides whether the print
 * button is enabled. A typed file outranks the selected queue throughout.
 */
#include "print/printerchoice.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace print {

namespace {

// The last page a range may name when the document's pages are not known yet.
constexpr int kUnknownLastPage = 9999;
constexpr int kMostCopies = 999;

// Rejecting is reported ahead of disabled when both hold, and the reason appears only for a queue
// that is not ready. A disabled default queue "caixa" with the reason "Paused" reads "caixa
// (padrão) - desativada: Paused".
QString Caption(const PrinterQueue& queue) {
    QString caption = QString::fromStdString(queue.name);
    if (queue.isDefault) {
        caption += QStringLiteral(" (padrão)");
    }
    if (!queue.accepting) {
        caption += QStringLiteral(" - não aceita trabalhos");
    } else if (!queue.enabled) {
        caption += QStringLiteral(" - desativada");
    }
    if (!queue.reason.empty() && (!queue.accepting || !queue.enabled)) {
        caption += QStringLiteral(": ") + QString::fromStdString(queue.reason);
    }
    return caption;
}

bool Ready(const PrinterQueue& queue) {
    return queue.accepting && queue.enabled;
}

} // namespace

PrinterChoiceDialog::PrinterChoiceDialog(const std::vector<PrinterQueue>& queues,
                                         const PrintRequest& request)
    : QDialog(request.parent) {
    setWindowTitle(QStringLiteral("Imprimir"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Impressora:"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstImpressoras"));
    layout->addWidget(list_, 1);
    // Selects the initial queue before currentItemChanged is connected below, since updateOk uses
    // ok_, which has no value until the buttons are made.
    addQueues(queues, request.printer);
    if (request.file) {
        addFile(*layout);
    }
    if (request.pageRange) {
        addPageRange(*layout, request.pageCount);
    }
    if (request.copies) {
        addCopies(*layout);
    }

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentItemChanged, this, &PrinterChoiceDialog::updateOk);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Queues that are not ready have this flag removed, so a double click on one does nothing.
        if ((item->flags() & Qt::ItemIsEnabled) != 0) {
            list_->setCurrentItem(item);
            // A double click means this queue, but choice() would prefer a file left in the field,
            // so the field is emptied first.
            if (file_ != nullptr) {
                file_->clear();
            }
            accept();
        }
    });
    // The initial selection was made with nothing connected, so the button's state is worked out
    // once here.
    updateOk();
}

void PrinterChoiceDialog::addQueues(const std::vector<PrinterQueue>& queues,
                                    const std::string& preferred) {
    // Chosen at first: the queue the caller names, else the default, else the first that would
    // print.
    QListWidgetItem* named = nullptr;
    QListWidgetItem* byDefault = nullptr;
    QListWidgetItem* first = nullptr;
    for (const PrinterQueue& queue : queues) {
        auto* item = new QListWidgetItem(Caption(queue), list_);
        // The visible text carries the state as well, so the bare name is kept apart for choice()
        // to read back.
        item->setData(Qt::UserRole, QString::fromStdString(queue.name));
        if (!Ready(queue)) {
            // Shown but out of reach, and the continue keeps it from becoming a candidate even
            // when it is the default or the one the caller named.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            continue;
        }
        first = first != nullptr ? first : item;
        if (queue.isDefault && byDefault == nullptr) {
            byDefault = item;
        }
        if (!preferred.empty() && queue.name == preferred) {
            named = item;
        }
    }
    // With A the default but disabled, and B and C ready, naming C selects C, while naming A or
    // nobody selects B. When no queue is ready nothing is selected, and printing needs a file.
    QListWidgetItem* chosen = named != nullptr ? named : byDefault != nullptr ? byDefault : first;
    if (chosen != nullptr) {
        list_->setCurrentItem(chosen);
    }
}

void PrinterChoiceDialog::addFile(QVBoxLayout& layout) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Imprimir em arquivo:"), this));
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("edtArquivo"));
    row->addWidget(file_, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnArquivo"));
    // Push buttons in a QDialog are auto-default, so Enter in the file field could otherwise open
    // the file chooser.
    browse->setAutoDefault(false);
    row->addWidget(browse);
    layout.addLayout(row);
    connect(browse, &QPushButton::clicked, this, &PrinterChoiceDialog::browse);
    connect(file_, &QLineEdit::textChanged, this, &PrinterChoiceDialog::updateOk);
}

void PrinterChoiceDialog::addPageRange(QVBoxLayout& layout, int pageCount) {
    auto* row = new QHBoxLayout();
    auto* all = new QRadioButton(QStringLiteral("Todas as páginas"), this);
    all->setObjectName(QStringLiteral("rbTodas"));
    all->setChecked(true);
    range_ = new QRadioButton(QStringLiteral("Páginas de"), this);
    range_->setObjectName(QStringLiteral("rbPaginas"));
    from_ = new QSpinBox(this);
    from_->setObjectName(QStringLiteral("spnDe"));
    to_ = new QSpinBox(this);
    to_->setObjectName(QStringLiteral("spnAte"));
    // A document of 12 pages limits both boxes to 1..12; a count of 0 limits them to 1..9999.
    const int last = pageCount > 0 ? pageCount : kUnknownLastPage;
    for (QSpinBox* spin : {from_, to_}) {
        spin->setRange(1, last);
    }
    // Set before valueChanged is connected: the handler would otherwise tick the range option and
    // call updateOk while ok_ does not exist yet.
    to_->setValue(last);
    for (QSpinBox* spin : {from_, to_}) {
        // Typing a page number means printing a range.
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            range_->setChecked(true);
            updateOk();
        });
    }
    // The two radio buttons share a parent and exclude each other, so this one signal covers a
    // switch in either direction.
    connect(range_, &QRadioButton::toggled, this, &PrinterChoiceDialog::updateOk);
    row->addWidget(all);
    row->addWidget(range_);
    row->addWidget(from_);
    row->addWidget(new QLabel(QStringLiteral("a"), this));
    row->addWidget(to_);
    row->addStretch(1);
    layout.addLayout(row);
}

void PrinterChoiceDialog::addCopies(QVBoxLayout& layout) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Cópias:"), this));
    copies_ = new QSpinBox(this);
    copies_->setObjectName(QStringLiteral("spnCopias"));
    // The lower limit also lifts the box's initial value from 0 to 1.
    copies_->setRange(1, kMostCopies);
    row->addWidget(copies_);
    row->addStretch(1);
    layout.addLayout(row);
}

// Blanks alone do not count as a file. choice() trims in the same way, so the port it returns is
// never empty.
bool PrinterChoiceDialog::toFile() const {
    return file_ != nullptr && !file_->text().trimmed().isEmpty();
}

std::optional<PrintTarget> PrinterChoiceDialog::choice() const {
    // Also covers a dialog that has not been run yet, as its result is not Accepted.
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    PrintTarget target;
    if (toFile()) {
        // The printer name stays empty and copies stays 1, whatever the copies box shows.
        target.port = file_->text().trimmed().toStdString();
    } else if (const QListWidgetItem* item = list_->currentItem()) {
        target.printer = item->data(Qt::UserRole).toString().toStdString();
        if (copies_ != nullptr) {
            target.copies = copies_->value();
        }
    } else {
        return std::nullopt;
    }
    // With all pages chosen both ends stay 0, which PrintTarget reads as every page.
    if (range_ != nullptr && range_->isChecked()) {
        target.fromPage = from_->value();
        target.toPage = to_->value();
    }
    return target;
}

void PrinterChoiceDialog::browse() {
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Imprimir em arquivo"), file_->text());
    // Cancelling the file chooser returns an empty name, and the text already typed is kept.
    if (!file.isEmpty()) {
        file_->setText(file);
    }
}

void PrinterChoiceDialog::updateOk() {
    const bool somewhere = toFile() || list_->currentItem() != nullptr;
    // Equal ends are a range of one page; 5 to 3 disables the button. The ends do not matter while
    // all pages are chosen.
    const bool pages = range_ == nullptr || !range_->isChecked() || from_->value() <= to_->value();
    ok_->setEnabled(somewhere && pages);
    if (copies_ != nullptr) {
        // A file holds one copy.
        copies_->setEnabled(!toFile());
    }
}

} // namespace print
