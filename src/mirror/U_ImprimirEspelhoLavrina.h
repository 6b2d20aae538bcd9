#pragma once
// The Lavrina, Quintavela and Nodim mirror-invoice runs: every selected invoice on the firm's
// form, one per page. The three forms share one design and one set of rules; Lavrina adds the
// Suframa discount row, the billing-unit quantity and the CIF freight line, and Nodim places the
// design lower and further right, without the company block.

#include <string>

class TF_Espelho_Nota_Saida;

// `form` is the address of the host's reference to its invoice-selection form.
void ImprimirEspelhoLavrina(TF_Espelho_Nota_Saida** form);
void ImprimirEspelhoQuintavela(TF_Espelho_Nota_Saida** form);
// The Nodim form runs down to line 84: the host sets a page length that holds it.
void ImprimirEspelhoNodim(TF_Espelho_Nota_Saida** form);

namespace textprint {
class TRDprint;
}

namespace mirror::lqn {

// Prints an observation text at column 9 from `linha`, accents removed. A text with carriage
// returns is cut at each one (line feeds dropped) and every part after the first goes one line
// further down; `linha` and `usadas` follow each of those moves. A text without a carriage
// return leaves the line where it is.
void ImprimirLinhasObservacao(textprint::TRDprint& rd, const std::string& texto, int& linha,
                              int& usadas);

} // namespace mirror::lqn
