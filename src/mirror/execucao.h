#pragma once
// The flow every mirror-invoice run shares: the start (configuration, print dialog, page
// geometry, Abrir), the invoice query rebuilt from the form's base SELECT with the selection and
// the order, one page per invoice under an error guard, and the end (query closed, Fechar).
// A firm supplies its variant: what it reads at the start, the geometry it sets, and the code
// that lays out one invoice.

#include <functional>
#include <string>

class TF_Espelho_Nota_Saida;

namespace db {
class TQuery;
}
namespace textprint {
class TRDprint;
}

namespace mirror {

// The lines the run appends to the form's base SELECT.
inline constexpr const char* kLinhaSelecao = " AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT "
                                             "NUMERO FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1)";
inline constexpr const char* kLinhaOrdem = " ORDER BY NOTA_SAIDA.NOTA_SAIDA";

// What one run keeps while it works; nothing survives the call.
struct Contexto {
    TF_Espelho_Nota_Saida& form;
    std::string configuracao; // "calculo_faturamento" when the variant reads it, else empty
    int linha = 0;            // the line of the current page at which the next text goes
};

struct Variante {
    bool leConfiguracao = false;                         // reads "calculo_faturamento" first
    std::function<void(textprint::TRDprint&)> geometria; // page geometry set before Abrir
    std::function<void(Contexto&)> imprimirNota;         // lays out the current invoice row
};

// Runs a variant over the form the host's reference points to. Errors reach the caller; one
// raised while an invoice prints (or while the invoice query is rebuilt) first ends the
// document, so the pages so far come out and the print component is free again. A run whose
// print component refused any text ends its document and then raises the list of them.
void ExecutarEspelho(TF_Espelho_Nota_Saida** form, const Variante& variante);

// Reopens `consulta` for the current invoice of `nota` (its "sequencial_nota_saida"
// parameter), first taking over the statement of `origem` when one is given.
void AbrirDaNota(db::TQuery& consulta, db::TQuery& nota, const db::TQuery* origem = nullptr);

// Q_Observacao for the current invoice: the plain observations (Q_Observacao_MetodoC) unless
// the company has Zuriziro or distribution rows (then Q_ObservacaoZuriziro).
void AbrirObservacoes(TF_Espelho_Nota_Saida& form, db::TQuery& nota);

} // namespace mirror
