#pragma once
// A banded report over a data pipeline: paper and margins, report units, the fixed bands (page
// header, detail, page footer, summary), groups outermost first, and the output device.

#include "report/band.h"
#include "report/group.h"
#include "report/page.h"
#include "report/units.h"
#include "rtl/exceptions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace report {

class DataSource;

inline constexpr std::string_view dtScreen = "Screen";
inline constexpr std::string_view dtPrinter = "Printer";
inline constexpr std::string_view dtPDFFile = "PDFFile";

enum class Orientation { Portrait, Landscape };

// Paper size and margins in millimetres.
struct PageSetup {
    double PaperWidth = 210.0;
    double PaperHeight = 297.0;
    double MarginLeft = 6.35;
    double MarginTop = 6.35;
    double MarginRight = 6.35;
    double MarginBottom = 6.35;

    void SetA4(Orientation orientation);
    report::Orientation Orientation() const {
        return PaperWidth > PaperHeight ? Orientation::Landscape : Orientation::Portrait;
    }
};

class Report {
public:
    explicit Report(std::string name = "Report");
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const std::string& Name() const { return name_; }

    PageSetup& PrinterSetup() { return setup_; }
    const PageSetup& PrinterSetup() const { return setup_; }

    report::Units UnitsOfMeasure() const { return units_; }
    void SetUnitsOfMeasure(report::Units units) { units_ = units; }

    Band& PageHeader() { return pageHeader_; }
    Band& Detail() { return detail_; }
    Band& PageFooter() { return pageFooter_; }
    Band& Summary() { return summary_; }

    // Adds a group inside the groups added before it (the first group is the outermost).
    Group& AddGroup(std::string name, std::string breakField);
    const std::vector<std::unique_ptr<Group>>& Groups() const { return groups_; }

    Group* FindGroup(std::string_view name) const;
    Band* FindBand(std::string_view name);
    Element* FindElement(std::string_view name);
    // The element called `name` as type T; raises rtl::Exception when there is none of that type.
    template <class T> T& Get(std::string_view name) {
        auto* typed = dynamic_cast<T*>(FindElement(name));
        if (typed == nullptr) {
            throw rtl::Exception("Report element '" + std::string(name) + "' not found");
        }
        return *typed;
    }
    // Every band: page header, the group headers outer to inner, detail, the group footers inner
    // to outer, page footer, summary.
    std::vector<Band*> AllBands();

    DataSource* DataPipeline() const { return pipeline_; }
    void SetDataPipeline(DataSource* pipeline) { pipeline_ = pipeline; }

    // "Screen", "Printer" or "PDFFile"; anything else raises rtl::Exception.
    const std::string& DeviceType() const { return deviceType_; }
    void SetDeviceType(std::string_view device);
    const std::string& TextFileName() const { return textFileName_; }
    void SetTextFileName(std::string file) { textFileName_ = std::move(file); }
    bool ShowPrintDialog() const { return showPrintDialog_; }
    void SetShowPrintDialog(bool on) { showPrintDialog_ = on; }
    bool AllowPrintToFile() const { return allowPrintToFile_; }
    void SetAllowPrintToFile(bool on) { allowPrintToFile_ = on; }
    const std::string& DefaultFileDeviceType() const { return defaultFileDevice_; }
    void SetDefaultFileDeviceType(std::string_view device);
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(std::string name) { printerName_ = std::move(name); }

    // Runs at the start of every generation (print, preview, PDF, dump).
    std::function<void()> BeforePrint;

    // Lays the report out and hands its pages to `sink` one by one.
    void Generate(PageSink& sink);
    // Lays the report out and keeps every page.
    Document Generate();

    // Sends the report to DeviceType: the preview (Screen), the printer (through the print dialog
    // unless ShowPrintDialog is off) or the PDF file TextFileName. Returns false when the user
    // cancelled the print dialog.
    bool Print();

private:
    std::string name_;
    PageSetup setup_;
    report::Units units_ = report::Units::Millimeters; // before the bands, which read it
    Band pageHeader_;
    Band detail_;
    Band pageFooter_;
    Band summary_;
    std::vector<std::unique_ptr<Group>> groups_;
    DataSource* pipeline_ = nullptr;
    std::string deviceType_{dtScreen};
    std::string textFileName_;
    bool showPrintDialog_ = true;
    bool allowPrintToFile_ = false;
    std::string defaultFileDevice_{dtPDFFile};
    std::string printerName_;
};

} // namespace report
