// The Screen device (the modal preview) and Report::Print, which sends a report to the device it
// names. They sit apart from the other devices because the preview is a Viewer, and the viewer
// prints through those devices: the report and its devices never include each other.

#include "report/devices.h"
#include "report/report.h"
#include "report/viewer.h"

#include <QDialog>
#include <QVBoxLayout>

namespace report {

namespace {

PreviewHook& ViewHook() {
    static PreviewHook hook;
    return hook;
}

void DefaultPreview(Report& report) {
    QDialog dialog;
    dialog.setWindowTitle(QString::fromStdString(report.Name()));
    auto* layout = new QVBoxLayout(&dialog);
    auto* viewer = new Viewer(&dialog);
    layout->addWidget(viewer);
    viewer->SetReport(&report);
    viewer->Generate();
    dialog.resize(900, 700);
    dialog.exec();
}

} // namespace

void SetPreviewHook(PreviewHook hook) {
    ViewHook() = std::move(hook);
}

void RunPreview(Report& report) {
    if (ViewHook()) {
        ViewHook()(report);
        return;
    }
    DefaultPreview(report);
}

bool Report::Print() {
    if (deviceType_ == dtPDFFile) {
        WritePdf(*this, QString::fromStdString(textFileName_));
        return true;
    }
    if (deviceType_ == dtPrinter) {
        return PrintToPrinter(*this);
    }
    RunPreview(*this);
    return true;
}

} // namespace report
