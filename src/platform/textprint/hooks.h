#pragma once
// The points where the text kit meets the user, each a replaceable function so that tests (and a
// host running without a screen) can script them:
//   showPreview    shows the preview window modally and returns when it is closed
//                  (default: QDialog::exec);
//   choosePrinter  asks where to print, returning the chosen target or nothing when the user
//                  cancels (default: PrinterChoiceDialog over the spooler's queues; a file
//                  typed there gives a port; asked from a preview, it offers a page range).
// Replace them through ScopedHooks, which puts the previous ones back when it goes out of scope.
// The spooler the jobs go to is the print module's (print::ScopedSpooler replaces it), and an
// error inside a window of the kit goes the way of every other error: to the application's
// handler, which translates it.

#include "print/target.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace textprint {

class TextPreviewWindow;

using print::kPortaNula;
using print::PrintTarget;

struct Hooks {
    std::function<void(TextPreviewWindow&)> showPreview;
    std::function<std::optional<PrintTarget>(QWidget* parent)> choosePrinter;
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
