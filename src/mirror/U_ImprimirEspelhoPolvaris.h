#pragma once
// The Polvaris mirror-invoice run: every selected invoice on the Polvaris form, 20 item rows per
// sheet; a longer invoice goes on over further sheets with its total carried forward.

class TF_Espelho_Nota_Saida;

// `form` is the address of the host's reference to its invoice-selection form.
void ImprimirEspelhoPolvaris(TF_Espelho_Nota_Saida** form);

namespace mirror::polvaris {

// Sheets an invoice of `linhas` item rows takes: one per 20 rows begun, none without rows.
int NumeroDeFolhas(int linhas);

} // namespace mirror::polvaris
