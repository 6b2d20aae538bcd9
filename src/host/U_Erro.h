#pragma once
// TF_Erro: the library's error dialog. Translate, installed as the application's exception
// handler, turns the raw message into the user's text through the database and shows it in a
// small borderless window; the raw text stays available as the technical message. Errors of the
// online accounting ("CTB_ONLINE") are recorded, listed in their own window and cleared instead.

#include <QDialog>

#include <exception>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kAccountingMarker = "CTB_ONLINE";

    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    // Shows the user's text for `E` and returns when the dialog (or the accounting window) is
    // closed. A failure of the database work leaves here in place of `E`.
    void Translate(const std::exception& E);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The memo's whole text as its lines read it: every line followed by a line break.
    std::string MemoText() const;
    // What "Copiar informações técnicas" puts on the clipboard.
    std::string TechnicalReport() const;
    const std::string& MensagemTecnica() const { return sMensagemTecnica; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TranslateAccounting();

    std::string sMensagemTecnica;
};

extern TF_Erro* F_Erro;
