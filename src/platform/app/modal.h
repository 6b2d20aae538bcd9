#pragma once
// Modal shows go through ShowModal so tests can drive a window while it is "modal" and choose
// how it ends.

#include <functional>

class QDialog;
class QWidget;

namespace app {

// Runs the window modally and returns its result. A hook, when installed, replaces the real
// event loop: it receives the window (shown, not yet closed) and returns the result.
int ShowModal(QDialog& dialog);

class ModalScript {
public:
    using Driver = std::function<int(QDialog&)>;
    explicit ModalScript(Driver driver);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    int Run(QDialog& dialog);
    int Count() const { return count_; }

private:
    Driver driver_;
    ModalScript* previous_;
    int count_ = 0;
};

// Hourglass cursor for the lifetime of the object, restored also when the work fails.
class HourGlass {
public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
};

} // namespace app
