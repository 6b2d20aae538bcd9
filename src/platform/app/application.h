#pragma once
// The library application object: the one owner of the module-wide windows, the one installed
// exception handler, process-messages and the hidden window (the Qt application when the host
// has none).

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class TApplication {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    static TApplication& Instance();

    // Makes sure a Qt application exists (created once when the host has none). Later calls
    // change nothing.
    void EnsureWindow();
    bool HasWindow() const;

    // Creates an object owned by the application; it lives until Release or until the
    // application object goes (reverse order of creation).
    template <class T, class... Args> T* CreateForm(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        Adopt(std::unique_ptr<QObject>(std::move(object)));
        return raw;
    }
    void Adopt(std::unique_ptr<QObject> object);
    // Destroys an owned object now. Unknown or null pointers are ignored.
    void Release(QObject* object);
    bool Owns(const QObject* object) const;
    // Destroys every owned object, last created first.
    void DestroyOwned();

    // The installed handler receives every exception that reaches the message handling, except
    // the silent abort, which is dropped first. Without a handler the default handling shows a
    // modal error box with the exception's text.
    void SetOnException(ExceptionHandler handler);
    bool HasExceptionHandler() const { return static_cast<bool>(onException_); }
    void HandleException(std::exception_ptr error);

    void ProcessMessages();

    ~TApplication();

private:
    TApplication() = default;
    std::vector<std::unique_ptr<QObject>> owned_;
    ExceptionHandler onException_;
    std::unique_ptr<QObject> ownApplication_;
};

inline TApplication& Application() {
    return TApplication::Instance();
}

// Text of any exception for the default handling and for reports.
std::string ExceptionMessage(const std::exception& error);

} // namespace app
