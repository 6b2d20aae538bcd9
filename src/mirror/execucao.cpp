/*
 * Drives a print run from the host's form to a closed document, leaving the layout of each invoice
 * to the callbacks of the variant. The invoice query is the shared cursor: the loop here advances
 * it, while the callback reads its current row and opens the detail queries for it through the
 * helpers at the end.
 */
#include "mirror/execucao.h"

#include "mirror/U_Espelho_Nota_Saida.h"
#include "mirror/recusas.h"

#include "datamodule/U_Datamodule_Library.h"

#include <exception>

namespace mirror {
namespace {

std::string LerCalculoFaturamento() {
    const rtl::Variant valor = LerConfiguracao("calculo_faturamento");
    return valor.IsNull() ? std::string() : valor.AsString();
}

// The selection line begins with AND, so the form's base SELECT must already have a WHERE clause
// and no ORDER BY; the order line has to come last.
void ReconstruirConsultaNotas(TF_Espelho_Nota_Saida& form) {
    db::TQuery& notas = form.Q_Imprime_Nota;
    notas.Close();
    notas.SQL().Clear();
    notas.SQL().SetText(form.SqlImprimeNota);
    notas.SQL().Add(kLinhaSelecao);
    notas.SQL().Add(kLinhaOrdem);
    notas.Open();
    notas.First();
}

// Ends the document after a failure; the failure being handled is the one the host must see,
// so an output error of this Fechar is dropped.
void FecharAposErro(textprint::TRDprint& rd) noexcept {
    try {
        rd.Fechar();
    } catch (...) {
    }
}

} // namespace

void ExecutarEspelho(TF_Espelho_Nota_Saida** referencia, const Variante& variante) {
    Contexto contexto{**referencia, {}, 0};
    if (variante.leConfiguracao)
        contexto.configuracao = LerCalculoFaturamento();

    TF_Espelho_Nota_Saida& form = **referencia;
    // In preview mode the dialog is skipped. A cancelled dialog returns before Abrir, so there is
    // no document to close.
    if (!form.RDprint.OpcoesPreview.Preview && !form.PrintDialog1.Execute())
        return;
    if (variante.geometria)
        variante.geometria(form.RDprint);
    form.RDprint.Abrir();

    try {
        ReconstruirConsultaNotas(form);
        while (!form.Q_Imprime_Nota.Eof()) {
            contexto.linha = 0;
            variante.imprimirNota(contexto);
            // Advancing before the page break means a new page starts only when another invoice
            // follows: three invoices get two breaks here, and no blank sheet ends the document.
            form.Q_Imprime_Nota.Next();
            if (!form.Q_Imprime_Nota.Eof())
                form.RDprint.NovaPagina();
        }
    } catch (...) {
        FecharAposErro(form.RDprint);
        throw;
    }
    form.Q_Imprime_Nota.Close();
    form.RDprint.Fechar();
    // What could be placed is out; a text the page refused must not pass for printed.
    ConferirRecusas(form.RDprint);
}

void AbrirDaNota(db::TQuery& consulta, db::TQuery& nota, const db::TQuery* origem) {
    consulta.Close();
    if (origem != nullptr) {
        consulta.SQL().Clear();
        consulta.SQL().Assign(origem->SQL().Lines());
    }
    // Set after any change of statement, because the parameter must belong to the SQL about to be
    // opened.
    consulta.ParamByName("sequencial_nota_saida")
        .SetAsFloat(nota.FieldByName("sequencial_nota_saida").AsFloat());
    consulta.Open();
}

void AbrirObservacoes(TF_Espelho_Nota_Saida& form, db::TQuery& nota) {
    // Both count queries must already be open. Counts of 0 and 1 select Q_ObservacaoZuriziro,
    // since one positive count is enough.
    const bool simples = form.Q_VerificaZuriziro.FieldByName("QUANTIDADE").AsFloat() <= 0 &&
                         form.Q_VerificaDistribuicao.FieldByName("QUANTIDADE").AsFloat() <= 0;
    AbrirDaNota(form.Q_Observacao, nota,
                simples ? &form.Q_Observacao_MetodoC : &form.Q_ObservacaoZuriziro);
}

} // namespace mirror
