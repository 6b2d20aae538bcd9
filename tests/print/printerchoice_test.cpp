// The print dialog both kits ask where a document goes, driven as a user would (QTest on the
// offscreen platform), and the scoped replacement tests and hosts answer it with.

#include "print/hooks.h"
#include "print/printerchoice.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using print::PrinterChoiceDialog;
using print::PrinterQueue;
using print::PrintRequest;
using print::PrintTarget;

// Covers the states a row can show: ready and default, disabled with a reason, refusing jobs, and
// plainly ready. Two of the four are ready, so a test can move the choice from escritorio to laser
// and see the answer change.
const std::vector<PrinterQueue> kOffice = {
    {.name = "escritorio", .isDefault = true},
    {.name = "parada", .enabled = false, .reason = "paused"},
    {.name = "recusa", .accepting = false},
    {.name = "laser"},
};

// Returns null when the dialog has no child of that type and object name. Some tests read that
// null as proof that a control was not offered, but the helpers below dereference the result at
// once, so they need a control that exists.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromUtf8(name));
}

// Matches on the queue name kept under Qt::UserRole, because the visible text also carries the
// state: parada is shown as "parada - desativada: paused". An unknown queue gives null.
QListWidgetItem* Item(QWidget& dialog, const std::string& queue) {
    auto* list = Child<QListWidget>(dialog, "lstImpressoras");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString().toStdString() == queue) {
            return list->item(row);
        }
    }
    return nullptr;
}

// An empty string stands for a list with no current row, so the result compares directly with
// Preselection::chosen.
std::string Current(QWidget& dialog) {
    const QListWidgetItem* item = Child<QListWidget>(dialog, "lstImpressoras")->currentItem();
    return item == nullptr ? std::string() : item->data(Qt::UserRole).toString().toStdString();
}

// Sends keystrokes instead of calling setValue, so the dialog reacts as it would to a user.
// Selecting everything first makes the digits replace the old value; otherwise a 3 typed into a
// box holding 1 would join the 1.
void TypeInto(QSpinBox* spin, int value) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
}

// Sends a real mouse event, so a disabled button ignores it, as it would ignore a user.
void Click(QWidget& dialog, const char* button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

TEST(PrinterChoice, ListsEveryQueueWithItsStateAndOnlyReadyOnesCanBeChosen) {
    PrinterChoiceDialog dialog(kOffice, {});
    ASSERT_EQ(Child<QListWidget>(dialog, "lstImpressoras")->count(), 4);
    EXPECT_EQ(Item(dialog, "escritorio")->text(), QStringLiteral("escritorio (padrão)"));
    EXPECT_EQ(Item(dialog, "parada")->text(), QStringLiteral("parada - desativada: paused"));
    EXPECT_EQ(Item(dialog, "recusa")->text(), QStringLiteral("recusa - não aceita trabalhos"));
    for (const char* unready : {"parada", "recusa"}) {
        // A row without Qt::ItemIsEnabled stays visible but can't be picked, so the user still
        // sees why the queue is out of reach.
        EXPECT_FALSE(Item(dialog, unready)->flags() & Qt::ItemIsEnabled) << unready;
    }
    EXPECT_TRUE(Item(dialog, "laser")->flags() & Qt::ItemIsEnabled);
}

struct Preselection {
    const char* name;
    std::vector<PrinterQueue> queues;
    std::string named; // the queue the caller names
    // Empty when no row should be current; the OK button must then be disabled too.
    std::string chosen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Preselection. A failure then shows the case name, not the raw bytes of the struct.
void PrintTo(const Preselection& c, std::ostream* os) {
    *os << c.name;
}

class QueueChosenAtFirst : public ::testing::TestWithParam<Preselection> {};

TEST_P(QueueChosenAtFirst, IsTheNamedReadyQueueElseTheDefaultElseTheFirstReady) {
    const Preselection& c = GetParam();
    PrinterChoiceDialog dialog(c.queues, {.printer = c.named});
    EXPECT_EQ(Current(dialog), c.chosen);
    // No file is typed here, so a chosen queue is the one thing that can enable OK.
    EXPECT_EQ(Child<QPushButton>(dialog, "btnOk")->isEnabled(), !c.chosen.empty());
}

// The default is disabled and the first row refuses jobs, so the choice must pass over both and
// land on laser. Matricial is ready as well but comes later, which shows that list order decides.
const std::vector<PrinterQueue> kDefaultStopped = {
    {.name = "recusa", .accepting = false},
    {.name = "parada", .isDefault = true, .enabled = false},
    {.name = "laser"},
    {.name = "matricial"},
};

// A name that can't be used counts as no name: "parada" is in kOffice but disabled and "sumida" is
// not there, so both end at the default, escritorio. With no queues at all, even the named "laser"
// gives no choice. The names become parts of test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueChosenAtFirst,
    ::testing::Values(Preselection{"NoneNamed", kOffice, "", "escritorio"},
                      Preselection{"NamedReady", kOffice, "laser", "laser"},
                      Preselection{"NamedDisabled", kOffice, "parada", "escritorio"},
                      Preselection{"NamedUnknown", kOffice, "sumida", "escritorio"},
                      Preselection{"DefaultDisabled", kDefaultStopped, "", "laser"},
                      Preselection{"NoneReady", {{.name = "parada", .enabled = false}}, "", ""},
                      Preselection{"NoQueues", {}, "laser", ""}),
    [](const ::testing::TestParamInfo<Preselection>& info) { return info.param.name; });

TEST(PrinterChoice, OffersOnlyWhatTheCallerAsks) {
    // The file field has to be switched off by hand, since a request that leaves it out still gets
    // one, as the last dialog in this test shows. Page range and copies work the other way round
    // and appear only on request.
    PrinterChoiceDialog bare(kOffice, {.file = false});
    EXPECT_EQ(Child<QLineEdit>(bare, "edtArquivo"), nullptr);
    EXPECT_EQ(Child<QSpinBox>(bare, "spnDe"), nullptr);
    EXPECT_EQ(Child<QSpinBox>(bare, "spnCopias"), nullptr);

    // Pages not laid out yet: a range may still be asked for.
    PrinterChoiceDialog unknown(kOffice, {.pageRange = true});
    // An assertion that stops the test, because the next line dereferences the same pointer.
    ASSERT_NE(Child<QSpinBox>(unknown, "spnAte"), nullptr);
    EXPECT_GE(Child<QSpinBox>(unknown, "spnAte")->maximum(), 1000);
    EXPECT_TRUE(Child<QRadioButton>(unknown, "rbTodas")->isChecked());

    // A known page count both caps the last-page box and fills it, so an untouched range ends at
    // page 7.
    PrinterChoiceDialog known(kOffice, {.pageCount = 7, .pageRange = true, .copies = true});
    EXPECT_EQ(Child<QSpinBox>(known, "spnAte")->maximum(), 7);
    EXPECT_EQ(Child<QSpinBox>(known, "spnAte")->value(), 7);
    EXPECT_NE(Child<QLineEdit>(known, "edtArquivo"), nullptr);
    EXPECT_EQ(Child<QSpinBox>(known, "spnCopias")->value(), 1);
}

TEST(PrinterChoice, TheAnswerCarriesTheQueueRangeAndCopiesTheUserSet) {
    PrinterChoiceDialog dialog(kOffice,
                               {.pageCount = 5, .pageRange = true, .file = true, .copies = true});
    dialog.show();
    // Focus and key events need a window that is really on screen, so nothing is typed before it
    // is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Laser is not the preselected queue, so finding it in the answer proves that the user's
    // selection was read.
    Child<QListWidget>(dialog, "lstImpressoras")->setCurrentItem(Item(dialog, "laser"));
    TypeInto(Child<QSpinBox>(dialog, "spnCopias"), 3);
    TypeInto(Child<QSpinBox>(dialog, "spnDe"), 2);
    TypeInto(Child<QSpinBox>(dialog, "spnAte"), 4);
    // Nothing clicked this button: typing in the page boxes alone moves the choice from all pages
    // to a range.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbPaginas")->isChecked());
    Click(dialog, "btnOk");
    const std::optional<PrintTarget> target = dialog.choice();
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->printer, "laser");
    // Printer and port exclude each other in the answer: a queue leaves the port empty, and a file
    // fills the port and leaves the printer empty.
    EXPECT_TRUE(target->port.empty());
    EXPECT_EQ(target->copies, 3);
    EXPECT_EQ(target->fromPage, 2);
    EXPECT_EQ(target->toPage, 4);
}

TEST(PrinterChoice, AFileTypedWinsOverTheQueueAndHoldsOneCopy) {
    PrinterChoiceDialog dialog(kOffice, {.file = true, .copies = true});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Typed before the file name, because the name disables this box. The 2 entered here must not
    // reach the answer, which holds one copy.
    TypeInto(Child<QSpinBox>(dialog, "spnCopias"), 2);
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtArquivo"), QStringLiteral("/tmp/tabela.pdf"));
    EXPECT_FALSE(Child<QSpinBox>(dialog, "spnCopias")->isEnabled());
    Click(dialog, "btnOk");
    const std::optional<PrintTarget> target = dialog.choice();
    ASSERT_TRUE(target.has_value());
    EXPECT_TRUE(target->printer.empty());
    EXPECT_EQ(target->port, "/tmp/tabela.pdf");
    EXPECT_EQ(target->copies, 1);
    EXPECT_EQ(target->fromPage, 0) << "every page";
}

TEST(PrinterChoice, WithNoReadyQueueOnlyAFileCanBeChosen) {
    PrinterChoiceDialog dialog({{.name = "parada", .enabled = false}}, {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* ok = Child<QPushButton>(dialog, "btnOk");
    EXPECT_FALSE(ok->isEnabled());
    // With no queue to print to, the typed file name alone is enough to enable OK.
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtArquivo"), QStringLiteral("nota.prn"));
    EXPECT_TRUE(ok->isEnabled());
    // The dialog could be accepted at this point, so the empty answer comes from cancelling and
    // not from a missing destination.
    Click(dialog, "btnCancelar");
    EXPECT_FALSE(dialog.choice().has_value()) << "a cancelled dialog chooses nothing";
}

TEST(ScopedPrintDialog, AnswersForItsScopeAndPutsThePreviousBack) {
    std::vector<std::string> asked;
    // Builds a handler that logs its own name with the requested printer and returns that name as
    // the port, so both the log and the result tell who answered. The log is held by reference and
    // must outlive both scopes; the name is copied because it is a parameter that ends with this
    // call.
    const auto answer = [&asked](const char* who) {
        return [&asked, who](const PrintRequest& request) {
            asked.push_back(std::string(who) + ":" + request.printer);
            return std::optional(PrintTarget{.port = who});
        };
    };
    const print::ScopedPrintDialog outer(answer("outer"));
    {
        // Takes over until the closing brace, where its destructor puts the outer handler back.
        const print::ScopedPrintDialog inner(answer("inner"));
        EXPECT_EQ(print::ChoosePrinter({.printer = "laser"})->port, "inner");
    }
    EXPECT_EQ(print::ChoosePrinter({.printer = "matricial"})->port, "outer");
    // One entry per call: while the inner handler is in force, the outer one is not asked as well.
    EXPECT_EQ(asked, (std::vector<std::string>{"inner:laser", "outer:matricial"}));
}

} // namespace
