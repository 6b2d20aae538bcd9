#pragma once
// The widget that shows one page of a document on a sheet of its paper size at a zoom factor.

#include "textprint/pagemodel.h"

#include <QWidget>

namespace textprint {

class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget* parent = nullptr);

    // The page shown; nullptr shows nothing. The page must outlive its showing.
    void setPage(const Page* page);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pixelsPerPoint() const;

    const Page* page_ = nullptr;
    double zoom_ = 1.0;
};

} // namespace textprint
