/*
 * Runs a number entry box whose text is its only store: Value parses the text on demand and
 * SetValue rewrites it. A key press goes through TypedCharacter, then OnKeyPress, then FilterKey,
 * which refuses it, turns it into a sign or caret change, or makes room and lets Apply carry it
 * out. Gaining the focus rewrites the text in plain notation and selects it; losing it checks the
 * range and either raises OnExit or takes the focus back. While unfocused, paintEvent draws
 * DisplayText itself, so grouping is shown without being put in the text.
 */
#include "forms/NumEdit.h"

#include "app/guard.h"
#include "rtl/format.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <string>

namespace {

// The edit leaves this many pixels between its contents rectangle and the text.
constexpr int kEditTextMargin = 2;
// The runtime's fixed and number formats print at most this many decimals.
constexpr int kMaxPrintedDecimals = 18;

QChar DecimalSeparator() {
    return QChar::fromLatin1(rtl::FormatSettings().DecimalSeparator);
}

// "0.00" (fixed) or "#,##0.00" (grouped thousands) with `decimals` decimals.
std::string NumberMask(bool grouped, int decimals) {
    std::string mask = grouped ? "#,##0" : "0";
    // Decimals may be as high as 255; the mask then still ends at 18 zeros, and 0 decimals leave
    // out the point as well.
    const int printed = std::min(decimals, kMaxPrintedDecimals);
    if (printed > 0) {
        mask += '.';
        mask.append(static_cast<std::size_t>(printed), '0');
    }
    return mask;
}

Qt::Alignment EditAlignment(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taLeftJustify:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TAlignment::taRightJustify:
        break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(EditAlignment(alignment_));
    SetValue(0);
}

// The leading "0" lets an empty box parse as zero. With a comma as separator, "-1.234,50" is
// collected as "01234,50" and comes back as -1234.5; text that still fails to parse counts as 0.
double TNumEdit::Value() const {
    const QString raw = text();
    const QChar separator = DecimalSeparator();
    // Digits and the first separator only: grouping, blanks, signs and letters drop out.
    QString digits = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : raw) {
        if (IsDigit(c)) {
            digits += c;
        } else if (c == separator && !hasSeparator) {
            digits += c;
            hasSeparator = true;
        }
    }
    double value = 0;
    if (!rtl::TryStrToFloat(digits.toStdString(), value)) {
        value = 0;
    }
    if (digits != QLatin1String("0") && raw.startsWith(QLatin1Char('-'))) {
        value = -value;
    }
    return value;
}

void TNumEdit::SetValue(double value) {
    setText(QString::fromStdString(rtl::FormatFloat(NumberMask(false, decimals_), value)));
    if (hasFocus()) {
        selectAll();
    }
    update();
}

void TNumEdit::SetDecimals(int decimals) {
    decimals_ = std::clamp(decimals, 0, 255);
    // The text is the store, so digits cut off by a smaller count are gone: going from 2 decimals
    // to 0 and back does not restore them.
    SetValue(Value());
}

void TNumEdit::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    setAlignment(EditAlignment(alignment));
    if (hasFocus()) {
        selectAll();
    }
    update();
}

void TNumEdit::SetShowSeparator(bool show) {
    showSeparator_ = show;
    update();
}

bool TNumEdit::InRange() const {
    if (minValue_ == 0 && maxValue_ == 0) {
        return true;
    }
    const double value = Value();
    return minValue_ <= value && value <= maxValue_;
}

QString TNumEdit::DisplayText() const {
    return QString::fromStdString(rtl::FormatFloat(NumberMask(showSeparator_, decimals_), Value()));
}

QColor TNumEdit::DisplayColor() const {
    return isEnabled() ? palette().color(QPalette::Text)
                       : palette().color(QPalette::Disabled, QPalette::Text);
}

// The left margin is the distance from the widget's edge to the style's contents rectangle plus 2.
// In a widget 100 wide with a text of 30 and a margin of 5, x is 5 when left-aligned, 100 - 30 - 5
// - 1 = 64 when right-aligned and 35 when centred, where the margin plays no part.
QRect TNumEdit::DisplayTextRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    const QRect area = rect();
    const int leftMargin = contents.left() - area.left() + kEditTextMargin;
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(DisplayText());
    int x = area.left() + leftMargin;
    if (alignment_ == TAlignment::taRightJustify) {
        x = area.left() + area.width() - width - leftMargin - 1;
    } else if (alignment_ == TAlignment::taCenter) {
        x = (area.left() + area.left() + area.width() - width) / 2;
    }
    // Vertically the text sits where the edit puts it while focused, so it does not jump.
    const int y = contents.top() + (contents.height() - metrics.height() + 1) / 2;
    return {x, y, width, metrics.height()};
}

void TNumEdit::Beep() {
    QApplication::beep();
}

bool TNumEdit::TypedCharacter(const QKeyEvent& event, QChar& key) {
    // The clipboard sequences are tested before the key switch because a platform may bind them to
    // other keys: on Windows Shift+Delete is Cut and would otherwise leave through the Key_Delete
    // case.
    if (event.matches(QKeySequence::Copy)) {
        key = QChar(kCopy);
        return true;
    }
    if (event.matches(QKeySequence::Paste)) {
        key = QChar(kPaste);
        return true;
    }
    if (event.matches(QKeySequence::Cut)) {
        key = QChar(kCut);
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Backspace:
        key = QChar(kBackspace);
        return true;
    // Editing and navigation keys that type nothing go to the edit as they are; Enter and Esc
    // stay with the window.
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    key = text.front();
    return true;
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    QChar key;
    if (isReadOnly() || !TypedCharacter(*event, key)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted before the filter runs, so a refused or dropped key does not travel on to the
    // parent widget.
    event->accept();
    if (OnKeyPress) {
        app::Guarded([&] { OnKeyPress(*this, key); });
        if (key.isNull()) {
            return;
        }
    }
    FilterKey(key);
}

// The order matters. Comma and point first become the current separator, so the later steps see
// one character for both. The minus then toggles the sign, unless the whole text is selected, in
// which case it is inserted and replaces the text. Room for a decimal is made last, just before
// Apply inserts.
void TNumEdit::FilterKey(QChar key) {
    const QChar separator = DecimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        key = separator;
    }
    if (Refused(key)) {
        Beep();
        return;
    }
    if (key == QLatin1Char('-') && !WholeTextSelected()) {
        ToggleSign();
        return;
    }
    if (key == separator && !PlaceDecimalSeparator()) {
        return;
    }
    if (!MakeRoomForDecimal(key)) {
        Beep();
        return;
    }
    Apply(key);
}

bool TNumEdit::Refused(QChar key) const {
    const bool known = IsDigit(key) || key == QLatin1Char('-') || key == QLatin1Char(',') ||
                       key == QLatin1Char('.') || key == DecimalSeparator() || key == kBackspace ||
                       key == kCopy || key == kPaste || key == kCut;
    if (!known) {
        return true;
    }
    // Nothing may be typed in front of the minus sign.
    if (key != QLatin1Char('-') && Caret() == 0 && !hasSelectedText() && Value() < 0) {
        return true;
    }
    return key == DecimalSeparator() && decimals_ == 0;
}

// Zero keeps its text, as there is no sign to turn. The caret moves with the added or removed
// character: "12,50" with the caret at 2 becomes "-12,50" with the caret at 3, before the same
// digit.
void TNumEdit::ToggleSign() {
    const double value = Value();
    QString changed = text();
    if (value > 0) {
        changed.prepend(QLatin1Char('-'));
    } else if (value < 0) {
        changed.remove(0, 1);
    } else {
        return;
    }
    ReplaceText(changed, Caret() + static_cast<int>(changed.size() - text().size()));
}

// Returns true when the separator still has to be inserted. If the text has one already, the key
// only moves the caret behind it. Otherwise digits that would exceed the decimals are cut first:
// with 2 decimals, "12345" and the caret at 2 shrinks to "1234", and the insertion gives "12,34".
bool TNumEdit::PlaceDecimalSeparator() {
    if (WholeTextSelected()) {
        return true;
    }
    const int existing = SeparatorIndex();
    if (existing >= 0) {
        setCursorPosition(existing + 1);
        return false;
    }
    const int caret = Caret();
    if (caret + decimals_ < text().size()) {
        ReplaceText(text().left(caret + decimals_), caret);
    }
    return true;
}

// Returns false when the decimals are full and the caret is at the end. Further left the last
// decimal gives way: with 2 decimals, typing 9 in "1,25" with the caret at 2 first leaves "1,2",
// then gives "1,92". A selection needs no room, because the insertion replaces it.
bool TNumEdit::MakeRoomForDecimal(QChar key) {
    // Only keys that put something into the text count against the decimals; erasing and copying
    // leave the other digits alone.
    if (key == kBackspace || key == kCopy || key == kCut) {
        return true;
    }
    const QString current = text();
    const int separator = SeparatorIndex();
    const int caret = Caret();
    if (separator < 0 || caret <= separator || hasSelectedText() ||
        current.size() - separator - 1 < decimals_) {
        return true;
    }
    if (caret < current.size()) {
        ReplaceText(current.chopped(1), caret);
        return true;
    }
    return false;
}

void TNumEdit::Apply(QChar key) {
    switch (key.unicode()) {
    case kBackspace:
        backspace();
        break;
    case kCopy:
        copy();
        break;
    case kPaste:
        paste();
        break;
    case kCut:
        cut();
        break;
    default:
        insert(QString(key));
        break;
    }
}

int TNumEdit::Caret() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Also true for an empty box, since both sizes are 0; there a minus is inserted instead of
// toggled.
bool TNumEdit::WholeTextSelected() const {
    return selectedText().size() == text().size();
}

int TNumEdit::SeparatorIndex() const {
    return static_cast<int>(text().indexOf(DecimalSeparator()));
}

// setText moves the cursor to the end, so it is put back, clamped to the new length.
void TNumEdit::ReplaceText(const QString& changed, int caret) {
    setText(changed);
    setCursorPosition(std::clamp(caret, 0, static_cast<int>(changed.size())));
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Coming back to the window, from a popup, or after a failed range check is no new entry.
    if (restoringFocus_ || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::PopupFocusReason) {
        QLineEdit::focusInEvent(event);
        if (restoringFocus_) {
            selectAll();
        }
        return;
    }
    setText(QString::fromStdString(rtl::FormatFloat(NumberMask(false, decimals_), Value())));
    QLineEdit::focusInEvent(event);
    if (OnEnter) {
        app::Guarded([&] { OnEnter(*this); });
    }
    selectAll();
    // A click gives the focus before its press arrives, and the press would drop the selection;
    // the flag lets mousePressEvent select again, once.
    selectOnClick_ = reason == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    const bool selectAfter = selectOnClick_ && event->button() == Qt::LeftButton;
    selectOnClick_ = false;
    QLineEdit::mousePressEvent(event);
    if (selectAfter) {
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    selectOnClick_ = false;
    // Leaving the window or opening a popup is no exit; a control going away is not checked.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible()) {
        return;
    }
    if (InRange()) {
        update();
        if (OnExit) {
            app::Guarded([&] { OnExit(*this); });
        }
        return;
    }
    if (OnOutOfRange) {
        app::Guarded([&] { OnOutOfRange(*this); });
    } else {
        Beep();
    }
    // The flag covers the focus-in event that setFocus raises, so going back neither rewrites the
    // text nor calls OnEnter.
    restoringFocus_ = true;
    setFocus(Qt::OtherFocusReason);
    restoringFocus_ = false;
    selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setFont(font());
    painter.setPen(DisplayColor());
    painter.drawText(DisplayTextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     DisplayText());
}
