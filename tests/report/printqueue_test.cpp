// The report kit's printer paths on the private CUPS scheduler of the test scripts: a queue that
// is missing, disabled or rejecting jobs gets no job, whichever path prints (the report's own
// Print, the viewer's print button, a printer already set up), and the error names the queue; a
// ready queue receives the pages.

#include "../support/cupspeer.h"

#include "print/errors.h"
#include "print/hooks.h"
#include "print/printerchoice.h"
#include "report/devices.h"
#include "report/viewer.h"
#include "support.h"

#include <QApplication>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

using namespace reporttest;

namespace {

// Prints a three-row report through a CUPS scheduler and checks both sides: the error the caller
// sees and what reached the queue's device. The fixture prepares the report for a printer with the
// dialog off, and each test then names a queue or lets a dialog supply one. A parameterised test
// crosses the ways of printing with the unready queues. Tests that inspect a device clear it
// before printing, so bytes from an earlier test can't count, and those expecting pages wait for
// the queue before reading.
class ReportOnCups : public ::testing::Test {
protected:
    void SetUp() override {
        QORDA_NEED_CUPS_PEER();
        EnsureApp();
        rpt.Detail().SetHeight(5);
        AddField(rpt.Detail(), "desc", "DESC", 10, 0.5, 80, 4);
        for (int i = 1; i <= 3; ++i) {
            data.AddRow({"PRODUTO " + std::to_string(i)});
        }
        rpt.SetDataPipeline(&data);
        rpt.SetDeviceType(report::dtPrinter);
        rpt.SetShowPrintDialog(false);
    }

    // Declared before rpt, which is given its address: members are destroyed in reverse order, so
    // the data outlives the report.
    report::MemoryDataSource data{{"DESC"}};
    report::Report rpt;
};

// The ways a report reaches a printer.
struct PrintPath {
    const char* name;
    std::function<void(report::Report&)> print;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const PrintPath& path, std::ostream* os) {
    *os << path.name;
}

const PrintPath kPaths[] = {
    {"ReportPrint", [](report::Report& r) { r.Print(); }},
    {"ViewerPrintButton",
     [](report::Report& r) {
         report::Viewer viewer;
         viewer.SetReport(&r);
         viewer.Generate();
         viewer.Print();
     }},
    {"PrinterSetUpByTheCaller",
     [](report::Report& r) {
         // Here the queue is set on the QPrinter itself, so PrintReport receives a printer already
         // bound to it.
         QPrinter printer(QPrinter::HighResolution);
         printer.setPrinterName(QString::fromStdString(r.PrinterName()));
         report::PrintReport(r, printer);
     }},
};

struct UnreadyQueue {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    const char* queue;
    const char* state; // what the message says of the queue
};

void PrintTo(const UnreadyQueue& unready, std::ostream* os) {
    *os << unready.queue;
}

const UnreadyQueue kUnready[] = {
    {"Disabled", "parada", "está desativada"},
    {"Rejecting", "recusa", "não está aceitando trabalhos"},
};

class UnreadyQueueGetsNoJob
    : public ReportOnCups,
      public ::testing::WithParamInterface<std::tuple<PrintPath, UnreadyQueue>> {};

TEST_P(UnreadyQueueGetsNoJob, AndTheErrorNamesTheQueue) {
    const auto& [path, unready] = GetParam();
    qordatest::ClearCupsDevice(unready.queue);
    rpt.SetPrinterName(unready.queue);
    try {
        path.print(rpt);
        // FAIL returns from the test, so the queue and device checks below run only after the
        // expected exception.
        FAIL() << "printed to an unready queue";
    } catch (const print::EPrintError& e) {
        const std::string message = e.what();
        // The quotes are part of the search: for parada the message must contain "parada", not
        // just the bare word.
        EXPECT_NE(message.find(std::string("\"") + unready.queue + "\""), std::string::npos)
            << message;
        EXPECT_NE(message.find(unready.state), std::string::npos) << message;
    }
    EXPECT_EQ(qordatest::PendingCupsJobs(unready.queue), QString()) << "a job was queued";
    // A job that had already left the queue would no longer be pending, but its bytes would show
    // here.
    EXPECT_TRUE(qordatest::CupsDeviceBytes(unready.queue).isEmpty());
}

// Three paths by two queues give six tests, with suffixes such as ReportPrint_Disabled.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnreadyQueueGetsNoJob,
    ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::ValuesIn(kUnready)),
    [](const ::testing::TestParamInfo<UnreadyQueueGetsNoJob::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_F(ReportOnCups, AMissingQueueIsRefusedByName) {
    rpt.SetPrinterName("qorda_no_such_queue");
    try {
        rpt.Print();
        FAIL() << "printed to a queue the spooler does not know";
    } catch (const print::EPrintError& e) {
        EXPECT_EQ(std::string(e.what()), "A impressora \"qorda_no_such_queue\" não existe.");
    }
}

// A queue chosen in the print dialog is asked too: the dialog lists unready queues as well.
TEST_F(ReportOnCups, AnUnreadyQueueChosenInTheDialogGetsNoJob) {
    qordatest::ClearCupsDevice("parada");
    rpt.SetShowPrintDialog(true);
    // Answers at once with the disabled queue, with no window shown; the report itself is given no
    // printer name.
    const print::ScopedPrintDialog dialog([](const print::PrintRequest&) {
        return std::optional(print::PrintTarget{.printer = "parada"});
    });
    EXPECT_THROW(rpt.Print(), print::EPrintError);
    EXPECT_EQ(qordatest::PendingCupsJobs("parada"), QString());
}

// The user picks the queue in the print dialog, which lists the spooler's queues.
TEST_F(ReportOnCups, AQueuePickedInThePrintDialogReceivesThePages) {
    qordatest::ClearCupsDevice("escritorio");
    const print::ScopedSpooler cups(print::MakeCupsSpooler());
    const print::ScopedPrintDialog production(print::AskWhereToPrint);
    rpt.SetShowPrintDialog(true);
    // Queued before Print because the modal dialog blocks there; the timer fires inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<print::PrinterChoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no print dialog";
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstImpressoras"));
        for (int row = 0; row < list->count(); ++row) {
            // Matches the queue name stored in the item's data, so the visible label may differ.
            if (list->item(row)->data(Qt::UserRole).toString() == QStringLiteral("escritorio")) {
                list->setCurrentRow(row);
            }
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    ASSERT_TRUE(rpt.Print());
    // Print can return before the scheduler has delivered the job, so the device is read only
    // after this wait.
    ASSERT_TRUE(qordatest::WaitForCupsQueue("escritorio"));
    EXPECT_TRUE(qordatest::CupsDeviceBytes("escritorio").startsWith("%PDF"));
}

TEST_F(ReportOnCups, AReadyQueueReceivesThePages) {
    qordatest::ClearCupsDevice("escritorio");
    rpt.SetPrinterName("escritorio");
    ASSERT_TRUE(rpt.Print());
    ASSERT_TRUE(qordatest::WaitForCupsQueue("escritorio"));
    EXPECT_TRUE(qordatest::CupsDeviceBytes("escritorio").startsWith("%PDF"));
}

} // namespace
