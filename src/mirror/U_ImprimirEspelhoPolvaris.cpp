#include "mirror/U_ImprimirEspelhoPolvaris.h"

#include "mirror/U_Espelho_Nota_Saida.h"
#include "mirror/execucao.h"
#include "mirror/plano_polvaris.h"
#include "mirror/textos.h"

#include "datamodule/U_Datamodule_Library.h"
#include "rtl/format.h"

#include <string>

namespace mirror::polvaris {
namespace {

// Fiscal classifications of the invoice's products in code order, read once per invoice.
constexpr const char* kSqlClassificacao[] = {
    " SELECT /*PRG#6197*/ DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, ",
    "        CF.CODIGO_NCM Classificacao_Fiscal ",
    "   FROM Qorda_Fis.Classificacao_Fiscal CF, ",
    "        QORDA_VEN.PRODUTO P, ",
    "        QORDA_VEN.ITEM_SAIDA_PRODUTO NS ",
    "  WHERE CF.Id_Classificacao_Fiscal          = P.Id_Classificacao_Fiscal ",
    "    AND P.Sequencial_Produto                = NS.Sequencial_Produto ",
    "    AND NS.SEQUENCIAL_NOTA_SAIDA            = :SEQ_NOTA ",
    // Without an order each engine returns the rows in an order of its own, and the first
    // eight are the ones printed: the same invoice printed differently from engine to engine.
    "  ORDER BY CF.Codigo_Classificacao, CF.CODIGO_NCM ",
};

// What one invoice keeps while it prints; the next invoice starts afresh.
struct Nota {
    Contexto& c;
    TF_Espelho_Nota_Saida& f;
    db::TQuery& nota;
    textprint::TRDprint& rd;
    bool suframa = false;
    int linhas = 0;    // item rows of the invoice
    int folhas = 0;    // sheets the invoice takes
    int folha = 0;     // sheets ended so far
    int restantes = 0; // sheet breaks still allowed
    int naFolha = 0;   // rows placed on the current sheet
    double total = 0;  // running total of TOTAL_ITEM
};

double Numero(db::TQuery& consulta, const char* coluna) {
    const db::TField& campo = consulta.FieldByName(coluna);
    return campo.IsNull() ? 0.0 : campo.AsFloat();
}

bool Exterior(Nota& n) {
    return n.nota.FieldByName("TIPO_PESSOA").AsString() == "E";
}

// The Suframa benefit holds while the customer's registration was valid on the emission date.
bool Suframa(db::TQuery& nota) {
    const db::TField& validade = nota.FieldByName("DATA_VALIDADE_SUFRAMA");
    if (nota.FieldByName("SUFRAMA").IsNull() || validade.IsNull())
        return false;
    return !(nota.FieldByName("DATA_EMISSAO").AsDateTime() > validade.AsDateTime());
}

std::string NaturezaImpressa(db::TQuery& nota) {
    const std::string codigo =
        AparaBrancos(nota.FieldByName("CODIGO_NATUREZA_OPERACAO").AsString());
    return Copiar(codigo, 1, 1) + "." + Copiar(codigo, 2, 15);
}

std::string CnpjCliente(Nota& n, bool continuacao) {
    if (Exterior(n))
        return continuacao ? kCnpjExteriorContinuacao : kCnpjExterior;
    return FormatarCnpjCpf(n.nota.FieldByName("CGC_CLIENTE").AsString(),
                           n.nota.FieldByName("TIPO_PESSOA").AsString());
}

void CabecalhoCliente(Nota& n, bool continuacao) {
    const rtl::Variant inscricao =
        Exterior(n) ? rtl::Variant(std::string(kIsento))
                    : n.nota.FieldByName("INSCRICAO_ESTADUAL_CLIENTE").AsVariant();
    const Valores valores{
        {"NATUREZA_IMPRESSA", NaturezaImpressa(n.nota)},
        {"CNPJ_CPF_CLIENTE", CnpjCliente(n, continuacao)},
        {"INSCRICAO_IMPRESSA", inscricao},
        {"HORA", rtl::FormatDateTime("hh:nn:ss", DataServidor())},
    };
    ImprimirBloco(n.rd, kCabecalhoCliente, {&n.nota, &valores});
}

void PrimeiroCabecalho(Nota& n) {
    ImprimirBloco(n.rd, kCabecalhoEmpresa, {&n.nota, nullptr});
    CabecalhoCliente(n, false);
}

void CabecalhoContinuacao(Nota& n) {
    const Valores valores{{"NUMERO_CONTINUACAO", n.f.NumeroContinuacao}};
    ImprimirBloco(n.rd, kContinuacao, {nullptr, &valores});
    CabecalhoCliente(n, true);
}

std::string Folhas(int folha, int folhas) {
    return rtl::FormatFloat("00", folha) + " / " + rtl::FormatFloat("00", folhas);
}

void FundoContinua(Nota& n) {
    const Valores valores{
        {"ESTRELAS_2", RepetirCaractere('*', 2)},      {"ESTRELAS_10", RepetirCaractere('*', 10)},
        {"ESTRELAS_20", RepetirCaractere('*', 20)},    {"FOLHAS", Folhas(n.folha, n.folhas)},
        {"NUMERO_CONTINUACAO", n.f.NumeroContinuacao},
    };
    ImprimirBloco(n.rd, kFundoContinua, {&n.nota, &valores});
}

void AbrirItens(Nota& n) {
    db::TQuery& itens = n.f.Q_Item_Nota;
    const db::TQuery& origem = n.nota.FieldByName("ORIGEM").AsString() == "A"
                                   ? n.f.Q_Item_Nota_MetodoC
                                   : n.f.Q_Item_Nota_Servico;
    AbrirDaNota(itens, n.nota, &origem);
    n.linhas = 0;
    for (itens.First(); !itens.Eof(); itens.Next())
        ++n.linhas;
    itens.First();
    n.folhas = NumeroDeFolhas(n.linhas);
    n.restantes = n.folhas;
    n.folha = 0;
    n.total = 0;
    n.c.linha = kLinhaAntesDosItens;
    n.naFolha = 0;
}

bool TipoCarga(db::TQuery& itens) {
    const db::TField& tipo = itens.FieldByName("TIPO");
    if (tipo.IsNull())
        return false;
    const rtl::Variant valor = tipo.AsVariant();
    if (valor.Type() == rtl::VarType::Text)
        return AparaBrancos(valor.AsString()) == "3";
    return valor.AsFloat() == 3;
}

// Whether the invoice belongs to the first loading order of its load; unknown orders never match.
bool PrimeiraOrdem(db::TQuery& nota) {
    const db::TField& ordem = nota.FieldByName("ORDEM_CARREGAMENTO");
    const db::TField& menor = nota.FieldByName("MENOR_ORDEM_CARREGAMENTO");
    return !ordem.IsNull() && !menor.IsNull() && ordem.AsFloat() == menor.AsFloat();
}

void LinhaComValor(Nota& n, Bloco bloco) {
    db::TQuery& itens = n.f.Q_Item_Nota;
    ImprimirBloco(n.rd, bloco, {&itens, nullptr}, n.c.linha);
    if (Numero(itens, "TOTAL_ITEM") > 0)
        ImprimirBloco(n.rd, kValorLinha, {&itens, nullptr}, n.c.linha);
}

void Linha(Nota& n) {
    db::TQuery& itens = n.f.Q_Item_Nota;
    if (!itens.FieldByName("CODIGO_PRODUTO").IsNull()) {
        ImprimirBloco(n.rd, kProduto, {&itens, nullptr}, n.c.linha);
        if (!n.suframa)
            ImprimirBloco(n.rd, kProdutoAliquota, {&itens, nullptr}, n.c.linha);
        return;
    }
    const db::TField& corpo = itens.FieldByName("observacao_corpo");
    if (!corpo.IsNull()) {
        const Valores valores{{"OBSERVACAO_PLANA", JuntarLinhas(corpo.AsString())}};
        ImprimirBloco(n.rd, kObservacao, {&itens, &valores}, n.c.linha);
        if (Numero(itens, "DESCONTO_SUFRAMA") != 0)
            ImprimirBloco(n.rd, kDescontoSuframa, {&itens, nullptr}, n.c.linha);
        return;
    }
    if (!TipoCarga(itens)) {
        LinhaComValor(n, kOutra);
        return;
    }
    // A load line of a later loading order keeps its line empty.
    if (PrimeiraOrdem(n.nota))
        LinhaComValor(n, kCarga);
}

void Transporte(Nota& n, Bloco bloco) {
    const Valores valores{{"TOTAL_TRANSPORTE", n.total}};
    ImprimirBloco(n.rd, bloco, {nullptr, &valores}, n.c.linha);
}

// The amount brought forward is the one just carried, printed at the top of the next sheet's
// item area whatever it is (a sheet of items worth nothing carries 0,00), and also on a sheet
// that holds only the footer: every "A TRANSPORTAR" has its "DE TRANSPORTE".
void QuebraDeFolha(Nota& n) {
    ++n.c.linha;
    Transporte(n, kATransportar);
    if (n.restantes == 0)
        return;
    ++n.folha;
    FundoContinua(n);
    n.rd.NovaPagina();
    CabecalhoContinuacao(n);
    n.c.linha = kLinhaAntesDosItens + 1;
    Transporte(n, kDeTransporte);
    --n.restantes;
    n.naFolha = 0;
}

void Itens(Nota& n) {
    db::TQuery& itens = n.f.Q_Item_Nota;
    for (; !itens.Eof(); itens.Next()) {
        ++n.c.linha;
        ++n.naFolha;
        Linha(n);
        n.total += Numero(itens, "TOTAL_ITEM");
        if (n.naFolha == kLinhasPorFolha && n.linhas > kLinhasPorFolha)
            QuebraDeFolha(n);
    }
}

void Consultas(Nota& n) {
    if (n.folhas > 1)
        n.f.Q_Parametros.Close();
    n.f.Q_Parametros.ParamByName("CODIGO_EMPRESA").SetValue(EmpresaAtual());
    n.f.Q_Parametros.Open();

    n.f.Q_Frete.Close();
    n.f.Q_Frete.ParamByName("sequencial_nota_saida")
        .SetAsFloat(Numero(n.nota, "sequencial_nota_saida"));
    n.f.Q_Frete.ParamByName("TIPO_FRETE")
        .SetAsString(n.f.Q_Item_Nota.FieldByName("tipo_frete").AsString());
    n.f.Q_Frete.Open();
}

// The freight prints when the company prints it on invoices or the destination's rate is of
// freight type 1; otherwise the box shows zero.
rtl::Variant FreteImpresso(Nota& n) {
    const bool semFrete = Numero(n.f.Q_Parametros, "imprime_frete_nota") == 0 &&
                          Numero(n.f.Q_Frete, "tipo_frete") != 1;
    return semFrete ? rtl::Variant(std::string("0,00")) : rtl::Variant(Numero(n.nota, "frete"));
}

void Rodape(Nota& n) {
    const Valores valores{
        {"FRETE_IMPRESSO", FreteImpresso(n)},
        {"FOLHAS", Folhas(n.folhas, n.folhas)},
    };
    const Origem origem{&n.nota, &valores};
    ImprimirBloco(n.rd, kRodape, origem);
    if (n.folhas > 1)
        ImprimirBloco(n.rd, kFolhas, origem);
    if (Exterior(n))
        ImprimirBloco(n.rd, kPesoBruto, origem);
    if (n.nota.FieldByName("cgc_transportadora").AsString() != ".")
        ImprimirBloco(n.rd, kCgcTransportadora, origem);
    const db::TField& inscricao = n.nota.FieldByName("inscricao_estadual_transp");
    if (!inscricao.IsNull() && inscricao.AsString() != "0")
        ImprimirBloco(n.rd, kInscricaoTransportadora, origem);
}

// The temporary query lives for this call only, so it is released on every way out.
void Classificacoes(Nota& n) {
    db::TQuery consulta("Data_Base");
    for (const char* linha : kSqlClassificacao)
        consulta.SQL().Add(linha);
    consulta.ParamByName("SEQ_NOTA").SetAsFloat(Numero(n.nota, "SEQUENCIAL_NOTA_SAIDA"));
    consulta.Open();
    int linha = n.folhas > 1 ? kLinhaClassificacao + 1 : kLinhaClassificacao;
    int impressas = 0;
    for (consulta.First(); !consulta.Eof() && impressas < kMaximoClassificacoes;
         consulta.Next(), ++impressas, ++linha)
        n.rd.Imp(linha, kColunaClassificacao,
                 consulta.FieldByName("Codigo_Classificacao").AsString() + "-" +
                     consulta.FieldByName("Classificacao_Fiscal").AsString());
}

void Geometria(textprint::TRDprint& rd) {
    rd.TamanhoQteLinhas = kLinhas;
    rd.TamanhoQteColunas = kColunas;
    rd.TamanhoQteLPP = textprint::TTamanhoQteLPP::Oito;
    rd.FonteTamanhoPadrao = textprint::TFonteTamanhoPadrao::S20cpp;
}

void ImprimirNota(Contexto& c) {
    Nota n{c, c.form, c.form.Q_Imprime_Nota, c.form.RDprint, false, 0, 0, 0, 0, 0, 0.0};
    PrimeiroCabecalho(n);
    n.suframa = Suframa(n.nota);
    AbrirItens(n);
    Itens(n);
    Consultas(n);
    Rodape(n);
    Classificacoes(n);
}

} // namespace

int NumeroDeFolhas(int linhas) {
    return linhas <= 0 ? 0 : (linhas + kLinhasPorFolha - 1) / kLinhasPorFolha;
}

} // namespace mirror::polvaris

void ImprimirEspelhoPolvaris(TF_Espelho_Nota_Saida** form) {
    mirror::ExecutarEspelho(form, {.leConfiguracao = false,
                                   .geometria = mirror::polvaris::Geometria,
                                   .imprimirNota = mirror::polvaris::ImprimirNota});
}
