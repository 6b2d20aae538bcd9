/*
 * Prints one invoice at a time: ExecutarEspelho calls ImprimirNota for an invoice, and fixed
 * blocks from the plan alternate with text placed on a running line. The Nota struct carries that
 * line and the count of used rows through items, discounts, observations and the CIF line, so
 * these steps depend on their order. The item query opened at the start is read again later for
 * the product total, the freight type and the list-price comparison. Consultas must run before the
 * footer and the ICMS summary, which read the queries it reopens.
 */
#include "mirror/U_ImprimirEspelhoLavrina.h"

#include "mirror/U_Espelho_Nota_Saida.h"
#include "mirror/execucao.h"
#include "mirror/plano_lqn.h"
#include "mirror/textos.h"

#include "datamodule/U_Datamodule_Library.h"
#include "rtl/format.h"

#include <optional>
#include <string>

namespace mirror::lqn {
namespace {

// Database name used by the queries built here in code; the form's own queries are not touched by
// it.
constexpr const char* kBaseDados = "Data_Base";

// Only Lavrina is told apart in the code, as the flag in Nota. Quintavela shares Lavrina's plan
// without its extra rules, and Nodim differs through its plan alone.
enum class Firma { Lavrina, Quintavela, Nodim };

// Working state of one invoice, rebuilt for each. The references point into the form and the plan,
// which must outlive it.
struct Nota {
    TF_Espelho_Nota_Saida& f;
    db::TQuery& nota;
    textprint::TRDprint& rd;
    const Plano& plano;
    bool lavrina;
    // Line the next variable text goes to; ImprimirNota sets it to the plan's first item line
    // before anything is printed.
    int linha = 0;
    int usadas = 0; // item rows, discount lines and observation lines printed
};

double Numero(db::TQuery& consulta, const char* coluna) {
    return consulta.FieldByName(coluna).AsFloat();
}

double Sequencial(Nota& n) {
    return Numero(n.nota, "sequencial_nota_saida");
}

// Origin "A" picks the order item SQL and is also the condition for the ICMS summary, the list
// prices and the order block.
bool DePedido(Nota& n) {
    return n.nota.FieldByName("ORIGEM").AsString() == "A";
}

void Cabecalho(Nota& n) {
    const Valores valores{
        {"CNPJ_CPF_CLIENTE", FormatarCnpjCpf(n.nota.FieldByName("CGC_CLIENTE").AsString(),
                                             n.nota.FieldByName("TIPO_PESSOA").AsString())},
    };
    ImprimirBloco(n.rd, n.plano.cabecalho, {&n.nota, &valores});
}

// The item SQL always follows the invoice's origin: order items (with the Suframa row) or
// direct-sale items.
void AbrirItens(Nota& n) {
    const db::TQuery& origem = DePedido(n) ? n.f.Q_Item_Nota_MetodoC : n.f.Q_Item_Nota_Servico;
    AbrirDaNota(n.f.Q_Item_Nota, n.nota, &origem);
    n.f.Q_Item_Nota.First();
}

// With a null text nothing is printed, not even the discount, yet Itens still counts the row and
// moves one line down.
void LinhaSuframa(Nota& n, db::TQuery& itens) {
    const db::TField& texto = itens.FieldByName("OBSERVACOES_CORPO");
    if (texto.IsNull())
        return;
    ImprimirLinhasObservacao(n.rd, texto.AsString(), n.linha, n.usadas);
    const double desconto = Numero(itens, "DESCONTO_SUFRAMA");
    // The text may have moved the line down, so the discount stands beside the last part of the
    // text, not the first.
    if (desconto != 0)
        n.rd.Imp(n.linha, kColunaSuframa,
                 AlinharDireita(rtl::FormatFloat(kMascaraValor, desconto), 10));
}

void LinhaItem(Nota& n, db::TQuery& itens) {
    const Origem origem{&itens, nullptr};
    ImprimirBloco(n.rd, n.plano.item, origem, n.linha);
    // A zero quantity leaves its place blank instead of printing 0.
    if (Numero(itens, "QUANTIDADE") != 0)
        ImprimirBloco(n.rd, n.plano.quantidade, origem, n.linha);
    // The test is against the word NULL as text, not against a null field, so an empty string
    // still selects the billing-unit block.
    const bool unidadeFaturamento =
        n.lavrina && itens.FieldByName("CODIGO_UNIDADE_MEDIDA_FATURAM").AsString() != "NULL";
    ImprimirBloco(n.rd, unidadeFaturamento ? n.plano.quantidadeNoPeso : n.plano.peso, origem,
                  n.linha);
}

void Itens(Nota& n) {
    db::TQuery& itens = n.f.Q_Item_Nota;
    for (; !itens.Eof(); itens.Next()) {
        // A null product code marks the Suframa row, but only for Lavrina; the other firms print
        // such a row as an ordinary item.
        if (n.lavrina && itens.FieldByName("CODIGO_PRODUTO").IsNull())
            LinhaSuframa(n, itens);
        else
            LinhaItem(n, itens);
        ++n.linha;
        ++n.usadas;
    }
}

// Moves down before printing, so the first discount leaves a blank line after the items. The rate
// is a percentage: a subtotal of 2000.00 at 5 prints 100.00. A rate of zero or less uses no line.
void Desconto(Nota& n, const char* coluna, double subtotal) {
    const double taxa = Numero(n.nota, coluna);
    if (taxa <= 0)
        return;
    ++n.linha;
    n.rd.Imp(n.linha, kColunaTexto, "DESCONTO (" + rtl::FormatFloat(kMascaraTaxa, taxa) + "%) :");
    n.rd.Imp(n.linha, kColunaValorDesconto,
             CompletarEsquerda(rtl::FormatFloat(kMascaraValor, subtotal * taxa / 100), 10));
    ++n.usadas;
}

void Descontos(Nota& n) {
    const double subtotal = Numero(n.f.Q_Item_Nota, "TOTAL_PRODUTOS");
    Desconto(n, "DESCONTO_PROMOCIONAL", subtotal);
    Desconto(n, "DESCONTO_CONCEDIDO", subtotal);
    ++n.linha;
}

void AbrirObservacoes(Nota& n) {
    mirror::AbrirObservacoes(n.f, n.nota);
}

void Observacoes(Nota& n) {
    AbrirObservacoes(n);
    const db::TField& corpo = n.nota.FieldByName("OBSERVACOES_CORPO");
    if (!corpo.IsNull()) {
        const std::string texto = corpo.AsString();
        // The body is cut into at most kFatias pieces of kTamanhoFatia characters, counted from 1,
        // and text beyond the last piece is not printed. The cut comes before the split at
        // carriage returns, so one piece may fill several lines.
        for (int i = 0; i < kFatias; ++i) {
            const std::string parte = Copiar(texto, 1 + i * kTamanhoFatia, kTamanhoFatia);
            if (parte.empty())
                continue;
            ImprimirLinhasObservacao(n.rd, parte, n.linha, n.usadas);
            // The call above stops on the last line it printed, so this step frees the next one
            // and counts the line it did not count itself.
            ++n.linha;
            ++n.usadas;
        }
    }
    db::TQuery& obs = n.f.Q_Observacao;
    for (obs.First(); !obs.Eof(); obs.Next()) {
        // These texts go through JuntarLinhas before cutting, so each piece is printed directly as
        // one line.
        const std::string texto = JuntarLinhas(obs.FieldByName("observacao").AsString());
        for (int i = 0; i < kFatias; ++i) {
            const std::string parte = Copiar(texto, 1 + i * kTamanhoFatia, kTamanhoFatia);
            if (parte.empty())
                continue;
            n.rd.Imp(n.linha, kColunaTexto, parte);
            ++n.linha;
            ++n.usadas;
        }
    }
}

// While few rows are used, a blank line separates the freight from the text above; from
// kLinhasAntesDoCif rows on it is left out. The line moves even when there is no freight to print.
void LinhaCif(Nota& n) {
    if (n.usadas < kLinhasAntesDoCif)
        ++n.linha;
    const double frete = Numero(n.nota, "FRETE");
    if (frete > 0)
        n.rd.Imp(n.linha, kColunaTexto, kTextoCif + rtl::FormatFloat(kMascaraFrete, frete));
}

// Needs the item query still open, since the freight type parameter comes from it. Each query is
// closed before its parameters change, so that it runs again for this invoice.
void Consultas(Nota& n) {
    n.f.Q_Parametros.Close();
    n.f.Q_Parametros.ParamByName("CODIGO_EMPRESA").SetValue(EmpresaAtual());
    n.f.Q_Parametros.Open();

    n.f.Q_Frete.Close();
    n.f.Q_Frete.ParamByName("sequencial_nota_saida").SetAsFloat(Sequencial(n));
    n.f.Q_Frete.ParamByName("TIPO_FRETE")
        .SetAsString(n.f.Q_Item_Nota.FieldByName("tipo_frete").AsString());
    n.f.Q_Frete.Open();
}

void Rodape(Nota& n) {
    // Freight is replaced by 0,00 only when both conditions hold; a freight type of 1 prints the
    // real value whatever the parameter says.
    const bool semFrete = Numero(n.f.Q_Parametros, "imprime_frete_nota") == 0 &&
                          Numero(n.f.Q_Frete, "tipo_frete") != 1;
    const Valores v{
        {"FRETE_IMPRESSO", semFrete ? rtl::Variant("0,00") : rtl::Variant(Numero(n.nota, "frete"))},
    };
    ImprimirBloco(n.rd, n.plano.rodape, {&n.nota, &v});
    if (Numero(n.nota, "quantidade_volumes") != 0)
        ImprimirBloco(n.rd, n.plano.volumes, {&n.nota, nullptr});
}

// Runs only when PERCENTUAL_BASE is zero. The title takes the plan's summary line and the rows
// follow from the next one.
void ResumoIcms(Nota& n) {
    if (Numero(n.f.Q_Parametros, "PERCENTUAL_BASE") != 0)
        return;
    ImprimirBloco(n.rd, kResumoTitulo, {}, n.plano.linhaResumo);
    db::TQuery& resumo = n.f.Q_Resumo;
    resumo.Close();
    resumo.ParamByName("sequencial_nota_saida").SetAsFloat(Sequencial(n));
    resumo.Open();
    int linha = n.plano.linhaResumo + 1;
    for (resumo.First(); !resumo.Eof(); resumo.Next(), ++linha)
        ImprimirBloco(n.rd, kResumoLinha, {&resumo, nullptr}, linha);
}

rtl::Variant TabelaPauta() {
    db::TQuery consulta(kBaseDados);
    consulta.SQL().Add("SELECT /*PRG#7780*/ C.tabela_pauta  ");
    consulta.SQL().Add("  FROM qorda.config_qorda C");
    consulta.Open();
    return consulta.Eof() ? rtl::Variant() : consulta.FieldByName("tabela_pauta").AsVariant();
}

// The product's price in the list-price table, when it has one above 0.
std::optional<double> PrecoPauta(const rtl::Variant& produto, const rtl::Variant& tabela) {
    db::TQuery consulta(kBaseDados);
    consulta.SQL().Add(" SELECT /*PRG#4492*/ I.preco ");
    consulta.SQL().Add("   FROM qorda_ven.item_preco I ");
    consulta.SQL().Add("  WHERE I.sequencial_produto      = :sequencial_produto ");
    consulta.SQL().Add("    AND I.sequencial_tabela_preco = :sequencial_tabela_preco ");
    consulta.SQL().Add("    AND I.preco                   > 0 ");
    consulta.ParamByName("Sequencial_Produto").SetValue(produto);
    consulta.ParamByName("Sequencial_Tabela_Preco").SetValue(tabela);
    consulta.Open();
    if (consulta.Eof())
        return std::nullopt;
    return consulta.FieldByName("PRECO").AsFloat();
}

// Fills groups from top to bottom, then moves right. If a group held 5 products, ordem 7 would
// give group 1 and position 2, so the product would print on h + 3, one group distance to the
// right.
void ProdutoPauta(Nota& n, int ordem, const std::string& codigo, double preco) {
    const int grupo = ordem / kProdutosPorGrupo;
    const int posicao = ordem % kProdutosPorGrupo;
    const int deslocamento = grupo * kDistanciaGrupos;
    const int h = n.plano.linhaResumo;
    if (ordem == 0)
        n.rd.Imp(h - 1, kColunaTituloPauta, kTituloPauta);
    // The first product of a group writes its heading, so a group without products has none.
    if (posicao == 0)
        n.rd.Imp(h, kColunaCodigoPauta + deslocamento, kCabecalhoGrupo);
    const int linha = h + 1 + posicao;
    n.rd.Imp(linha, kColunaCodigoPauta + deslocamento, AlinharDireita(codigo, 7));
    n.rd.Imp(linha, kColunaPrecoPauta + deslocamento,
             AlinharDireita(rtl::FormatFloat(kMascaraFrete, preco), 12));
}

void Pauta(Nota& n) {
    const rtl::Variant tabela = TabelaPauta();
    const int maximo = kProdutosPorGrupo * kGruposPauta;
    int contados = 0;
    db::TQuery& itens = n.f.Q_Item_Nota;
    // Itens left the query at its end, so it has to be rewound here.
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const std::optional<double> preco =
            PrecoPauta(itens.FieldByName("Sequencial_Produto").AsVariant(), tabela);
        // Only products sold below their list price are shown; an equal price is skipped.
        if (!preco || *preco <= Numero(itens, "VALOR_UNITARIO"))
            continue;
        if (contados < maximo)
            ProdutoPauta(n, contados, itens.FieldByName("CODIGO_PRODUTO").AsString(), *preco);
        ++contados;
    }
}

// The join yields a row only when the load has a driver who is found among the employees;
// otherwise the driver line is left out.
std::optional<std::string> Motorista(Nota& n) {
    db::TQuery consulta(kBaseDados);
    consulta.SQL().Add(" SELECT /*PRG#7780*/ R.SEQUENCIAL_ROMANEIO, ");
    consulta.SQL().Add("        R.CODIGO_MOTORISTA, F.NOME NOME_MOTORISTA ");
    consulta.SQL().Add("   FROM QORDA_VEN.ROMANEIO R, ");
    consulta.SQL().Add("        QORDA_RH.FUNCIONARIO F");
    consulta.SQL().Add("  WHERE R.CODIGO_MOTORISTA     = F.CODIGO_FUNCIONARIO ");
    consulta.SQL().Add("    AND R.SEQUENCIAL_ROMANEIO  = :SEQUENCIAL_ROMANEIO ");
    consulta.ParamByName("SEQUENCIAL_ROMANEIO")
        .SetValue(n.nota.FieldByName("SEQUENCIAL_ROMANEIO").AsVariant());
    consulta.Open();
    if (consulta.Eof())
        return std::nullopt;
    return consulta.FieldByName("NOME_MOTORISTA").AsString();
}

void Pedido(Nota& n) {
    ImprimirBloco(n.rd, n.plano.pedido, {&n.nota, nullptr});
    // The size limit covers the label too, so its 11 characters reduce the room for the name.
    if (const std::optional<std::string> nome = Motorista(n))
        n.rd.Imp(n.plano.linhaMotorista, kColunaPedido,
                 Copiar("Motorista: " + *nome, 1, kTamanhoMotorista));
}

void ImprimirNota(Contexto& c, const Plano& plano, Firma firma) {
    Nota n{c.form, c.form.Q_Imprime_Nota, c.form.RDprint, plano, firma == Firma::Lavrina};
    n.linha = plano.primeiraLinhaItem;
    Cabecalho(n);
    AbrirItens(n);
    Itens(n);
    Descontos(n);
    Observacoes(n);
    if (n.lavrina)
        LinhaCif(n);
    Consultas(n);
    Rodape(n);
    const bool dePedido = DePedido(n);
    // The summary and the list prices need both an order invoice and a filled client state.
    if (!n.nota.FieldByName("UF_CLIENTE").AsString().empty() && dePedido) {
        ResumoIcms(n);
        Pauta(n);
    }
    if (dePedido)
        Pedido(n);
    c.linha = n.linha;
}

// The callback holds the plan by reference, so the plan must last for the whole run; the callers
// pass namespace-level plans.
void Executar(TF_Espelho_Nota_Saida** form, const Plano& plano, Firma firma) {
    mirror::ExecutarEspelho(
        form, {.leConfiguracao = false,
               .geometria = {},
               .imprimirNota = [&plano, firma](Contexto& c) { ImprimirNota(c, plano, firma); }});
}

} // namespace

void ImprimirLinhasObservacao(textprint::TRDprint& rd, const std::string& texto, int& linha,
                              int& usadas) {
    std::string limpo = RemoverAcentos(texto);
    if (limpo.find('\r') == std::string::npos) {
        rd.Imp(linha, kColunaTexto, limpo);
        return;
    }
    std::erase(limpo, '\n');
    std::size_t inicio = 0;
    while (true) {
        const std::size_t fim = limpo.find('\r', inicio);
        const std::string parte =
            limpo.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        // An empty part prints nothing but still takes its line, so two returns in a row leave a
        // blank line.
        if (!parte.empty())
            rd.Imp(linha, kColunaTexto, parte);
        if (fim == std::string::npos)
            break;
        ++linha;
        ++usadas;
        inicio = fim + 1;
    }
}

} // namespace mirror::lqn

void ImprimirEspelhoLavrina(TF_Espelho_Nota_Saida** form) {
    mirror::lqn::Executar(form, mirror::lqn::kLavrinaQuintavela, mirror::lqn::Firma::Lavrina);
}

void ImprimirEspelhoQuintavela(TF_Espelho_Nota_Saida** form) {
    mirror::lqn::Executar(form, mirror::lqn::kLavrinaQuintavela, mirror::lqn::Firma::Quintavela);
}

void ImprimirEspelhoNodim(TF_Espelho_Nota_Saida** form) {
    mirror::lqn::Executar(form, mirror::lqn::kNodim, mirror::lqn::Firma::Nodim);
}
