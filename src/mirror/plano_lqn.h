#pragma once
// The page plans of the Lavrina, Quintavela and Nodim forms, one design in two placements:
// Lavrina and Quintavela share every position; Nodim has no company block and sits lower and
// further right, down to line 84. Item entries are relative to the item's line; the other
// blocks hold absolute lines.

#include "mirror/pageplan.h"

namespace mirror::lqn {

struct Plano {
    Bloco cabecalho;
    int primeiraLinhaItem;
    Bloco item;             // every item row (quantity and weight apart)
    Bloco quantidade;       // only when the quantity is not 0
    Bloco peso;             // the net weight column
    Bloco quantidadeNoPeso; // the weight column holding the quantity (Lavrina's billing unit)
    Bloco rodape;
    Bloco volumes;        // only when the number of volumes is not 0
    int linhaResumo;      // H: the summary heading and the price-list group headings
    int ultimaLinhaPauta; // the last line of a price-list group
    Bloco pedido;         // invoices from orders
    int linhaMotorista;
};

extern const Plano kLavrinaQuintavela;
extern const Plano kNodim;

// Shared by both placements.
extern const Bloco kResumoTitulo; // at line H
extern const Bloco kResumoLinha;  // one ICMS summary row, at its line

inline constexpr int kColunaTexto = 9; // observations, discounts, the CIF line
inline constexpr int kColunaValorDesconto = 135;
inline constexpr int kColunaSuframa = 140;
inline constexpr int kTamanhoFatia = 140;
inline constexpr int kFatias = 3;
inline constexpr int kLinhasAntesDoCif = 19;

inline constexpr const char* kMascaraValor = "###,###,##0.00";
inline constexpr const char* kMascaraTaxa = "##0.00";
inline constexpr const char* kMascaraFrete = "#,###,##0.00";
inline constexpr const char* kTextoCif =
    "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ ";

// The fiscal price list: three groups of four products side by side.
inline constexpr const char* kTituloPauta = "Pauta Fiscal:";
inline constexpr const char* kCabecalhoGrupo = "Produto   Valor Pauta";
inline constexpr int kColunaTituloPauta = 10;
inline constexpr int kColunaCodigoPauta = 10;
inline constexpr int kColunaPrecoPauta = 19;
inline constexpr int kDistanciaGrupos = 24;
inline constexpr int kProdutosPorGrupo = 4;
inline constexpr int kGruposPauta = 3;

inline constexpr int kColunaPedido = 10;
inline constexpr int kTamanhoMotorista = 80;

} // namespace mirror::lqn
