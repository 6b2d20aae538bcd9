#include "mirror/plano_morvelo.h"

#include "mirror/plano_abreviaturas.h"

namespace mirror::morvelo {
namespace {

using namespace mirror::abreviaturas;

constexpr const char* kPeso = "#,###,###0.000";
constexpr const char* kTaxa = "##0.00";
// Twelve characters, equal to the width of the freight and summary amounts that use it.
constexpr const char* kFrete = "#,###,##0.00";

// line, column, source, fixed text, pattern, width, fit, attributes, layout, format
constexpr Campo kCabecalhoCampos[] = {
    {6, 5, "EMPRESA", "", "", 0, N, Expandido},
    {7, 5, "EMDERECO"},
    {7, 148, "NOTA_SAIDA", "", "000000", 0, N, Expandido},
    {8, 5, "CIDADE"},
    {9, 5, "CNPJ"},
    {10, 5, "INSCRICAO_ESTADUAL"},
    {14, 5, "DESCRICAO_NATUREZA_OPERACAO", "", "", 40, P, Cpp17},
    {14, 48, "CODIGO_NATUREZA_OPERACAO"},
    {17, 5, "NOME_CLIENTE"},
    {17, 115, "CNPJ_CPF_CLIENTE"},
    {17, 150, "DATA_EMISSAO", "", "", 0, N, 0, S, DT},
    {19, 5, "ENDERECO_CLIENTE"},
    {19, 85, "BAIRRO_CLIENTE"},
    {19, 128, "CEP_CLIENTE"},
    {19, 150, "DATA_SAIDA", "", "", 0, N, 0, S, DT},
    {21, 5, "CIDADE_CLIENTE"},
    {21, 70, "FONE_CLIENTE"},
    {21, 98, "UF_CLIENTE"},
    {21, 120, "INSCRICAO_ESTADUAL_CLIENTE"},
    {26, 65, nullptr, "NCM"},
};

constexpr Campo kSeloFiscalCampos[] = {
    {24, 9, "SELO_FISCAL", "ESTA NF ACOMPANHA SELO FISCAL N. "},
};

constexpr Campo kItemCampos[] = {
    {0, 5, "CODIGO_PRODUTO", "", "#######", 7, A},
    {0, 15, "DESCRICAO", "", "", 40, P},
    {0, 60, "NCM", "", "", 8, A},
    {0, 77, "PESO_LIQUIDO", "", kPeso, 12, A, 0, X},
    {0, 92, "CODIGO_SITUACAO_TRIBUTARIA", "", "", 0, N, 0, X},
    {0, 97, "CODIGO_UNIDADE_MEDIDA", "", "", 3, P, 0, X},
    {0, 105, "QUANTIDADE", "", kQtde, 7, A, 0, X},
    {0, 121, "VALOR_UNITARIO", "", kValor, 10, A, 0, X},
    {0, 147, "TOTAL_ITEM", "", kValor, 10, A, 0, X},
    {0, 159, "ALIQUOTA_ICMS", "", kTaxa, 0, N, 0, X},
    {0, 70, "PESO_LIQUIDO", "", kPeso, 12, A, 0, I},
    {0, 86, "CODIGO_SITUACAO_TRIBUTARIA", "", "", 0, N, 0, I},
    {0, 92, "CODIGO_UNIDADE_MEDIDA", "", "", 3, P, 0, I},
    {0, 95, "QUANTIDADE", "", kQtde, 7, A, 0, I},
    {0, 103, "VALOR_UNITARIO", "", kValor, 10, A, 0, I},
    {0, 127, "TOTAL_ITEM", "", kValor, 10, A, 0, I},
    {0, 142, "ALIQUOTA_ICMS", "", kTaxa, 0, N, 0, I},
    {0, 148, "ALIQUOTA_IPI", "", kTaxa, 0, N, 0, I},
    {0, 154, "VALOR_IPI", "", kTaxa, 8, D, 0, I},
};

// Needs four free lines from its base line. The rate row spells out every positional field up to
// the format, because the closing text "%) :" comes after it; the rate prints between "DESCONTO ("
// and that text. The amounts fill columns 147 to 156, the same as TOTAL_ITEM in the layout without
// IPI.
constexpr Campo kDescontoCampos[] = {
    {0, 121, nullptr, "SUBTOTAL.........: "},
    {0, 147, "TOTAL_PRODUTOS", "", kValor, 10, A},
    {1, 121, "DESCONTO_PROMOCIONAL", "DESCONTO (", kTaxa, 0, N, 0, S, T, "%) :"},
    {1, 147, "VALOR_DESCONTO", "", kValor, 10, A},
    {2, 147, nullptr, "................. "},
    {3, 121, nullptr, "VALOR TOTAL......: "},
    {3, 147, "VALOR_TOTAL", "", kValor, 10, A},
};

// The substitution tax and the IPI total sit at column 116 with IPI and 120 without. Each has two
// rows with opposite marks, so one of the pair prints; dropping a mark would print the amount
// twice, four columns apart.
constexpr Campo kRodapeCampos[] = {
    {43, 45, "OBSERVACOES"},
    {45, 26, "BASE_ICMS_IMPRESSA", "", kValor},
    {45, 60, "ICMS_IMPRESSO", "", kValor},
    {45, 85, "BASE_ICMS_SUBSTITUICAO", "", kValor},
    {45, 116, "IMPOSTO_ICMS_SUBSTITUICAO", "", kValor, 0, N, 0, I},
    {45, 120, "IMPOSTO_ICMS_SUBSTITUICAO", "", kValor, 0, N, 0, X},
    {45, 148, "TOTAL_PRODUTOS", "", kValor},
    {47, 26, "FRETE_IMPRESSO", "", kValor},
    {47, 60, nullptr, "0,00"},
    {47, 85, "DESPESAS_ACESSORIAS", "", kValor},
    {47, 116, "VALOR_TOTAL_IPI", "", kValor, 0, N, 0, I},
    {47, 120, "VALOR_TOTAL_IPI", "", kValor, 0, N, 0, X},
    {47, 148, "VALOR_TOTAL", "", kValor},
    {50, 9, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {50, 94, "TIPO_FRETE"},
    {50, 103, "PLACA_VEICULO", "", "", 0, N, Cpp12},
    {50, 138, "CGC_TRANSPORTADORA"},
    {52, 9, "ENDERECO_TRANSPORTADORA"},
    {52, 79, "CIDADE_TRANSPORTADORA"},
    {52, 124, "UF_TRANSPORTADORA"},
    {52, 138, "INSCRICAO_ESTADUAL_TRANSP"},
    {54, 20, "QUANTIDADE_VOLUMES"},
    {54, 34, "ESPECIE_IMPRESSA"},
    {54, 130, "PESO_BRUTO", "", "###0.000"},
    {54, 148, "PESO_LIQUIDO_IMPRESSO", "", "###0.000"},
};

constexpr Campo kServicoFreteCampos[] = {
    {57, 10, nullptr, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)"},
    {58, 10, "VALOR_FRETE", "VALOR DA PRESTACAO R$        ", kFrete, 12, D},
};

// Continues kServicoFrete on the next two lines. The labels of both blocks are padded so that "R$"
// falls in column 29 each time, which keeps the three amounts in one column; keep the padding when
// a label changes.
constexpr Campo kBaseRetidaCampos[] = {
    {59, 10, "BASE_FRETE", "BASE DE CALCULO    R$        ", kFrete, 12, D},
    {60, 10, "ICMS_RETIDO", "ICMS A SER RETIDO  R$        ", kFrete, 12, D},
};

constexpr Campo kResumoTituloCampos[] = {
    {57, 10, nullptr, "Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota"},
};

// Each field stops short of the next: 10 + 7 = 17 before 19, 19 + 12 = 31 before 32, 32 + 22 = 54
// before 57, and 57 + 12 = 69 before 74.
constexpr Campo kResumoLinhaCampos[] = {
    {0, 10, "CODIGO_NATUREZA_OPERACAO", "", "", 7, D},
    {0, 19, "BASE_RESUMO", "", kFrete, 12, D},
    {0, 32, "OBSERVACAO", "", "", 22, E},
    {0, 57, "ICMS_RESUMO", "", kFrete, 12, D},
    {0, 74, "ALIQUOTA", "", kTaxa},
};

// The rate stands at column 74, under ALIQUOTA of the summary rows. The first label has 19
// characters and ends in column 28, although its accented letter takes two bytes in UTF-8; count
// characters, not bytes, when placing fields.
constexpr Campo kFreteLinhaCampos[] = {
    {0, 10, nullptr, "Base Cálculo FRETE:"},
    {0, 30, "VALOR_FRETE", "", "##,##0.00", 9, D},
    {0, 42, nullptr, "Valor ICMS Frete:"},
    {0, 58, "ICMS_FRETE", "", "##,##0.00", 9, D},
    {0, 67, nullptr, " Aliq:"},
    {0, 74, "ALIQUOTA_FRETE", "", kTaxa},
};

// The first row is fixed text and prints whenever the block does, with no data behind it.
constexpr Campo kPedidoCampos[] = {
    {62, 10, nullptr, "FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO."},
    {63, 10, "DADOS_PEDIDO", "Pedido "},
    {64, 10, "SEQUENCIAL_ROMANEIO", "Romaneio "},
    {65, 30, "DATAS_VENCIMENTO", "Vencimento "},
    {66, 10, "REPRESENTANTE_FANTASIA", "Representante "},
};

} // namespace

const Bloco kCabecalho{kCabecalhoCampos};
const Bloco kSeloFiscal{kSeloFiscalCampos};
const Bloco kItem{kItemCampos};
const Bloco kDesconto{kDescontoCampos};
const Bloco kRodape{kRodapeCampos};
const Bloco kServicoFrete{kServicoFreteCampos};
const Bloco kBaseRetida{kBaseRetidaCampos};
const Bloco kResumoTitulo{kResumoTituloCampos};
const Bloco kResumoLinha{kResumoLinhaCampos};
const Bloco kFreteLinha{kFreteLinhaCampos};
const Bloco kPedido{kPedidoCampos};

} // namespace mirror::morvelo
