#pragma once
// TNumEdit: the single-line edit box the library's windows use for numbers (warehouse and table
// codes, the page number of the preview). The number lives only in the text; typed keys are
// filtered so that only a well-formed number can be entered, the minus key toggles the sign, the
// number of decimals is limited, an optional range is checked when the focus leaves, and while
// the control does not have the focus it paints the number itself, grouped or fixed, with the
// chosen alignment.

#include <QChar>
#include <QLineEdit>
#include <QRect>
#include <QString>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QColor;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TNumEdit& sender)>;
    // Raised with every typed character before the filter; the handler may change it, or clear
    // it (QChar()) to drop it silently.
    using TKeyPressEvent = std::function<void(TNumEdit& sender, QChar& key)>;

    explicit TNumEdit(QWidget* parent = nullptr);

    // The number read from the text: digits and the first decimal separator are kept, everything
    // else is dropped, and a leading "-" makes it negative. Writing it rewrites the text in
    // fixed notation with Decimals() decimals (no grouping).
    double Value() const;
    void SetValue(double value);

    int Decimals() const { return decimals_; }
    // 0 to 255; the text is rewritten from the current value.
    void SetDecimals(int decimals);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool show);

    // Both bounds 0 means no range; otherwise MinValue <= Value <= MaxValue must hold when the
    // focus leaves.
    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    bool InRange() const;

    // What the control paints while it does not have the focus: the value grouped (ShowSeparator)
    // or fixed, with Decimals() decimals.
    QString DisplayText() const;
    // The colour of that text: the font colour, grey when the control is disabled.
    QColor DisplayColor() const;
    // Where that text is painted, by the alignment rule: left at the left margin, right at
    // (right edge - text width - left margin - 1), centred between the edges.
    QRect DisplayTextRect() const;

    TNotifyEvent OnEnter;
    // Raised when the focus leaves with the value in range; windows hang their field checks here.
    TNotifyEvent OnExit;
    // Raised instead of the beep when the focus leaves with the value out of range; the focus
    // stays on the control.
    TNotifyEvent OnOutOfRange;
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The system beep that marks a refused key or a failed range check.
    virtual void Beep();

private:
    // A character of the edit's key language: printable text, or one of the control characters
    // the filter knows (Backspace and the clipboard keys).
    static constexpr char16_t kBackspace = 8;
    static constexpr char16_t kCopy = 3;
    static constexpr char16_t kPaste = 22;
    static constexpr char16_t kCut = 24;

    static bool TypedCharacter(const QKeyEvent& event, QChar& key);
    void FilterKey(QChar key);
    bool Refused(QChar key) const;
    void ToggleSign();
    bool PlaceDecimalSeparator();
    bool MakeRoomForDecimal(QChar key);
    void Apply(QChar key);
    int Caret() const;
    bool WholeTextSelected() const;
    int SeparatorIndex() const;
    void ReplaceText(const QString& changed, int caret);

    TAlignment alignment_ = TAlignment::taRightJustify;
    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    bool selectOnClick_ = false;
    bool restoringFocus_ = false;
};
