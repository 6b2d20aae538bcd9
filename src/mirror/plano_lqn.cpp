/*
 * Describes the printed layout of the invoice forms as plain data. Positional rows say where a
 * source or a fixed text goes, and two Plano values gather the rows into blocks. The arrays stay
 * private here and are reached only through kLavrinaQuintavela, kNodim and the two shared summary
 * blocks. Nothing is computed: whoever prints chooses a Plano and decides which of its optional
 * blocks apply. Source names are strings, so the compiler cannot check them against the data that
 * fills them.
 */
#include "mirror/plano_lqn.h"

#include "mirror/plano_abreviaturas.h"

namespace mirror::lqn {
namespace {

using namespace mirror::abreviaturas;

// Used for the net weight in the item rows of both placements; the footer weights take kPesoNota,
// so the two can change apart.
constexpr const char* kPeso = "#####.00";
constexpr const char* kPesoNota = "###.00";
// Twelve characters, the same as the width of the two summary amounts that use it, so a value
// filling the mask still fits its column.
constexpr const char* kResumo = "#,###,##0.00";

// line, column, source, fixed text, pattern, width, fit, attributes, layout, format

constexpr Campo kCabecalhoLQ[] = {
    {4, 5, "EMPRESA", "", "", 0, N, Expandido},
    {5, 5, "EMDERECO"},
    {5, 148, "NOTA_SAIDA", "", "000000", 0, N, Expandido},
    {6, 5, "CIDADE"},
    {7, 5, "CNPJ"},
    {8, 5, "INSCRICAO_ESTADUAL"},
    {11, 5, "DESCRICAO_NATUREZA_OPERACAO", "", "", 40, P, Cpp17},
    {11, 48, "CODIGO_NATUREZA_OPERACAO"},
    {13, 5, "NOME_CLIENTE"},
    {13, 115, "CNPJ_CPF_CLIENTE"},
    {13, 150, "DATA_EMISSAO", "", "", 0, N, 0, S, DT},
    {15, 5, "ENDERECO_CLIENTE"},
    {15, 85, "BAIRRO_CLIENTE"},
    {15, 128, "CEP_CLIENTE"},
    {15, 150, "DATA_SAIDA", "", "", 0, N, 0, S, DT},
    {17, 5, "CIDADE_CLIENTE"},
    {17, 70, "FONE_CLIENTE"},
    {17, 98, "UF_CLIENTE"},
    {17, 120, "INSCRICAO_ESTADUAL_CLIENTE"},
};

constexpr Campo kCabecalhoN[] = {
    {1, 127, "NOTA_SAIDA", "", "000000", 0, N, Expandido},
    {11, 12, "DESCRICAO_NATUREZA_OPERACAO", "", "", 40, P, Cpp17},
    {11, 58, "CODIGO_NATUREZA_OPERACAO"},
    {15, 12, "NOME_CLIENTE"},
    {15, 110, "CNPJ_CPF_CLIENTE"},
    {15, 149, "DATA_EMISSAO", "", "", 0, N, 0, S, DT},
    {18, 12, "ENDERECO_CLIENTE"},
    {18, 86, "BAIRRO_CLIENTE"},
    {18, 120, "CEP_CLIENTE"},
    {18, 149, "DATA_SAIDA", "", "", 0, N, 0, S, DT},
    {20, 12, "CIDADE_CLIENTE"},
    {20, 66, "FONE_CLIENTE"},
    {20, 97, "UF_CLIENTE"},
    {20, 104, "INSCRICAO_ESTADUAL_CLIENTE"},
};

// Start plus width gives the room: the code fills columns 5 to 11 and the description 15 to 54.
// Columns 60 to 66 and 97 to 103 are left open for the quantity and weight blocks, which print on
// the same line, so check those blocks too before widening a field.
constexpr Campo kItemLQ[] = {
    {0, 5, "CODIGO_PRODUTO", "", "#######", 7, A},  {0, 15, "DESCRICAO", "", "", 40, P},
    {0, 70, "CODIGO_CLASSIFICACAO", "", "", 5, P},  {0, 76, "CODIGO_SITUACAO_TRIBUTARIA"},
    {0, 84, "CODIGO_UNIDADE_MEDIDA", "", "", 3, P}, {0, 113, "VALOR_UNITARIO", "", kValor, 10, A},
    {0, 135, "TOTAL_ITEM", "", kValor, 10, A},      {0, 149, "ALIQUOTA_ICMS", "", "#0.0"},
};
constexpr Campo kQuantidadeLQ[] = {{0, 60, "QUANTIDADE", "", kQtde, 7, A}};
constexpr Campo kPesoLQ[] = {{0, 97, "PESO_LIQUIDO", "", kPeso, 7, A}};
// Same column and width as kPesoLQ, so an item row can take one of the two, not both.
constexpr Campo kQuantidadeNoPesoLQ[] = {{0, 97, "QUANTIDADE", "", kQtde, 7, A}};

// Some fields touch with no blank between them: the quantity ends where the classification starts
// (79 + 7 = 86), and that ends where the tax situation starts (86 + 5 = 91). One more character in
// either width would overprint its neighbour.
constexpr Campo kItemN[] = {
    {0, 11, "CODIGO_PRODUTO", "", "#######", 7, A}, {0, 20, "DESCRICAO", "", "", 40, P},
    {0, 86, "CODIGO_CLASSIFICACAO", "", "", 5, P},  {0, 91, "CODIGO_SITUACAO_TRIBUTARIA"},
    {0, 99, "CODIGO_UNIDADE_MEDIDA", "", "", 3, P}, {0, 124, "VALOR_UNITARIO", "", kValor, 10, A},
    {0, 145, "TOTAL_ITEM", "", kValor, 10, A},      {0, 157, "ALIQUOTA_ICMS", "", "#0.0"},
};
constexpr Campo kQuantidadeN[] = {{0, 79, "QUANTIDADE", "", kQtde, 7, A}};
constexpr Campo kPesoN[] = {{0, 109, "PESO_LIQUIDO", "", kPeso, 7, A}};
constexpr Campo kQuantidadeNoPesoN[] = {{0, 109, "QUANTIDADE", "", kQtde, 7, A}};

// The row with a null source prints its fixed "0,00" whatever the invoice holds.
constexpr Campo kRodapeLQ[] = {
    {43, 26, "BASE_ICMS", "", kValor},
    {43, 60, "IMPOSTO_ICMS", "", kValor},
    {43, 85, "BASE_ICMS_SUBSTITUICAO", "", kValor},
    {43, 120, "IMPOSTO_ICMS_SUBSTITUICAO", "", kValor},
    {43, 148, "TOTAL_PRODUTOS", "", kValor},
    {45, 26, "FRETE_IMPRESSO", "", kValor},
    {45, 60, nullptr, "0,00"},
    {45, 85, "DESPESAS_ACESSORIAS", "", kValor},
    {45, 120, "VALOR_TOTAL_IPI", "", kValor},
    {45, 148, "VALOR_TOTAL", "", kValor},
    {48, 9, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {48, 94, "TIPO_FRETE"},
    {48, 103, "PLACA_VEICULO", "", "", 0, N, Cpp12},
    {48, 138, "CGC_TRANSPORTADORA"},
    {50, 9, "ENDERECO_TRANSPORTADORA"},
    {50, 79, "CIDADE_TRANSPORTADORA"},
    {50, 124, "UF_TRANSPORTADORA"},
    {50, 138, "INSCRICAO_ESTADUAL_TRANSP"},
    {52, 34, "ESPECIE_VOLUMES"},
    {52, 65, "MARCA"},
    {52, 130, "PESO_BRUTO", "", kPesoNota},
    {52, 148, "PESO_LIQUIDO", "", kPesoNota},
};
constexpr Campo kVolumesLQ[] = {{52, 20, "QUANTIDADE_VOLUMES"}};

// The footer lines drop by 15, 16, 17, 17 and 18 against kRodapeLQ, so move each line by itself.
constexpr Campo kRodapeN[] = {
    {58, 23, "BASE_ICMS", "", kValor},
    {58, 52, "IMPOSTO_ICMS", "", kValor},
    {58, 83, "BASE_ICMS_SUBSTITUICAO", "", kValor},
    {58, 111, "IMPOSTO_ICMS_SUBSTITUICAO", "", kValor},
    {58, 141, "TOTAL_PRODUTOS", "", kValor},
    {61, 23, "FRETE_IMPRESSO", "", kValor},
    {61, 52, nullptr, "0,00"},
    {61, 83, "DESPESAS_ACESSORIAS", "", kValor},
    {61, 111, "VALOR_TOTAL_IPI", "", kValor},
    {61, 141, "VALOR_TOTAL", "", kValor},
    {65, 12, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {65, 101, "TIPO_FRETE"},
    {65, 106, "PLACA_VEICULO", "", "", 0, N, Cpp12},
    {65, 133, "CGC_TRANSPORTADORA"},
    {67, 12, "ENDERECO_TRANSPORTADORA"},
    {67, 87, "CIDADE_TRANSPORTADORA"},
    {67, 127, "UF_TRANSPORTADORA"},
    {67, 133, "INSCRICAO_ESTADUAL_TRANSP"},
    {70, 25, "ESPECIE_VOLUMES"},
    {70, 59, "MARCA"},
    {70, 120, "PESO_BRUTO", "", kPesoNota},
    {70, 141, "PESO_LIQUIDO", "", kPesoNota},
};
constexpr Campo kVolumesN[] = {{70, 15, "QUANTIDADE_VOLUMES"}};

constexpr Campo kPedidoLQ[] = {
    {59, 10, "DADOS_PEDIDO", "Pedido "},
    {60, 10, "SEQUENCIAL_ROMANEIO", "Romaneio "},
    {60, 30, "DATAS_VENCIMENTO", "Vencimento "},
    {61, 10, "REPRESENTANTE_FANTASIA", "Representante "},
};
// The due dates have their own line here, so the block takes four lines instead of three.
constexpr Campo kPedidoN[] = {
    {80, 10, "DADOS_PEDIDO", "Pedido "},
    {81, 10, "SEQUENCIAL_ROMANEIO", "Romaneio "},
    {82, 30, "DATAS_VENCIMENTO", "Vencimento "},
    {83, 10, "REPRESENTANTE_FANTASIA", "Representante "},
};

// Column 85 is clear of the price list, whose group headings share line H: the third group starts
// at 10 + 2 * 24 = 58 and its 21-character heading ends at 78.
constexpr Campo kResumoTituloCampos[] = {
    {0, 85, nullptr, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota"},
};
// The code ends in column 92, under the end of "Nat. Op." in the heading, so moving one table
// means moving the other.
constexpr Campo kResumoLinhaCampos[] = {
    {0, 86, "CODIGO_NATUREZA_OPERACAO", "", "", 7, D},
    {0, 95, "BASE_CALCULO", "", kResumo, 12, D},
    {0, 108, "OBSERVACAO", "", "", 22, E},
    {0, 133, "IMPOSTO_DEBITADO", "", kResumo, 12, D},
    {0, 150, "ALIQUOTA", "", "##0.00"},
};

} // namespace

// The lower lines form a chain: the price-list heading at 54 plus four products ends at 58, the
// order block takes 59 to 61, and linhaMotorista follows at 62. A longer group or block pushes
// everything below it.
const Plano kLavrinaQuintavela{
    .cabecalho = kCabecalhoLQ,
    .primeiraLinhaItem = 21,
    .item = kItemLQ,
    .quantidade = kQuantidadeLQ,
    .peso = kPesoLQ,
    .quantidadeNoPeso = kQuantidadeNoPesoLQ,
    .rodape = kRodapeLQ,
    .volumes = kVolumesLQ,
    .linhaResumo = 54,
    .ultimaLinhaPauta = 58,
    .pedido = kPedidoLQ,
    .linhaMotorista = 62,
};

// The same chain as above, lower down: 75 + 4 = 79, the order block at 80 to 83, then 84.
const Plano kNodim{
    .cabecalho = kCabecalhoN,
    .primeiraLinhaItem = 31,
    .item = kItemN,
    .quantidade = kQuantidadeN,
    .peso = kPesoN,
    .quantidadeNoPeso = kQuantidadeNoPesoN,
    .rodape = kRodapeN,
    .volumes = kVolumesN,
    .linhaResumo = 75,
    .ultimaLinhaPauta = 79,
    .pedido = kPedidoN,
    .linhaMotorista = 84,
};

// The extern declarations in the header give these const objects external linkage; without that
// include they would be local to this unit.
const Bloco kResumoTitulo{kResumoTituloCampos};
const Bloco kResumoLinha{kResumoLinhaCampos};

} // namespace mirror::lqn
