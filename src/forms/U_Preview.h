#pragma once
// TF_Preview: the report preview window. The page viewer fills the window under a toolbar with
// close and print, a paging group around the page number edit and a zoom list; the status line
// shows the viewer's status. The report is generated the first time the page number edit takes
// the focus, and the page edit drives the viewer's navigation keys.

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QToolBar;
class QToolButton;
class TNumEdit;

namespace report {
class Report;
class Viewer;
} // namespace report

class TF_Preview : public QDialog {
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Binds `report` to the viewer and shows the window modally; returns when it is closed.
    void Execute(report::Report& report);

    report::Viewer* ppViewer1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* AdrockComboBox1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Sair1 = nullptr;

    bool Executed() const { return executed_; }

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // True when the key was one of the page edit's navigation keys.
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Sair1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void AdrockComboBox1Change();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CriarToolBar();
    void CriarPaginacao();
    void CriarZoom();
    void CriarMenu();

    bool executed_ = false;
};
