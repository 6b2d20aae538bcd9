#pragma once
// The Morvelo mirror-invoice run: every selected invoice on the Morvelo form, one per page.

class TF_Espelho_Nota_Saida;

// `form` is the address of the host's reference to its invoice-selection form.
void ImprimirEspelhoMorvelo(TF_Espelho_Nota_Saida** form);

namespace mirror::morvelo {

// The line a block starts at after n item rows, from its lines for fewer than 10, for 11 or 12
// and for more than 12 rows; with exactly 10 rows the current line stays where it is.
int LinhaPorItens(int itens, int atual, int ate9, int ate12, int acima12);

} // namespace mirror::morvelo
