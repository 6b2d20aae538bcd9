#pragma once
// The look the windows' toolbars share: a white panel, the sunken rule that closes it, and the
// bold navy buttons.

class QAbstractButton;
class QFrame;
class QWidget;

namespace forms {

// A panel with a white background that fills itself (under the platform's own window colour).
QWidget* NewWhitePanel(QWidget* parent, const char* objectName);

// The sunken horizontal rule under a toolbar, 3 pixels high.
QFrame* NewSunkenRule(QWidget* parent, const char* objectName);

// Bold navy text on a button of at least 65 by 26, its size at the classic 8-point font: larger
// platform fonts make the button grow.
void SetToolButtonLook(QAbstractButton& button);

} // namespace forms
