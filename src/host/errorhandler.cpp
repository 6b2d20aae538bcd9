#include "errorhandler.h"

#include "U_Erro.h"

#include "app/application.h"
#include "app/messages.h"
#include "rtl/exceptions.h"

#include <exception>

namespace host {

void InstallErrorHandler() {
    // Until the error dialog exists the application's default handling (a modal error box) stays.
    if (F_Erro == nullptr)
        return;
    app::Application().SetOnException([](const std::exception& error) {
        if (F_Erro == nullptr) { // released by LibExit: back to the plain error box
            app::MessageDlg(app::ExceptionMessage(error), app::MsgIcon::Error, app::mbOK);
            return;
        }
        try {
            F_Erro->Translate(error);
        } catch (const rtl::EAbort&) {
        } catch (const std::exception& failure) {
            // The translation itself failed (the connection is gone, for instance): the new
            // error is shown plainly instead of escaping the event loop.
            app::MessageDlg(app::ExceptionMessage(failure), app::MsgIcon::Error, app::mbOK);
        }
    });
}

} // namespace host
