#pragma once
// The point where the text kit meets the user, a replaceable function so that tests (and a host
// running without a screen) can script it:
//   showPreview    shows the preview window modally and returns when it is closed
//                  (default: QDialog::exec).
// Replace it through ScopedHooks, which puts the previous one back when it goes out of scope.
// Where to print is asked through the print module's dialog (print::ChoosePrinter, replaced for
// a scope by print::ScopedPrintDialog): a file typed there gives a port, and asked from a
// preview it offers a page range. The spooler the jobs go to is the print module's too
// (print::ScopedSpooler replaces it), and an error inside a window of the kit goes the way of
// every other error: to the application's handler, which translates it.

#include "print/hooks.h"

#include <functional>

namespace textprint {

class TextPreviewWindow;

using print::kPortaNula;
using print::PrintTarget;

struct Hooks {
    std::function<void(TextPreviewWindow&)> showPreview;
};

// The hooks in force; they start as the production default.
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
