#include "AbrirRTabelaPrecoMultiplas.h"

#include "U_RTabelaPrecoMultiplas.h"

#include "app/application.h"
#include "app/messages.h"
#include "app/modal.h"
#include "datamodule/U_Datamodule_Library.h"

#include <QScopeGuard>

TF_RTabelaPrecoMultiplas* F_RTabelaPrecoMultiplas = nullptr;

namespace pricereport {

namespace {

double deslocamentoLocal = 0;

} // namespace

bool RelogioLocalAceito(rtl::TDateTime servidor, rtl::TDateTime local) {
    return local.value >= servidor.value - kDiferencaRelogioMaxima &&
           local.value <= servidor.value + kDiferencaRelogioMaxima;
}

void SetDeslocamentoRelogioLocal(double dias) {
    deslocamentoLocal = dias;
}

rtl::TDateTime RelogioLocal() {
    return rtl::TDateTime(rtl::Now().value + deslocamentoLocal);
}

void AbrirRTabelaPrecoMultiplas(bool modal) {
    auto& aplicacao = app::Application();
    aplicacao.EnsureWindow();
    F_RTabelaPrecoMultiplas = aplicacao.CreateForm<TF_RTabelaPrecoMultiplas>();
    TF_RTabelaPrecoMultiplas* janela = F_RTabelaPrecoMultiplas;
    // Read in both modes. When the server time cannot be read the error goes to the caller and
    // the window stays as it is: not shown, still owned by the application object.
    const rtl::TDateTime servidor = DataServidor();
    const rtl::TDateTime local = RelogioLocal();
    if (!modal) {
        janela->show(); // closing only hides it; the application object keeps it
        return;
    }
    // From here on a modal window never outlives the call.
    const auto destruir = qScopeGuard([janela] {
        if (F_RTabelaPrecoMultiplas == janela) {
            F_RTabelaPrecoMultiplas = nullptr;
        }
        app::Application().Release(janela);
    });
    if (!RelogioLocalAceito(servidor, local)) {
        app::MessageDlg("Data/hora do servidor é muito diferente do computador local.",
                        app::MsgIcon::Warning, app::mbOK);
        return;
    }
    app::ShowModal(*janela);
}

} // namespace pricereport
