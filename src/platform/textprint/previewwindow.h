#pragma once
// The kit's preview window: the document's pages one at a time on their paper, with page
// navigation (first, prior, next, last; also Home, PgUp, PgDown, End), zoom (buttons, + and -)
// and a print button that hands the document to the print action given by the component.
// Object names of the controls: "btnPrimeira", "btnAnterior", "btnProxima", "btnUltima",
// "btnZoomMenos", "btnZoomMais", "btnImprimir", "btnFechar", "lblPagina", "lblZoom", "canvas".

#include "textprint/pagemodel.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace textprint {

class PageCanvas;

class TextPreviewWindow : public QDialog {
    Q_OBJECT
public:
    // print is called with the window when the user asks to print; an exception it raises goes
    // to the application's exception handler, never to the event loop.
    TextPreviewWindow(Document doc, std::function<void(QWidget*)> print, QWidget* parent = nullptr);

    const Document& document() const { return doc_; }
    int pageCount() const { return static_cast<int>(doc_.pages.size()); }
    int pageIndex() const { return index_; } // 0-based; -1 with no pages
    double zoom() const;

    void showPage(int index);
    void zoomIn();
    void zoomOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const QString& name, const QString& caption);
    void setZoomStep(int step);
    void updateControls();
    void print();

    Document doc_;
    std::function<void(QWidget*)> print_;
    int index_ = -1;
    int zoomStep_ = 0;
    PageCanvas* canvas_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QLabel* zoomLabel_;
    QPushButton* first_;
    QPushButton* prior_;
    QPushButton* next_;
    QPushButton* last_;
    QPushButton* zoomOut_;
    QPushButton* zoomIn_;
    QPushButton* printButton_;
};

} // namespace textprint
