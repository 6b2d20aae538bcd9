// Ex_F_RTabelaPrecoMultiplas(ignored, modal): opens the multiple price tables report window.
// Modal: shown after the clock check and destroyed before returning. Modeless: shown, and the
// call returns at once. A failure while reading the server time reaches the host as it is; what
// goes wrong inside the window's own event handling goes to the library's installed handler.

#include "AbrirRTabelaPrecoMultiplas.h"

#include "rtl/export.h"

QORDA_EXPORT QORDA_CALL void Ex_F_RTabelaPrecoMultiplas(void* /*ignored*/, bool modal) {
    pricereport::AbrirRTabelaPrecoMultiplas(modal);
}
