/*
 * Holds the field tables of the Polvaris invoice, which can run over several sheets. A first sheet
 * opens with the company block and later ones with kContinuacao, and the customer block follows on
 * each. Item rows are assembled from small blocks placed on one line, so the rules can add or
 * leave out a rate, a discount or an amount. A sheet then closes either with kFundoContinua, when
 * the invoice goes on, or with kRodape and its optional additions; the two use the same lines and
 * exclude each other.
 */
#include "mirror/plano_polvaris.h"

#include "mirror/plano_abreviaturas.h"

namespace mirror::polvaris {
namespace {

using namespace mirror::abreviaturas;

constexpr const char* kQuilos = "##,###.000";
constexpr const char* kPeso = "###.00";
constexpr const char* kTransporte = "DE TRANSPORTE...........................................";
constexpr const char* kTransportar = "A TRANSPORTAR...........................................";

// line, column, source, fixed text, pattern, width, fit, attributes, layout, format
constexpr Campo kCabecalhoEmpresaCampos[] = {
    {4, 5, "EMPRESA", "", "", 0, N, Expandido},
    {5, 5, "EMDERECO"},
    {5, 148, "NOTA_SAIDA", "", "000000", 0, N, Expandido},
    {6, 5, "CIDADE"},
    {7, 5, "CNPJ"},
    {8, 5, "INSCRICAO_ESTADUAL"},
};

constexpr Campo kContinuacaoCampos[] = {
    {4, 110, nullptr, "XX"},
    {4, 155, "NUMERO_CONTINUACAO", "", "000000"},
};

constexpr Campo kCabecalhoClienteCampos[] = {
    {11, 2, "DESCRICAO_NATUREZA_OPERACAO", "", "", 40, P},
    {11, 62, "NATUREZA_IMPRESSA"},
    {15, 2, "NOME_CLIENTE"},
    {15, 110, "CNPJ_CPF_CLIENTE"},
    {15, 151, "DATA_EMISSAO", "", "", 0, N, 0, S, DT},
    {17, 2, "ENDERECO_CLIENTE"},
    {17, 90, "BAIRRO_CLIENTE"},
    {17, 130, "CEP_CLIENTE"},
    {17, 151, "DATA_SAIDA", "", "", 0, N, 0, S, DT},
    {20, 2, "CIDADE_CLIENTE"},
    {20, 75, "FONE_CLIENTE"},
    {20, 103, "UF_CLIENTE"},
    {20, 115, "INSCRICAO_IMPRESSA"},
    {20, 152, "HORA"},
};

// The description is cut to 27 characters here, against 40 in kCarga and kOutra, and ends in
// column 37. The unit and the quantity touch (100 + 3 = 103), so neither can grow to the right
// without moving the other. Column 160 is left for kProdutoAliquota on the same line.
constexpr Campo kProdutoCampos[] = {
    {0, 1, "CODIGO_PRODUTO", "", "#####", 5, A}, {0, 11, "DESCRICAO", "", "", 27, P},
    {0, 69, "PESO_LIQUIDO", "", kQuilos, 12, A}, {0, 87, "CODIGO_CLASSIFICACAO", "", "", 4, P},
    {0, 93, "CODIGO_SITUACAO_TRIBUTARIA"},       {0, 100, "CODIGO_UNIDADE_MEDIDA", "", "", 3, P},
    {0, 103, "QUANTIDADE", "", kQuilos, 12, A},  {0, 122, "VALOR_UNITARIO", "", kValor, 9, A},
    {0, 145, "TOTAL_ITEM", "", kValor, 10, A},
};

// The mask has no decimals, so the rate prints as a whole number: 18 fills columns 160 and 161,
// and 7 stands in 161 after a blank.
constexpr Campo kProdutoAliquotaCampos[] = {
    {0, 160, "ALIQUOTA_ICMS", "", "#0", 2, A},
};

// Has no width and no fit, so nothing in this row shortens the text. When kDescontoSuframa goes on
// the same line, its amount starts at 65, which leaves columns 2 to 64 for the observation.
constexpr Campo kObservacaoCampos[] = {
    {0, 2, "OBSERVACAO_PLANA", "", "", 0, N, Cpp20},
};

constexpr Campo kDescontoSuframaCampos[] = {
    {0, 65, "DESCONTO_SUFRAMA", "", kValor, 10, A},
};

constexpr Campo kCargaCampos[] = {
    {0, 11, "DESCRICAO", "", "", 40, P},
};

constexpr Campo kOutraCampos[] = {
    {0, 2, "DESCRICAO", "", "", 40, P},
};

// Goes on the line of a kCarga or kOutra row. The longer of these descriptions ends in column 50
// (11 + 40 - 1), well before the amount at 65.
constexpr Campo kValorLinhaCampos[] = {
    {0, 65, "TOTAL_ITEM", "", kValor, 10, A},
};

// The amount starts at 66 with width 9 and that of kDeTransporte at 65 with width 10, so both end
// in column 74, like the row amounts above and below them. Change start and width together to keep
// that edge.
constexpr Campo kATransportarCampos[] = {
    {0, 8, nullptr, kTransportar, "", 0, N, Cpp12},
    {0, 66, "TOTAL_TRANSPORTE", "", "##,###,##0.00", 9, A, Cpp12},
};

constexpr Campo kDeTransporteCampos[] = {
    {0, 8, nullptr, kTransporte, "", 0, N, Cpp12},
    {0, 65, "TOTAL_TRANSPORTE", "", kValor, 10, A, Cpp12},
};

// The stars come from the rules (ESTRELAS_n: n stars).
constexpr Campo kFundoContinuaCampos[] = {
    {60, 3, "ESTRELAS_10"},
    {60, 40, "ESTRELAS_10"},
    {60, 77, "ESTRELAS_10"},
    {60, 115, "ESTRELAS_10"},
    {60, 145, "ESTRELAS_10"},
    {63, 3, "ESTRELAS_10"},
    {63, 40, "ESTRELAS_10"},
    {63, 77, "ESTRELAS_10"},
    {63, 115, "ESTRELAS_10"},
    {63, 145, "ESTRELAS_10"},
    {67, 3, "ESTRELAS_20"},
    {67, 89, "ESTRELAS_2"},
    {67, 105, "ESTRELAS_10"},
    {67, 124, "ESTRELAS_2"},
    {67, 135, "ESTRELAS_10"},
    {69, 3, "ESTRELAS_20"},
    {69, 75, "ESTRELAS_20"},
    {69, 124, "ESTRELAS_2"},
    {69, 135, "ESTRELAS_10"},
    {72, 3, "ESTRELAS_2"},
    {72, 30, "ESTRELAS_10"},
    {72, 45, "ESTRELAS_10"},
    {72, 75, "ESTRELAS_10"},
    {72, 105, "ESTRELAS_10"},
    {72, 150, "ESTRELAS_10"},
    {89, 153, "FOLHAS"},
    {90, 117, "NOME_FANTAZIA"},
    {90, 128, "PLACA_VEICULO"},
    {90, 151, "NUMERO_CONTINUACAO", "", "000000"},
};

constexpr Campo kRodapeCampos[] = {
    {60, 3, "BASE_ICMS", "", kValor, 10, A},
    {60, 40, "IMPOSTO_ICMS", "", kValor, 10, A},
    {60, 145, "TOTAL_PRODUTOS", "", kValor, 10, A},
    {63, 3, "FRETE_IMPRESSO", "", kValor, 10, A},
    {63, 40, "DESPESAS_ACESSORIAS", "", kValor, 10, A},
    {63, 110, "VALOR_TOTAL_IPI", "", kValor, 10, A},
    {63, 145, "VALOR_TOTAL", "", kValor, 10, A},
    {67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {67, 89, "TIPO_FRETE"},
    {67, 105, "PLACA_VEICULO", "", "", 0, N, Cpp12},
    {69, 2, "ENDERECO_TRANSPORTADORA"},
    {69, 75, "CIDADE_TRANSPORTADORA"},
    {69, 124, "UF_TRANSPORTADORA"},
    {72, 6, "QUANTIDADE_VOLUMES"},
    {72, 30, "ESPECIE_VOLUMES"},
    {72, 50, "MARCA"},
    {72, 150, "PESO_LIQUIDO", "", kPeso, 10, A},
};

// Goes with kRodape, which has no sheet count; together with kFundoContinua it would print the
// count twice in one place.
constexpr Campo kFolhasCampos[] = {
    {89, 153, "FOLHAS"},
};

constexpr Campo kPesoBrutoCampos[] = {
    {72, 90, "PESO_BRUTO", "", kPeso, 10, A},
};

constexpr Campo kCgcTransportadoraCampos[] = {
    {67, 135, "CGC_TRANSPORTADORA"},
};

constexpr Campo kInscricaoTransportadoraCampos[] = {
    {69, 135, "INSCRICAO_ESTADUAL_TRANSP"},
};

} // namespace

const Bloco kCabecalhoEmpresa{kCabecalhoEmpresaCampos};
const Bloco kContinuacao{kContinuacaoCampos};
const Bloco kCabecalhoCliente{kCabecalhoClienteCampos};
const Bloco kProduto{kProdutoCampos};
const Bloco kProdutoAliquota{kProdutoAliquotaCampos};
const Bloco kObservacao{kObservacaoCampos};
const Bloco kDescontoSuframa{kDescontoSuframaCampos};
const Bloco kCarga{kCargaCampos};
const Bloco kOutra{kOutraCampos};
const Bloco kValorLinha{kValorLinhaCampos};
const Bloco kATransportar{kATransportarCampos};
const Bloco kDeTransporte{kDeTransporteCampos};
const Bloco kFundoContinua{kFundoContinuaCampos};
const Bloco kRodape{kRodapeCampos};
const Bloco kFolhas{kFolhasCampos};
const Bloco kPesoBruto{kPesoBrutoCampos};
const Bloco kCgcTransportadora{kCgcTransportadoraCampos};
const Bloco kInscricaoTransportadora{kInscricaoTransportadoraCampos};

} // namespace mirror::polvaris
