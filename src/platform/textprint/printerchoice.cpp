/*
 * Lets the user pick a queue or a file, and perhaps a page range, and turns that into a print
 * target. The constructor fills the list and wires each change to updateOk, which enables the
 * print button only for a usable combination. choice reads the widgets after the dialog has
 * closed, so they must still exist then. ChoosePrinterFromQueues runs the whole sequence: list the
 * queues, show the dialog, read the choice.
 */
#include "textprint/printerchoice.h"

#include "print/hooks.h"
#include "textprint/previewwindow.h"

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

namespace textprint {

namespace {

// Rejecting jobs takes precedence over being disabled, so one state is shown even when both hold.
// The reason appears only beside such a state: a disabled queue "Laser" with reason "sem papel"
// reads "Laser - desativada: sem papel".
QString Caption(const print::PrinterQueue& queue) {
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

} // namespace

PrinterChoiceDialog::PrinterChoiceDialog(const std::vector<print::PrinterQueue>& queues,
                                         int pageCount, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Imprimir"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Impressora:"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstImpressoras"));
    layout->addWidget(list_, 1);
    for (const print::PrinterQueue& queue : queues) {
        auto* item = new QListWidgetItem(Caption(queue), list_);
        // The plain name is stored apart because the caption may carry extra text; choice reads it
        // back from here.
        item->setData(Qt::UserRole, QString::fromStdString(queue.name));
        if (!queue.accepting || !queue.enabled) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        } else if (queue.isDefault || list_->currentItem() == nullptr) {
            // The first usable queue is selected until the default one turns up and replaces it.
            // If the default cannot take jobs, that first one stays.
            list_->setCurrentItem(item);
        }
    }

    auto* fileRow = new QHBoxLayout();
    fileRow->addWidget(new QLabel(QStringLiteral("Imprimir em arquivo:"), this));
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("edtArquivo"));
    fileRow->addWidget(file_, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnArquivo"));
    browse->setAutoDefault(false);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    // Without a page count the range widgets stay null, which updateOk and choice test for.
    if (pageCount > 0) {
        addPageRange(pageCount);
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
    connect(browse, &QPushButton::clicked, this, &PrinterChoiceDialog::browse);
    connect(file_, &QLineEdit::textChanged, this, &PrinterChoiceDialog::updateOk);
    connect(list_, &QListWidget::currentItemChanged, this, &PrinterChoiceDialog::updateOk);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if ((item->flags() & Qt::ItemIsEnabled) != 0) {
            list_->setCurrentItem(item);
            // A typed file wins over the queue in choice, so it is cleared to make the
            // double-clicked queue count.
            file_->clear();
            accept();
        }
    });
    // The list was filled before the signals were connected, so the button's first state is set
    // here.
    updateOk();
}

// Must run after the main layout exists and before the buttons are added, since it appends its row
// to that layout. The two radio buttons share a parent, so checking one unchecks the other.
void PrinterChoiceDialog::addPageRange(int pageCount) {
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
    for (QSpinBox* spin : {from_, to_}) {
        spin->setRange(1, pageCount);
    }
    // Set before the signals are connected; otherwise this change would itself switch the choice
    // to a range.
    to_->setValue(pageCount);
    for (QSpinBox* spin : {from_, to_}) {
        // Typing a page number means printing a range.
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            range_->setChecked(true);
            updateOk();
        });
    }
    connect(range_, &QRadioButton::toggled, this, &PrinterChoiceDialog::updateOk);
    row->addWidget(all);
    row->addWidget(range_);
    row->addWidget(from_);
    row->addWidget(new QLabel(QStringLiteral("a"), this));
    row->addWidget(to_);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

std::optional<print::PrintTarget> PrinterChoiceDialog::choice() const {
    // Covers a cancelled dialog and one that has not been run yet.
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    print::PrintTarget target;
    const QString file = file_->text().trimmed();
    if (!file.isEmpty()) {
        target.port = file.toStdString();
    } else if (const QListWidgetItem* item = list_->currentItem()) {
        target.printer = item->data(Qt::UserRole).toString().toStdString();
    } else {
        return std::nullopt;
    }
    // When all pages are wanted, the target's page fields keep their initial values.
    if (range_ != nullptr && range_->isChecked()) {
        target.fromPage = from_->value();
        target.toPage = to_->value();
    }
    return target;
}

void PrinterChoiceDialog::browse() {
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Imprimir em arquivo"), file_->text());
    // A cancelled file dialog returns an empty name, and the text already typed is kept.
    if (!file.isEmpty()) {
        file_->setText(file);
    }
}

void PrinterChoiceDialog::updateOk() {
    const bool somewhere = !file_->text().trimmed().isEmpty() || list_->currentItem() != nullptr;
    // From 3 to 3 is one page and passes; from 3 to 2 disables the button.
    const bool pages = range_ == nullptr || !range_->isChecked() || from_->value() <= to_->value();
    ok_->setEnabled(somewhere && pages);
}

std::optional<print::PrintTarget> ChoosePrinterFromQueues(QWidget* parent) {
    // A null parent or another kind of widget gives a null pointer here, hence a page count of 0
    // and no range.
    const auto* preview = qobject_cast<const TextPreviewWindow*>(parent);
    PrinterChoiceDialog dialog(print::Spooler().Printers(), preview ? preview->pageCount() : 0,
                               parent);
    dialog.exec();
    return dialog.choice();
}

} // namespace textprint
