#pragma once
// The Polvaris form's page plan: 96 lines of 175 columns at 20 cpi, eight lines per inch, 20
// item rows per sheet. Header, footer and sheet-bottom lines are absolute; item rows and the
// carry-forward lines are placed at the current line the rules keep.

#include "mirror/pageplan.h"

namespace mirror::polvaris {

inline constexpr int kLinhas = 96;
inline constexpr int kColunas = 175;
inline constexpr int kLinhasPorFolha = 20;     // item rows a sheet holds
inline constexpr int kLinhaAntesDosItens = 31; // the first row goes on the line after it
inline constexpr int kLinhaClassificacao = 77; // 78 when the invoice takes several sheets
inline constexpr int kMaximoClassificacoes = 8;
inline constexpr int kColunaClassificacao = 2;

extern const Bloco kCabecalhoEmpresa;        // lines 4 to 8 of the first sheet
extern const Bloco kContinuacao;             // line 4 of a continuation sheet
extern const Bloco kCabecalhoCliente;        // lines 11 to 20 of every sheet
extern const Bloco kProduto;                 // a row with a product
extern const Bloco kProdutoAliquota;         // its ICMS rate, left out for Suframa customers
extern const Bloco kObservacao;              // a row with a body observation
extern const Bloco kDescontoSuframa;         // its Suframa discount, when not 0
extern const Bloco kCarga;                   // a load line of the first loading order
extern const Bloco kOutra;                   // any other row
extern const Bloco kValorLinha;              // the amount of a load or other row, when above 0
extern const Bloco kATransportar;            // the total carried to the next sheet
extern const Bloco kDeTransporte;            // the total brought from the sheet before
extern const Bloco kFundoContinua;           // the bottom of a sheet the invoice goes on from
extern const Bloco kRodape;                  // the footer of the invoice's last sheet
extern const Bloco kFolhas;                  // "sheet / sheets" on line 89
extern const Bloco kPesoBruto;               // gross weight, customers of kind "E" only
extern const Bloco kCgcTransportadora;       // unless it is "."
extern const Bloco kInscricaoTransportadora; // unless null or "0"

// Texts of the customer of kind "E" (foreign, with no tax number of its own).
inline constexpr const char* kCnpjExterior = "00.000.000/0000-0        0";
inline constexpr const char* kCnpjExteriorContinuacao = "00.000.000/0000-00";
inline constexpr const char* kIsento = "ISENTO";

} // namespace mirror::polvaris
