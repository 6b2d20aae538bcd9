/*
 * Keeps the library's QObjects in one owning list and turns exceptions caught around event
 * handlers into a callback or an error box. Guarded passes the current exception to
 * HandleException, which sorts it by type and falls back to MessageDlg when no handler is set.
 * Objects enter through Adopt, directly or from CreateForm, and leave through Release or
 * DestroyOwned. DestroyOwned has to run while Qt is still alive, because the destructor destroys
 * none of them.
 */
#include "app/application.h"

#include "app/messages.h"
#include "rtl/exceptions.h"

#include <QApplication>

#include <algorithm>

namespace app {

TApplication& TApplication::Instance() {
    static TApplication instance;
    return instance;
}

TApplication::~TApplication() {
    // At process exit Qt's own globals may already be gone; whoever unloads the library destroys
    // the owned windows before that (DestroyOwned). What is left here is left to the system.
    for (auto& object : owned_) {
        static_cast<void>(object.release());
    }
    static_cast<void>(ownApplication_.release());
}

void TApplication::EnsureWindow() {
    // An application created by the host counts too, and then ownApplication_ stays empty.
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // QApplication keeps references to argc/argv for its whole life.
    static int argc = 1;
    static char name[] = "qorda";
    static char* argv[] = {name, nullptr};
    ownApplication_ = std::make_unique<QApplication>(argc, argv);
}

bool TApplication::HasWindow() const {
    return QCoreApplication::instance() != nullptr;
}

void TApplication::Adopt(std::unique_ptr<QObject> object) {
    if (object) {
        owned_.push_back(std::move(object));
    }
}

void TApplication::Release(QObject* object) {
    const auto it = std::find_if(owned_.begin(), owned_.end(),
                                 [object](const auto& owned) { return owned.get() == object; });
    if (it == owned_.end()) {
        return;
    }
    // The object leaves the list before it is destroyed, so a destructor that calls Owns or
    // Release finds a consistent list without it.
    auto doomed = std::move(*it);
    owned_.erase(it);
    doomed.reset();
}

bool TApplication::Owns(const QObject* object) const {
    return std::any_of(owned_.begin(), owned_.end(),
                       [object](const auto& owned) { return owned.get() == object; });
}

void TApplication::DestroyOwned() {
    while (!owned_.empty()) {
        auto last = std::move(owned_.back());
        owned_.pop_back();
        last.reset();
    }
}

void TApplication::SetOnException(ExceptionHandler handler) {
    onException_ = std::move(handler);
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        // Rethrowing recovers the type; EAbort is caught ahead of std::exception, so the general
        // branch never reports it.
        std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
        // The silent abort ends the action without a word.
    } catch (const std::exception& e) {
        if (onException_) {
            onException_(e);
        } else {
            MessageDlg(ExceptionMessage(e), MsgIcon::Error, mbOK);
        }
    } catch (...) {
        // A thrown value that is no std::exception is wrapped, since the handler accepts only that
        // type.
        const rtl::Exception unknown("Unknown error");
        if (onException_) {
            onException_(unknown);
        } else {
            MessageDlg(unknown.Message(), MsgIcon::Error, mbOK);
        }
    }
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

std::string ExceptionMessage(const std::exception& error) {
    return error.what();
}

} // namespace app
