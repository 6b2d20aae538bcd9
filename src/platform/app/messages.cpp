/*
 * Builds a message from an icon, a text and a set of button bits, then either hands it to the
 * innermost MessageScript or shows it in a QMessageBox. MessageDlg and ShowMessage both end in
 * MessageDlgTitled, where the title, buttons and captions are settled before that choice, so a
 * script sees the wording a user would. The kButtons table ties each bit to its result, caption
 * and role, and its order serves the real box and the scripted default alike.
 */
#include "app/messages.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace app {
namespace {

// Innermost live script, or null when real boxes are shown; it is not owned here.
MessageScript* activeScript = nullptr;

struct ButtonSpec {
    MsgButton button;
    ModalResult result;
    // A pointer to member, not a text, so the caption is looked up at each use and follows a
    // change of language.
    std::string MessageBoxTexts::*caption;
    QMessageBox::ButtonRole role;
};

// Display order of the buttons.
constexpr std::array<ButtonSpec, 11> kButtons{{
    {mbYes, mrYes, &MessageBoxTexts::yes, QMessageBox::YesRole},
    {mbNo, mrNo, &MessageBoxTexts::no, QMessageBox::NoRole},
    {mbOK, mrOk, &MessageBoxTexts::ok, QMessageBox::AcceptRole},
    {mbCancel, mrCancel, &MessageBoxTexts::cancel, QMessageBox::RejectRole},
    {mbAbort, mrAbort, &MessageBoxTexts::abort, QMessageBox::DestructiveRole},
    {mbRetry, mrRetry, &MessageBoxTexts::retry, QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, &MessageBoxTexts::ignore, QMessageBox::AcceptRole},
    {mbAll, mrAll, &MessageBoxTexts::all, QMessageBox::YesRole},
    {mbNoToAll, mrNoToAll, &MessageBoxTexts::noToAll, QMessageBox::NoRole},
    {mbYesToAll, mrYesToAll, &MessageBoxTexts::yesToAll, QMessageBox::YesRole},
    {mbHelp, mrHelp, &MessageBoxTexts::help, QMessageBox::HelpRole},
}};

std::string TitleFor(MsgIcon icon, const MessageBoxTexts& texts) {
    switch (icon) {
    case MsgIcon::Warning:
        return texts.warning;
    case MsgIcon::Error:
        return texts.error;
    case MsgIcon::Information:
        return texts.information;
    case MsgIcon::Confirmation:
        return texts.confirm;
    case MsgIcon::None:
        break;
    }
    return "Qorda";
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Confirmation:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Without any button the box still needs one way out.
MsgButtons Normalised(MsgButtons buttons) {
    // An empty set becomes mbOK, so the box and the recorded message both carry one button.
    return buttons == 0 ? MsgButtons{mbOK} : buttons;
}

int ShowReal(const ShownMessage& message, QWidget* parent) {
    QMessageBox box(QtIcon(message.icon), QString::fromStdString(message.title),
                    QString::fromStdString(message.text), QMessageBox::NoButton, parent);
    // Pairs each created button with its result, because exec's own return value is not used for
    // custom buttons.
    std::vector<std::pair<QAbstractButton*, ModalResult>> results;
    for (const auto& spec : kButtons) {
        if ((message.buttons & spec.button) != 0) {
            auto* button = box.addButton(
                QString::fromStdString(CurrentMessageBoxTexts().*spec.caption), spec.role);
            results.emplace_back(button, spec.result);
        }
    }
    box.exec();
    for (const auto& [button, result] : results) {
        if (box.clickedButton() == button) {
            return result;
        }
    }
    // Reached when no button of the list was recorded as clicked: a box offering Cancel counts as
    // cancelled, any other gives mrNone.
    return (message.buttons & mbCancel) != 0 ? mrCancel : mrNone;
}

} // namespace

// One shared, writable set: what a translator assigns through this reference shows in the next
// box.
MessageBoxTexts& CurrentMessageBoxTexts() {
    static MessageBoxTexts texts;
    return texts;
}

int MessageDlg(const std::string& text, MsgIcon icon, MsgButtons buttons, QWidget* parent) {
    return MessageDlgTitled({}, text, icon, buttons, parent);
}

int MessageDlgTitled(const std::string& title, const std::string& text, MsgIcon icon,
                     MsgButtons buttons, QWidget* parent) {
    const auto& texts = CurrentMessageBoxTexts();
    ShownMessage message{
        text, title.empty() ? TitleFor(icon, texts) : title, icon, Normalised(buttons), {}};
    // Captions follow the table, not the bit values: mbNo | mbOK | mbYes is recorded as Yes, No,
    // OK.
    for (const auto& spec : kButtons) {
        if ((message.buttons & spec.button) != 0) {
            message.buttonCaptions.push_back(texts.*spec.caption);
        }
    }
    if (activeScript != nullptr) {
        return activeScript->Answer(message);
    }
    return ShowReal(message, parent);
}

void ShowMessage(const std::string& text) {
    MessageDlg(text, MsgIcon::None, mbOK);
}

MessageScript::MessageScript(Answerer answer)
    : answer_(std::move(answer)), previous_(activeScript) {
    activeScript = this;
}

MessageScript::~MessageScript() {
    activeScript = previous_;
}

int MessageScript::Answer(const ShownMessage& message) {
    // Recorded before the answerer runs, so the message is already in Shown() when the answerer
    // looks or throws.
    shown_.push_back(message);
    if (answer_) {
        return answer_(message);
    }
    // Unscripted: the first button of the box.
    for (const auto& spec : kButtons) {
        // First means first in kButtons: mbCancel | mbOK answers mrOk.
        if ((message.buttons & spec.button) != 0) {
            return spec.result;
        }
    }
    // Left for a direct call whose button set has no bit of the table.
    return mrOk;
}

} // namespace app
