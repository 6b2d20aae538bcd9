#pragma once
// Modal message boxes with an icon and translated buttons. Tests script the answers and read
// every message shown through MessageScript.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace app {

enum class MsgIcon { Warning, Error, Information, Confirmation, None };

enum MsgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using MsgButtons = unsigned;

enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    // The platform's numbers; 8, 10 and 11 are results this library never gives.
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// Titles and button captions of the standard message boxes, the platform's English texts until a
// translator replaces them when the language changes.
struct MessageBoxTexts {
    std::string warning = "Warning";
    std::string error = "Error";
    std::string information = "Information";
    std::string confirm = "Confirm";
    std::string yes = "&Yes";
    std::string no = "&No";
    std::string ok = "OK";
    std::string cancel = "Cancel";
    std::string abort = "&Abort";
    std::string retry = "&Retry";
    std::string ignore = "&Ignore";
    std::string all = "&All";
    std::string noToAll = "N&o to All";
    std::string yesToAll = "Yes to &All";
    std::string help = "&Help";
};
MessageBoxTexts& CurrentMessageBoxTexts();

struct ShownMessage {
    std::string text;
    std::string title;
    MsgIcon icon;
    MsgButtons buttons;
    std::vector<std::string> buttonCaptions; // in display order, as translated
};

// Shows a modal box under the standard title of its icon and returns the button pressed (mrOk,
// mrYes, ...).
int MessageDlg(const std::string& text, MsgIcon icon, MsgButtons buttons,
               QWidget* parent = nullptr);
// The same box under a title of its own; an empty title gives the standard title of the icon.
int MessageDlgTitled(const std::string& title, const std::string& text, MsgIcon icon,
                     MsgButtons buttons, QWidget* parent = nullptr);
// A box with a caption of its own and a single OK button (the platform's plain message box).
void ShowMessage(const std::string& text);

// While a script is installed, no box is shown: each message is recorded and the script gives
// the answer. Scripts nest; the destructor restores the previous one.
class MessageScript {
public:
    using Answerer = std::function<int(const ShownMessage&)>;
    explicit MessageScript(Answerer answer = {});
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    const std::vector<ShownMessage>& Shown() const { return shown_; }
    int Answer(const ShownMessage& message);

private:
    Answerer answer_;
    std::vector<ShownMessage> shown_;
    MessageScript* previous_;
};

} // namespace app
