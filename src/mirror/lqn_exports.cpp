// The Lavrina, Quintavela and Nodim mirror-invoice entry points: each passes the address of the
// host's form reference to its run and returns when the run returns; errors reach the host as
// they are.

#include "mirror/U_ImprimirEspelhoLavrina.h"

#include "rtl/export.h"

QORDA_EXPORT QORDA_CALL void ex_impressao_nota_espelho_lavrina(TF_Espelho_Nota_Saida** form) {
    ImprimirEspelhoLavrina(form);
}

QORDA_EXPORT QORDA_CALL void ex_impressao_nota_espelho_quintavela(TF_Espelho_Nota_Saida** form) {
    ImprimirEspelhoQuintavela(form);
}

QORDA_EXPORT QORDA_CALL void ex_impressaonotaespelhonodim(TF_Espelho_Nota_Saida** form) {
    ImprimirEspelhoNodim(form);
}
