#pragma once
// The page viewer: generates a report's pages into itself and shows one page at a time with
// paging, zoom modes, a status text and scroll positions. Only the page in view is painted, from
// its placed elements, so paging through a long report is immediate.

#include "report/page.h"

#include <QAbstractScrollArea>
#include <QString>

namespace report {

class Report;

enum class ZoomSetting { PageWidth, WholePage, Percentage };

class Viewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* GetReport() const { return report_; }
    void SetReport(Report* report);

    // Generates the report's pages into the viewer and shows the first page.
    void Generate();
    bool Generated() const { return generated_; }
    const Document& GeneratedPages() const { return document_; }

    int AbsolutePageNo() const { return pageNo_; } // 1-based; 0 before generating
    int PageCount() const { return static_cast<int>(document_.Pages.size()); }
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Raises rtl::Exception when `pageNo` is not a page of the report.
    void GotoPage(int pageNo);

    ZoomSetting GetZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(ZoomSetting setting);
    // The percentage used by ZoomSetting::Percentage (100 = true size on this screen).
    int ZoomPercentage() const { return zoomPercentage_; }
    void SetZoomPercentage(int percentage); // also selects ZoomSetting::Percentage
    // Screen pixels per millimetre of paper under the current zoom.
    double PixelsPerMm() const;

    // Space around the page, in pixels.
    int DeadSpace() const { return deadSpace_; }
    void SetDeadSpace(int pixels);

    // "Página 3 de 12" once generated, empty before.
    QString Status() const { return status_; }

    // Scroll positions of the page area, in pixels. The range is the whole height (width) of the
    // page area; the position runs from 0 to range minus the visible height (width).
    int VerticalPosition() const;
    void SetVerticalPosition(int position);
    int VerticalRange() const;
    int VerticalVisible() const;
    int VerticalIncrement() const;
    int HorizontalPosition() const;
    void SetHorizontalPosition(int position);
    int HorizontalRange() const;
    int HorizontalVisible() const;
    int HorizontalIncrement() const;

    // The preview's navigation keys: Page Up/Down scroll ten steps and turn the page at the
    // top/bottom, Home/End scroll to the top/bottom (with Ctrl alone: first/last page), the
    // arrows scroll one step. Returns whether the key was one of these.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // Prints the generated pages (generating them first if needed) through the print dialog
    // unless the report's ShowPrintDialog is off. False when the dialog was cancelled.
    bool Print();

signals:
    void PageChange();
    void StatusChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPage(int pageNo);
    void updateScrollBars();
    void setStatus(QString status);
    QSize pageSizePx() const;

    Report* report_ = nullptr;
    Document document_;
    bool generated_ = false;
    int pageNo_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    int deadSpace_ = 30;
    QString status_;
};

} // namespace report
