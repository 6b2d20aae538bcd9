// Ex_F_RTabelaPrecoMultiplas(ignored, modal): opens the multiple price tables report window.
// Modal: shown after the clock check and destroyed before returning. Modeless: shown, and the
// call returns at once. Errors go to the library's exception handling; none leaves the call.

#include "AbrirRTabelaPrecoMultiplas.h"

#include "app/guard.h"
#include "host/export.h"

QORDA_EXPORT QORDA_CALL void Ex_F_RTabelaPrecoMultiplas(void* /*ignored*/, bool modal) {
    app::Guarded([modal] { pricereport::AbrirRTabelaPrecoMultiplas(modal); });
}
