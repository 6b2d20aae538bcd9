#pragma once
// The points where the print kit meets the user or the system, each a replaceable function so
// that tests (and a host running without a screen) can script them:
//   showPreview    shows the preview window modally and returns when it is closed
//                  (default: QDialog::exec);
//   choosePrinter  asks where to print, returning the chosen target or nothing when the user
//                  cancels (default: PrinterChoiceDialog over the spooler's queues; a file
//                  typed there gives a port; asked from a preview, it offers a page range);
//   showError      tells the user about an error raised inside a window of the kit, such as a
//                  failed print from the preview (default: a critical message box);
//   spooler        the print spooler raw jobs go to (default: CUPS).
// Replace them through ScopedHooks, which puts the previous ones back when it goes out of scope.

#include "textprint/spooler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace textprint {

class TextPreviewWindow;

// Where a document is printed: a spooler printer by name, or else a port (a device or file path;
// a classic port name such as "LPT1" means the spooler's default printer).
struct PrintTarget {
    std::string printer;
    std::string port;
    // The pages to print, 1-based and inclusive; 0 in both: every page.
    int fromPage = 0;
    int toPage = 0;
};

// The port that keeps nothing: a run that only wants its dump or PDF prints here.
inline constexpr const char* kPortaNula = "/dev/null";

struct Hooks {
    std::function<void(TextPreviewWindow&)> showPreview;
    std::function<std::optional<PrintTarget>(QWidget* parent)> choosePrinter;
    std::function<void(QWidget* parent, const std::string& message)> showError;
    std::shared_ptr<RawSpooler> spooler;
};

// The hooks in force; they start as the production defaults.
Hooks& hooks();

// Replaces the hooks for a scope: change the members of current(), they revert on destruction.
class ScopedHooks {
public:
    ScopedHooks() : saved_(hooks()) {}
    ~ScopedHooks() { hooks() = saved_; }
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

    Hooks& current() { return hooks(); }

private:
    Hooks saved_;
};

} // namespace textprint
