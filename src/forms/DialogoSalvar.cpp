/*
 * Asks for the name of a file to save, through Qt's file dialog or through the innermost installed
 * script, and gives the answer a default extension. Both routes meet in Execute, which changes
 * FileName only once a non-empty name has come back.
 */
#include "forms/DialogoSalvar.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
SaveDialogScript* activeScript = nullptr;
}

// "lista" with "xls" becomes "lista.xls", while "lista.v2" already counts as having an extension
// and stays.
QString TSaveDialog::ComDefaultExt(const QString& nome, const QString& defaultExt) {
    if (nome.isEmpty() || defaultExt.isEmpty() || !QFileInfo(nome).suffix().isEmpty()) {
        return nome;
    }
    return nome + QLatin1Char('.') + defaultExt;
}

bool TSaveDialog::Execute(QWidget* parent) {
    std::optional<QString> escolhido;
    if (activeScript != nullptr) {
        escolhido = activeScript->Answer(*this);
    } else {
        QFileDialog dialog(parent, Title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!FileName.isEmpty()) {
            dialog.selectFile(FileName);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            escolhido = dialog.selectedFiles().front();
        }
    }
    if (!escolhido || escolhido->isEmpty()) {
        return false;
    }
    FileName = ComDefaultExt(*escolhido, DefaultExt);
    return true;
}

// Scripts nest: the new one hides the one active before it and its destructor brings that one
// back, so they must be destroyed in reverse order of creation.
SaveDialogScript::SaveDialogScript(Answerer answer)
    : answer_(std::move(answer)), previous_(activeScript) {
    activeScript = this;
}

SaveDialogScript::~SaveDialogScript() {
    activeScript = previous_;
}

std::optional<QString> SaveDialogScript::Answer(const TSaveDialog& dialog) {
    ++count_;
    return answer_ ? answer_(dialog) : std::nullopt;
}
