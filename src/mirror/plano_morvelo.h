#pragma once
// The Morvelo form's page plan: 72 lines of 170 columns at 20 cpi, six lines per inch.
// Lines of the header, footer and fixed blocks are absolute; the item line, the discount block,
// the ICMS summary line and the freight line are placed at a base line the rules choose.

#include "mirror/pageplan.h"

namespace mirror::morvelo {

extern const Bloco kCabecalho;    // every invoice (the fiscal-seal line apart)
extern const Bloco kSeloFiscal;   // when the company uses the fiscal seal
extern const Bloco kItem;         // one item row, at its line; columns move with the IPI
extern const Bloco kDesconto;     // at the discount line L
extern const Bloco kRodape;       // lines 43 to 54
extern const Bloco kServicoFrete; // lines 57 and 58
extern const Bloco kBaseRetida;   // lines 59 and 60 (company and invoice in different states)
extern const Bloco kResumoTitulo; // line 57
extern const Bloco kResumoLinha;  // one ICMS summary row, at its line
extern const Bloco kFreteLinha;   // the freight line after the summary
extern const Bloco kPedido;       // lines 62 to 66, invoices from orders

// Where the observation slices go, and how long each is.
inline constexpr int kColunaObservacao = 9;
struct Fatia {
    int inicio;
    int tamanho;
};
inline constexpr Fatia kFatiasCorpo[] = {{1, 150}, {151, 150}, {301, 150}};
inline constexpr Fatia kFatiasFiscais[] = {{1, 139}, {140, 159}, {299, 152}};

inline constexpr const char* kResponsavelIcms =
    "RESPONSAVEL PELO ICMS - MORVELO INDUSTRIA DE ALIMENTOS LTDA";
inline constexpr const char* kAvisoSubstituicao[] = {
    "O DESTINATARIO DEVERA, COM RELACAO AS OPERACOES C/ MERCADORIAS RECEBIDAS",
    "COM IMPOSTO RETIDO, ESCRITURAR O DOCUMENTO FISCAL NOS TERMOS DO ARTIGO 278",
    "DO RICMS.",
};

} // namespace mirror::morvelo
