// The mirror-invoice entry points: each passes the address of the host's form reference to its
// run and returns when the run returns; errors reach the host as they are.

#include "mirror/U_ImprimirEspelhoMorvelo.h"

#include "rtl/export.h"

QORDA_EXPORT QORDA_CALL void ex_impressao_nota_espelho_morvelo(TF_Espelho_Nota_Saida** form) {
    ImprimirEspelhoMorvelo(form);
}
