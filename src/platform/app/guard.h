#pragma once
// Every event handler of the library runs through Guarded: whatever it throws goes to the
// application's installed handler (the silent abort is dropped) and never crosses the Qt event
// loop.

#include "app/application.h"

#include <QObject>

#include <utility>

namespace app {

template <class F> void Guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}

// connect() with the handler wrapped in Guarded.
template <class Sender, class Signal, class F>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, F handler) {
    return QObject::connect(sender, signal, context, [handler](auto&&... args) {
        Guarded([&] { handler(std::forward<decltype(args)>(args)...); });
    });
}

} // namespace app
