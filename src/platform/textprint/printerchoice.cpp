#include "textprint/printerchoice.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace textprint {

namespace {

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

} // namespace

PrinterChoiceDialog::PrinterChoiceDialog(const std::vector<PrinterQueue>& queues, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Imprimir"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Impressora:"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstImpressoras"));
    layout->addWidget(list_, 1);
    for (const PrinterQueue& queue : queues) {
        auto* item = new QListWidgetItem(Caption(queue), list_);
        item->setData(Qt::UserRole, QString::fromStdString(queue.name));
        if (!queue.accepting || !queue.enabled) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        } else if (queue.isDefault || list_->currentItem() == nullptr) {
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
            file_->clear();
            accept();
        }
    });
    updateOk();
}

std::optional<PrintTarget> PrinterChoiceDialog::choice() const {
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QString file = file_->text().trimmed();
    if (!file.isEmpty()) {
        return PrintTarget{{}, file.toStdString()};
    }
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr) {
        return std::nullopt;
    }
    return PrintTarget{item->data(Qt::UserRole).toString().toStdString(), {}};
}

void PrinterChoiceDialog::browse() {
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Imprimir em arquivo"), file_->text());
    if (!file.isEmpty()) {
        file_->setText(file);
    }
}

void PrinterChoiceDialog::updateOk() {
    ok_->setEnabled(!file_->text().trimmed().isEmpty() || list_->currentItem() != nullptr);
}

std::optional<PrintTarget> ChoosePrinterFromQueues(QWidget* parent) {
    PrinterChoiceDialog dialog(hooks().spooler->Printers(), parent);
    dialog.exec();
    return dialog.choice();
}

} // namespace textprint
