/*
 * These tests drive a live numeric edit with simulated keys, clicks and focus changes, then
 * compare its text, value, beep count and events with what is expected. A fixture builds a fresh
 * window for each test, with the focus on a neighbouring field, so a test decides itself when the
 * edit is entered and left. Entering rewrites the text in fixed form and selects it, so a test
 * that needs its own text or caret sets them after entering. Tables of cases feed the
 * parameterised tests for typing, parsing, range, display and alignment. The separators live in
 * global format settings, which the fixture sets again before each test.
 */
#include "forms/NumEdit.h"

#include "app/application.h"
#include "rtl/format.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "casename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The edit with its beep counted instead of sounded.
class CountingNumEdit : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    // The running total since the edit was built. Nothing resets it, so a test with several steps
    // compares the sum so far.
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// A shown, active window holding the edit and a second field to move the focus to.
class NumEditTest : public ::testing::Test {
protected:
    // Builds the window in an order that matters: format settings first, then the widgets, then
    // activation, and the focus last. Every test therefore starts with the edit unfocused and its
    // text not yet touched by an entry.
    void SetUp() override {
        app::Application().EnsureWindow();
        // Comma for decimals and point for thousands, so 1234.5 reads "1.234,50". The settings are
        // global and are set here each time, so a test does not depend on what ran before it.
        rtl::FormatSettings().DecimalSeparator = ',';
        rtl::FormatSettings().ThousandSeparator = '.';
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        edit_ = new CountingNumEdit(window_.get());
        other_ = new QLineEdit(window_.get());
        layout->addWidget(edit_);
        layout->addWidget(other_);
        window_->resize(240, 80);
        window_->show();
        window_->activateWindow();
        // Qt gives a widget the keyboard focus only in an active window; without this wait the
        // focus checks below would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        // Parks the focus on the neighbour, because an edit that already had it would raise no
        // enter event in EnterEdit.
        other_->setFocus(Qt::OtherFocusReason);
    }

    // Enters as the Tab key would. The assertion leaves only this helper, not the calling test,
    // but it still marks the test as failed.
    void EnterEdit() {
        edit_->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit_->hasFocus());
    }

    // Does not check that the focus really moved: for a value out of range the edit takes it back,
    // and the tests look at that themselves.
    void LeaveEdit() { other_->setFocus(Qt::TabFocusReason); }

    // '\b' is Backspace, '\x03' copy (Ctrl+C), '\x16' paste (Ctrl+V); anything else is typed.
    void Type(const std::string& keys) {
        // Sends a press and a release for each character, so the edit handles them one by one and
        // may beep for each.
        for (const char key : keys) {
            if (key == '\b') {
                QTest::keyClick(edit_, Qt::Key_Backspace);
            } else if (key == '\x03') {
                QTest::keyClick(edit_, Qt::Key_C, Qt::ControlModifier);
            } else if (key == '\x16') {
                QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClick(edit_, key);
            }
        }
    }

    // Owns everything below: the edit, the other field and the layout are its children and are
    // deleted with it. The two raw pointers must not be deleted separately.
    std::unique_ptr<QWidget> window_;
    CountingNumEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

// --- Typing -------------------------------------------------------------------------------------

struct TypingCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    const char* start; // text before typing
    int caret;         // caret position, or -1 for the whole text selected
    // Set before the edit is entered, since changing the decimals rewrites the text.
    int decimals;
    const char* keys;
    const char* text; // text after typing
    double value;
    // Refused keys only; a key that is accepted, or that changes nothing, such as minus on zero,
    // adds none.
    int beeps;
};

// The caret decides many of these. In "1,23" with caret 3, a 4 gives "1,243", which is cut to two
// decimals as "1,24"; at caret 4 the same key has no room and beeps. In "12345" with caret 1, a
// comma gives "1,2345" and then "1,23". For the sign, "15" with caret 1 becomes "-15" with caret
// 2, so a following 7 lands after the 1 and gives "-175".
const TypingCase kTypingCases[] = {
    {"PointBecomesTheSeparator", "0,00", -1, 2, "1.5", "1,5", 1.5, 0},
    {"CommaIsTheSeparator", "0,00", -1, 2, "1,5", "1,5", 1.5, 0},
    {"SeparatorRefusedWithoutDecimals", "12", 2, 0, ".", "12", 12, 1},
    {"CommaRefusedWithoutDecimals", "12", 2, 0, ",", "12", 12, 1},
    {"DigitPastTheDecimalsAtTheEndBeeps", "1,23", 4, 2, "4", "1,23", 1.23, 1},
    {"DigitInsideFullDecimalsDropsTheLastOne", "1,23", 3, 2, "4", "1,24", 1.24, 0},
    {"DigitBeforeTheSeparatorIsFree", "1,23", 1, 2, "5", "15,23", 15.23, 0},
    {"SecondSeparatorMovesTheCaretPastTheFirst", "12,5", 1, 2, ",9", "12,95", 12.95, 0},
    {"SeparatorCutsTheTailToTheDecimals", "12345", 1, 2, ",", "1,23", 1.23, 0},
    {"SeparatorReplacingTheWholeText", "12,5", -1, 2, ",7", ",7", 0.7, 0},
    {"MinusMakesPositiveNegative", "15", 2, 2, "-", "-15", -15, 0},
    {"MinusTwiceRestoresTheSign", "15", 2, 2, "--", "15", 15, 0},
    {"MinusOnZeroChangesNothing", "0", 1, 2, "-", "0", 0, 0},
    {"MinusReplacesTheWholeSelection", "15", -1, 2, "-5", "-5", -5, 0},
    {"CaretFollowsTheDigitsWhenTheSignComes", "15", 1, 2, "-7", "-175", -175, 0},
    {"CaretFollowsTheDigitsWhenTheSignGoes", "-15", 3, 2, "-7", "157", 157, 0},
    {"NothingInFrontOfTheMinusSign", "-15", 0, 2, "3", "-15", -15, 1},
    {"LettersAndBlanksRefused", "12", 2, 2, "a x", "12", 12, 3},
    {"BackspaceAtTheEndOfFullDecimals", "1,23", 4, 2, "\b", "1,2", 1.2, 0},
    {"BackspaceInsideFullDecimalsErasesOneDigit", "1,23", 3, 2, "\b", "1,3", 1.3, 0},
    {"CopyLeavesFullDecimalsAlone", "1,23", 3, 2, "\x03", "1,23", 1.23, 0},
    {"TypingAfterFocusReplacesTheValue", "0,00", -1, 3, "7.125", "7,125", 7.125, 0},
};

// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditTyping : public NumEditTest, public ::testing::WithParamInterface<TypingCase> {};

// Decimals, entry, text, caret and keys follow in that order, because each of the first two steps
// rewrites the text or the selection that the later ones set.
TEST_P(NumEditTyping, KeysGiveTextAndValue) {
    const TypingCase& c = GetParam();
    edit_->SetDecimals(c.decimals);
    EnterEdit();
    // Placed after the entry on purpose: entering would turn "12,5" into fixed text and select it
    // all, and the case's caret would be lost.
    edit_->setText(QString::fromUtf8(c.start));
    if (c.caret < 0) {
        edit_->selectAll();
    } else {
        edit_->setCursorPosition(c.caret);
    }
    Type(c.keys);
    EXPECT_EQ(edit_->text().toStdString(), c.text);
    // Compared apart from the text, since the two can differ in form: ",7" stays as typed but
    // counts as 0.7.
    EXPECT_DOUBLE_EQ(edit_->Value(), c.value);
    EXPECT_EQ(edit_->beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Keys, NumEditTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A paste obeys the same limit as a typed digit: with the caret at 4, behind both decimals, the 9
// has no place, so the text stays and one beep follows.
TEST_F(NumEditTest, PasteAtTheEndOfFullDecimalsIsRefused) {
    EnterEdit();
    QApplication::clipboard()->setText(QStringLiteral("9"));
    edit_->setText(QStringLiteral("1,23"));
    edit_->setCursorPosition(4);
    Type("\x16");
    EXPECT_EQ(edit_->text(), QStringLiteral("1,23"));
    EXPECT_EQ(edit_->beeps, 1);
}

// The handler receives the key by reference before the edit filters it. It sees the point as
// typed, not the comma it becomes, and can replace the key or clear it with a null character.
TEST_F(NumEditTest, KeyPressHandlerSeesTheRawKeyAndMayChangeOrDropIt) {
    std::vector<QChar> seen;
    edit_->OnKeyPress = [&](TNumEdit&, QChar& key) {
        seen.push_back(key);
        if (key == QLatin1Char('x')) {
            key = QLatin1Char('9');
        } else if (key == QLatin1Char('5')) {
            key = QChar();
        }
    };
    EnterEdit();
    Type("1x5.");
    EXPECT_EQ(seen, (std::vector<QChar>{QLatin1Char('1'), QLatin1Char('x'), QLatin1Char('5'),
                                        QLatin1Char('.')}));
    // Traced: 1 is kept, x is turned into 9, 5 is dropped, and the point becomes the comma, giving
    // "19,". The dropped key makes no beep, and neither does the x, although a letter left
    // unchanged would.
    EXPECT_EQ(edit_->text(), QStringLiteral("19,"));
    EXPECT_EQ(edit_->beeps, 0);
}

// The sign key edits the text by a path of its own rather than inserting a character, so read-only
// has to hold for it as well as for the digit.
TEST_F(NumEditTest, ReadOnlyEditIgnoresTheSignKey) {
    edit_->SetValue(15);
    edit_->setReadOnly(true);
    EnterEdit();
    edit_->setCursorPosition(1);
    Type("-7");
    EXPECT_EQ(edit_->text(), QStringLiteral("15,00"));
}

// --- Parsing ------------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    double value;
};

// Builds the name from the index and the text, because texts such as "-" or the empty one cannot
// serve as test names alone.
std::string ParseCaseName(const ::testing::TestParamInfo<ParseCase>& info) {
    return qordatest::CaseName(info.index, info.param.text);
}

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NumEditParsing : public NumEditTest, public ::testing::WithParamInterface<ParseCase> {};

// Sets the text from code while the edit is unfocused, so no key filter runs and the parser must
// cope with whatever it is given.
TEST_P(NumEditParsing, TextGivesValue) {
    edit_->setText(QString::fromUtf8(GetParam().text));
    EXPECT_DOUBLE_EQ(edit_->Value(), GetParam().value);
}

// Characters that do not fit are skipped, not treated as errors: "a1b2" gives 12 and "1.234,56"
// loses its point. Only the first decimal separator counts, so "1,2,3" is 1.23. A minus counts
// only as the very first character, so " -3" gives 3 and "5-" gives 5. Text without digits gives
// 0.
INSTANTIATE_TEST_SUITE_P(Texts, NumEditParsing,
                         ::testing::Values(ParseCase{"1.234,56", 1234.56}, ParseCase{"-", 0},
                                           ParseCase{"", 0}, ParseCase{"-12,5", -12.5},
                                           ParseCase{"1,2,3", 1.23}, ParseCase{"a1b2", 12},
                                           ParseCase{"5-", 5}, ParseCase{" -3", 3},
                                           ParseCase{",5", 0.5}, ParseCase{"7,", 7}),
                         ParseCaseName);

// Swaps the two separators after the edit was built, which shows that the edit reads the settings
// when it needs them instead of keeping those from its construction.
TEST_F(NumEditTest, PointSeparatorSettingsParseAndType) {
    rtl::FormatSettings().DecimalSeparator = '.';
    rtl::FormatSettings().ThousandSeparator = ',';
    edit_->setText(QStringLiteral("1,234.5"));
    EXPECT_DOUBLE_EQ(edit_->Value(), 1234.5);
    EnterEdit();
    // Entering has selected the old text, so the 2 replaces it all; the comma is then taken as the
    // decimal key and written as the point.
    Type("2,5");
    EXPECT_EQ(edit_->text(), QStringLiteral("2.5"));
    rtl::FormatSettings().DecimalSeparator = ',';
    rtl::FormatSettings().ThousandSeparator = '.';
}

// --- Value and Decimals -------------------------------------------------------------------------

TEST_F(NumEditTest, ValueWritesFixedTextAndSelectsAllWhenFocused) {
    edit_->SetValue(1234.5);
    EXPECT_EQ(edit_->text(), QStringLiteral("1234,50"));
    EnterEdit();
    // 7.125 is exact in binary, so this is a true tie. The result "-7,13" shows ties rounding away
    // from zero; rounding to even would give "-7,12".
    edit_->SetValue(-7.125);
    EXPECT_EQ(edit_->text(), QStringLiteral("-7,13"));
    EXPECT_EQ(edit_->selectedText(), edit_->text());
}

// Each change formats the present text's value again, so lost digits do not come back: 1,239
// becomes 1,24, then 1, and four decimals then show 1,0000.
TEST_F(NumEditTest, DecimalsRewriteTheText) {
    edit_->SetDecimals(3);
    edit_->SetValue(1.239);
    EXPECT_EQ(edit_->text(), QStringLiteral("1,239"));
    edit_->SetDecimals(2);
    EXPECT_EQ(edit_->text(), QStringLiteral("1,24"));
    edit_->SetDecimals(0);
    EXPECT_EQ(edit_->text(), QStringLiteral("1"));
    edit_->SetDecimals(4);
    EXPECT_EQ(edit_->text(), QStringLiteral("1,0000"));
}

// --- Focus --------------------------------------------------------------------------------------

TEST_F(NumEditTest, EnteringShowsFixedTextAllSelectedAndRaisesOnEnter) {
    int entered = 0;
    edit_->OnEnter = [&](TNumEdit& sender) {
        EXPECT_EQ(&sender, edit_);
        ++entered;
    };
    edit_->SetValue(1234.5);
    // Puts a grouped text with one decimal in the edit, so that the rewrite on entry to "1234,50"
    // can be seen.
    edit_->setText(QStringLiteral("1.234,5"));
    EnterEdit();
    EXPECT_EQ(edit_->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit_->selectedText(), edit_->text());
    EXPECT_EQ(entered, 1);
}

// The first click both gives the focus and selects everything. The press that brings the focus
// must not then clear the selection by placing the caret.
TEST_F(NumEditTest, ClickingIntoTheEditSelectsAll) {
    edit_->SetValue(42);
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(5, edit_->height() / 2));
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->selectedText(), QStringLiteral("42,00"));
    // A click once inside places the caret as usual.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(5, edit_->height() / 2));
    EXPECT_FALSE(edit_->hasSelectedText());
}

// Bounds are inclusive, and two zero bounds together mean that there is no range. A single zero
// bound still counts.
struct RangeCase {
    const char* name;
    double minValue;
    double maxValue;
    double value;
    bool inRange;
};

// With minimum 1 and maximum 0, the value 5 exceeds the maximum and is refused; if zero alone
// meant "no bound", it would pass. Likewise -1 fails against 0 to 10.
const RangeCase kRangeCases[] = {
    {"NoRangeWhenBothBoundsAreZero", 0, 0, -99999, true},
    {"ZeroMaximumStillApplies", 1, 0, 5, false},
    {"ZeroMinimumStillApplies", 0, 10, -1, false},
    {"LowerBoundIncluded", 1, 10, 1, true},
    {"UpperBoundIncluded", 1, 10, 10, true},
    {"AboveTheUpperBound", 1, 10, 10.01, false},
    {"NegativeRange", -5, -1, -3, true},
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditRange : public NumEditTest, public ::testing::WithParamInterface<RangeCase> {};

// Leaving has two outcomes that exclude each other: in range, the exit event is raised and the
// focus moves on; out of range, only the other event is raised, and the edit takes the focus back
// with its text selected.
TEST_P(NumEditRange, LeavingChecksTheRange) {
    const RangeCase& c = GetParam();
    int exits = 0;
    int outOfRange = 0;
    edit_->OnExit = [&](TNumEdit&) { ++exits; };
    edit_->OnOutOfRange = [&](TNumEdit& sender) {
        EXPECT_EQ(&sender, edit_);
        ++outOfRange;
    };
    edit_->SetMinValue(c.minValue);
    edit_->SetMaxValue(c.maxValue);
    edit_->SetValue(c.value);
    EnterEdit();
    LeaveEdit();
    EXPECT_EQ(exits, c.inRange ? 1 : 0);
    EXPECT_EQ(outOfRange, c.inRange ? 0 : 1);
    EXPECT_EQ(edit_->hasFocus(), !c.inRange);
    // The cast gives both branches a common pointer type; the two widget classes do not convert to
    // each other.
    EXPECT_EQ(QApplication::focusWidget(), c.inRange ? static_cast<QWidget*>(other_) : edit_);
    if (!c.inRange) {
        EXPECT_EQ(edit_->selectedText(), edit_->text());
    }
    // With a handler for the range event set, the edit leaves the reaction to it and does not
    // beep.
    EXPECT_EQ(edit_->beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Bounds, NumEditRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumEditTest, OutOfRangeWithoutHandlerBeepsAndKeepsTheFocusOnTab) {
    int exits = 0;
    edit_->OnExit = [&](TNumEdit&) { ++exits; };
    edit_->SetMinValue(1);
    edit_->SetMaxValue(10);
    EnterEdit();
    // Entering selected the old text, so these keys replace it and the value is 25, above the
    // maximum of 10.
    Type("25");
    QTest::keyClick(edit_, Qt::Key_Tab);
    EXPECT_EQ(edit_->beeps, 1);
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(edit_->selectedText(), QStringLiteral("25"));
    // Corrected, the same key leaves and raises the exit event.
    Type("7");
    // The refusal left "25" selected, so the 7 replaced it instead of making 257. The beep count
    // below stays at 1 from the first attempt.
    QTest::keyClick(edit_, Qt::Key_Tab);
    EXPECT_TRUE(other_->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(edit_->beeps, 1);
}

// Hiding a focused widget also takes its focus away. The value is still 0, below the minimum of 1,
// so a range check at this point would raise the event.
TEST_F(NumEditTest, HidingTheEditChecksNoRange) {
    int outOfRange = 0;
    edit_->OnOutOfRange = [&](TNumEdit&) { ++outOfRange; };
    edit_->SetMinValue(1);
    edit_->SetMaxValue(10);
    EnterEdit();
    edit_->hide();
    EXPECT_EQ(outOfRange, 0);
    EXPECT_EQ(edit_->beeps, 0);
}

// A handler runs inside Qt's focus event, and an exception must not travel through Qt's event
// code. It is passed to the application's error handler, and the focus change still completes.
TEST_F(NumEditTest, ExitHandlerThatThrowsDoesNotEscapeTheFocusChange) {
    std::vector<std::string> errors;
    app::Application().SetOnException(
        [&](const std::exception& e) { errors.emplace_back(e.what()); });
    edit_->OnExit = [](TNumEdit&) { throw std::runtime_error("field check failed"); };
    EnterEdit();
    LeaveEdit();
    // The handler refers to the local list of errors, so it must be removed before the test
    // returns.
    app::Application().SetOnException({});
    EXPECT_EQ(errors, std::vector<std::string>{"field check failed"});
    EXPECT_TRUE(other_->hasFocus());
}

// --- Unfocused display --------------------------------------------------------------------------

struct DisplayCase {
    double value;
    int decimals;
    bool grouped;
    const char* text;
};

std::string DisplayCaseName(const ::testing::TestParamInfo<DisplayCase>& info) {
    return qordatest::CaseName(info.index, info.param.value, info.param.decimals,
                               info.param.grouped);
}

// Gives the inputs in a failure message; the expected text is printed by the comparison itself.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.value << " decimals " << c.decimals << (c.grouped ? " grouped" : " fixed");
}

class NumEditDisplay : public NumEditTest, public ::testing::WithParamInterface<DisplayCase> {};

// The edit is never entered here, because the grouped form belongs to the unfocused display alone.
TEST_P(NumEditDisplay, PaintedText) {
    const DisplayCase& c = GetParam();
    edit_->SetDecimals(c.decimals);
    edit_->SetShowSeparator(c.grouped);
    edit_->SetValue(c.value);
    EXPECT_EQ(edit_->DisplayText().toStdString(), c.text);
}

// Rounding comes before grouping: 999.999 at two decimals becomes 1000.00 and so gains a thousands
// point. 1234.5 without decimals gives "1.235", again a tie going away from zero.
INSTANTIATE_TEST_SUITE_P(Formats, NumEditDisplay,
                         ::testing::Values(DisplayCase{1234.5, 2, true, "1.234,50"},
                                           DisplayCase{1234.5, 2, false, "1234,50"},
                                           DisplayCase{-1234567.891, 2, true, "-1.234.567,89"},
                                           DisplayCase{-1234567.891, 2, false, "-1234567,89"},
                                           DisplayCase{1234.5, 0, true, "1.235"},
                                           DisplayCase{999.999, 2, true, "1.000,00"},
                                           DisplayCase{0, 3, true, "0,000"},
                                           DisplayCase{-0.5, 1, false, "-0,5"},
                                           DisplayCase{12, 0, false, "12"}),
                         DisplayCaseName);

// Relies on the edit's defaults of two decimals and grouping switched on, which this test does not
// set.
TEST_F(NumEditTest, FocusShowsFixedTextAndLeavingShowsGroupedAgain) {
    edit_->SetValue(1234.5);
    EXPECT_EQ(edit_->DisplayText(), QStringLiteral("1.234,50"));
    EnterEdit();
    EXPECT_EQ(edit_->text(), QStringLiteral("1234,50"));
    Type("98765,4");
    LeaveEdit();
    EXPECT_EQ(edit_->DisplayText(), QStringLiteral("98.765,40"));
}

// Columns of the edit's image holding text ink (pixels clearly darker than the background).
struct Ink {
    // Stays -1 when no ink is found, which the tests check before they use the other fields.
    int left = -1;
    int right = -1;
    int darkest = 255;
};

// Renders the widget and scans it column by column. Three pixels on each side are left out to
// avoid the frame, and a pixel counts as ink when it is more than 40 grey levels darker than a
// sample near the top middle.
Ink InkOf(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const QRgb background = image.pixel(image.width() / 2, 3);
    const int backgroundLevel = qGray(background);
    Ink ink;
    for (int x = 3; x < image.width() - 3; ++x) {
        for (int y = 3; y < image.height() - 3; ++y) {
            const int level = qGray(image.pixel(x, y));
            if (level < backgroundLevel - 40) {
                ink.left = ink.left < 0 ? x : ink.left;
                // Columns are visited from left to right, so the latest hit is the rightmost one.
                ink.right = x;
                ink.darkest = std::min(ink.darkest, level);
            }
        }
    }
    return ink;
}

struct AlignmentCase {
    const char* name;
    TAlignment alignment;
    Qt::Alignment editAlignment;
};

void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditAlignment : public NumEditTest, public ::testing::WithParamInterface<AlignmentCase> {};

// Checks the painted pixels as well as the property, since the unfocused text has its own
// rectangle. The ink may pass that rectangle by one pixel.
TEST_P(NumEditAlignment, UnfocusedTextIsPlacedByTheAlignment) {
    const AlignmentCase& c = GetParam();
    edit_->SetValue(7);
    edit_->SetAlignment(c.alignment);
    // The mask removes the vertical flags, which would otherwise make the comparison fail.
    EXPECT_EQ(edit_->alignment() & Qt::AlignHorizontal_Mask, c.editAlignment);
    const QRect place = edit_->DisplayTextRect();
    const int width = edit_->width();
    const Ink ink = InkOf(*edit_);
    ASSERT_GE(ink.left, 0) << "nothing painted";
    EXPECT_GE(ink.left, place.left() - 1);
    EXPECT_LE(ink.right, place.right() + 1);
    // The limits are fractions of the edit's width, so they hold whatever width the layout gives.
    // A short text is used so that the three placements stay clearly apart.
    switch (c.alignment) {
    case TAlignment::taLeftJustify:
        EXPECT_LT(ink.left, width / 8);
        break;
    case TAlignment::taRightJustify:
        EXPECT_GT(ink.right, width * 7 / 8);
        break;
    case TAlignment::taCenter:
        EXPECT_NEAR((ink.left + ink.right) / 2.0, width / 2.0, 4.0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, NumEditAlignment,
    ::testing::Values(AlignmentCase{"Left", TAlignment::taLeftJustify, Qt::AlignLeft},
                      AlignmentCase{"Right", TAlignment::taRightJustify, Qt::AlignRight},
                      AlignmentCase{"Centre", TAlignment::taCenter, Qt::AlignHCenter}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the darkest pixels of the same text in both states. Fixed limits leave room for
// different fonts and styles: enabled text must be darker than 80, and disabled text more than 60
// levels lighter than that.
TEST_F(NumEditTest, DisabledEditPaintsGreyText) {
    edit_->SetValue(888);
    const Ink enabled = InkOf(*edit_);
    edit_->setEnabled(false);
    const Ink disabled = InkOf(*edit_);
    ASSERT_GE(enabled.left, 0);
    ASSERT_GE(disabled.left, 0);
    EXPECT_LT(enabled.darkest, 80);
    EXPECT_GT(disabled.darkest, enabled.darkest + 60);
}

} // namespace
