/*
 * Prints one invoice at a time on fixed lines, with a running line in the run's context for items,
 * discount and observations. Programa holds the blocks bound to their queries for the whole run,
 * while Nota holds the values of a single invoice. The number of item rows decides where the
 * discount and observations start. Consultas reopens the queries and loads the freight that the
 * footer and freight steps use, so it must come after the items are opened and before those steps.
 */
#include "mirror/U_ImprimirEspelhoMorvelo.h"

#include "mirror/U_Espelho_Nota_Saida.h"
#include "mirror/execucao.h"
#include "mirror/plano_morvelo.h"
#include "mirror/textos.h"

#include "datamodule/U_Datamodule_Library.h"
#include "rtl/format.h"

#include <optional>
#include <span>
#include <string>

namespace mirror::morvelo {
namespace {

// Branch value with two effects: the footer keeps its ICMS values despite a substitution base, and
// the notice lines are printed at the end.
constexpr const char* kRamoSubstituicao = "SOAP";

// The blocks of a run, bound once: those that read the invoice query, which stays open while the
// run goes over its rows, and the item line, whose query is reopened for every invoice (its
// columns are found again then).
struct Programa {
    explicit Programa(TF_Espelho_Nota_Saida& f)
        : cabecalho(kCabecalho, f.Q_Imprime_Nota), seloFiscal(kSeloFiscal, f.Q_Imprime_Nota),
          desconto(kDesconto, f.Q_Imprime_Nota), rodape(kRodape, f.Q_Imprime_Nota),
          pedido(kPedido, f.Q_Imprime_Nota), item(kItem, f.Q_Item_Nota) {}
    BlocoDaConsulta cabecalho;
    BlocoDaConsulta seloFiscal;
    BlocoDaConsulta desconto;
    BlocoDaConsulta rodape;
    BlocoDaConsulta pedido;
    BlocoDaConsulta item;
};

struct Nota {
    Contexto& c;
    Programa& p;
    TF_Espelho_Nota_Saida& f;
    db::TQuery& nota;
    textprint::TRDprint& rd;
    // Rows printed by Itens; the discount and the observations choose their starting line from it.
    int itens = 0;
    // Stays 0 until Consultas loads it, so nothing before that step may rely on it.
    double frete = 0;
    std::optional<std::string> ramo; // the company's branch, read once per invoice
};

double Numero(db::TQuery& consulta, const char* coluna) {
    return consulta.FieldByName(coluna).AsFloat();
}

// Only the exact value 1 counts as yes; any other number is no.
bool Sim(db::TQuery& consulta, const char* coluna) {
    return Numero(consulta, coluna) == 1;
}

bool ImprimeIpi(TF_Espelho_Nota_Saida& f) {
    return Sim(f.Q_Parametros, "IMPRIME_IPI_NOTA");
}

void Cabecalho(Nota& n) {
    const Valores valores{
        {"CNPJ_CPF_CLIENTE", FormatarCnpjCpf(n.nota.FieldByName("CGC_CLIENTE").AsString(),
                                             n.nota.FieldByName("TIPO_PESSOA").AsString())},
    };
    n.p.cabecalho.Imprimir(n.rd, 0, false, &valores);
    // Read before Consultas reopens the parameters, so that query must already be open when the
    // invoice starts. The IPI choice in Itens depends on the same thing.
    if (Sim(n.f.Q_Parametros, "utiliza_selo_fiscal"))
        n.p.seloFiscal.Imprimir(n.rd);
}

void AbrirItens(Nota& n) {
    // Only these configurations choose the item SQL by the invoice's origin; the others keep
    // the statement the host designed.
    const db::TQuery* origem = nullptr;
    if (n.c.configuracao == "METODO_C" || n.c.configuracao == "METODO_F") {
        origem = n.nota.FieldByName("ORIGEM").AsString() == "A" ? &n.f.Q_Item_Nota_MetodoC
                                                                : &n.f.Q_Item_Nota_Servico;
    }
    AbrirDaNota(n.f.Q_Item_Nota, n.nota, origem);
    n.f.Q_Item_Nota.First();
}

void Itens(Nota& n) {
    db::TQuery& itens = n.f.Q_Item_Nota;
    const bool ipi = ImprimeIpi(n.f);
    n.c.linha = 28;
    n.itens = 0;
    BlocoDaConsulta& item = n.p.item;
    // Must follow AbrirItens and precede the first row, because the block still holds the columns
    // found for the previous opening.
    item.Religar();
    for (; !itens.Eof(); itens.Next()) {
        item.Imprimir(n.rd, n.c.linha, ipi);
        ++n.c.linha;
        ++n.itens;
    }
}

// The rate is a percentage of the product total: 800.00 at 2.5 gives 20.00. A rate of zero or less
// prints nothing and leaves the line alone.
void Desconto(Nota& n) {
    const double taxa = Numero(n.nota, "DESCONTO_PROMOCIONAL");
    if (taxa <= 0)
        return;
    n.c.linha = LinhaPorItens(n.itens, n.c.linha, 35, 36, 37);
    const double subtotal = Numero(n.f.Q_Item_Nota, "TOTAL_PRODUTOS");
    const Valores valores{
        {"TOTAL_PRODUTOS", subtotal},
        {"VALOR_DESCONTO", subtotal * taxa / 100},
    };
    n.p.desconto.Imprimir(n.rd, n.c.linha, false, &valores);
    n.c.linha += 4;
}

// Each slice has its own start and length, and text outside the slices is not printed. An empty
// slice uses no line, so short texts leave no gaps.
void ImprimirFatias(Nota& n, const std::string& texto, std::span<const Fatia> fatias) {
    for (const Fatia& fatia : fatias) {
        const std::string parte = Copiar(texto, fatia.inicio, fatia.tamanho);
        if (parte.empty())
            continue;
        n.rd.Imp(n.c.linha, kColunaObservacao, parte);
        ++n.c.linha;
    }
}

void AbrirObservacoes(Nota& n) {
    mirror::AbrirObservacoes(n.f, n.nota);
}

void Observacoes(Nota& n) {
    // The starts 39, 40 and 41 are the discount's 35, 36 and 37 plus its 4 lines, so a discount
    // does not shift the observations. Only with exactly 10 rows does it matter: they start at 42
    // with a discount and at 38 without. Change both sets of numbers together.
    n.c.linha = LinhaPorItens(n.itens, n.c.linha, 39, 40, 41);
    AbrirObservacoes(n);
    const db::TField& corpo = n.nota.FieldByName("OBSERVACOES_CORPO");
    if (!corpo.IsNull())
        ImprimirFatias(n, JuntarLinhas(corpo.AsString()), kFatiasCorpo);
    db::TQuery& obs = n.f.Q_Observacao;
    for (obs.First(); !obs.Eof(); obs.Next())
        ImprimirFatias(n, JuntarLinhas(obs.FieldByName("observacao").AsString()), kFatiasFiscais);
}

void Consultas(Nota& n) {
    const double sequencial = Numero(n.nota, "sequencial_nota_saida");
    n.f.Q_Parametros.Close();
    n.f.Q_Parametros.ParamByName("CODIGO_EMPRESA").SetValue(EmpresaAtual());
    n.f.Q_Parametros.Open();

    n.f.Q_Frete.Close();
    n.f.Q_Frete.ParamByName("sequencial_nota_saida").SetAsFloat(sequencial);
    n.f.Q_Frete.ParamByName("TIPO_FRETE")
        .SetAsString(n.f.Q_Item_Nota.FieldByName("tipo_frete").AsString());
    n.f.Q_Frete.Open();

    n.f.Q_PesoNota.Close();
    n.f.Q_PesoNota.ParamByName("sequencial_nota_saida").SetAsFloat(sequencial);
    n.f.Q_PesoNota.Open();

    // This lookup uses the company of the invoice, whereas the parameters above use the current
    // company.
    n.f.Q_PesquisaEmpresa.Close();
    n.f.Q_PesquisaEmpresa.ParamByName("codigo_empresa")
        .SetAsFloat(Numero(n.nota, "Codigo_Empresa"));
    n.f.Q_PesquisaEmpresa.ParamByName("sequencial_nota_saida").SetAsFloat(sequencial);
    n.f.Q_PesquisaEmpresa.Open();

    n.frete = Numero(n.nota, "frete");
}

// Reads the branch on first use and keeps it in Nota, so the footer and the final notice share one
// lookup. The reference returned is valid only while that Nota lives.
const std::string& Ramo(Nota& n) {
    if (!n.ramo)
        n.ramo = RamoAtividade(Numero(n.nota, "codigo_empresa"));
    return *n.ramo;
}

void Rodape(Nota& n) {
    Valores v;
    // A substitution base above zero blanks the ICMS base and value to 0,00, unless the branch is
    // the exempt one. The branch is looked up here only when that base is above zero.
    const bool zeraIcms =
        Numero(n.nota, "BASE_ICMS_SUBSTITUICAO") > 0 && Ramo(n) != kRamoSubstituicao;
    v["BASE_ICMS_IMPRESSA"] =
        zeraIcms ? rtl::Variant("0,00") : rtl::Variant(Numero(n.nota, "BASE_ICMS"));
    v["ICMS_IMPRESSO"] = !zeraIcms && Sim(n.nota, "destaca_icms")
                             ? rtl::Variant(Numero(n.nota, "IMPOSTO_ICMS"))
                             : rtl::Variant("0,00");
    v["FRETE_IMPRESSO"] =
        Sim(n.nota, "categoria_serosa") ? rtl::Variant(n.frete) : rtl::Variant("0,00");
    const std::string especie = n.nota.FieldByName("especie_volumes").AsString();
    // Trimming serves only the test: a blank kind becomes DIVERSOS, and any other is printed with
    // its spaces as stored.
    v["ESPECIE_IMPRESSA"] = AparaBrancos(especie).empty() ? std::string("DIVERSOS") : especie;
    const double pesoNota = Numero(n.f.Q_PesoNota, "peso_liquido");
    // The weight from the weight query wins when it is above zero; otherwise the invoice's own
    // weight is used.
    v["PESO_LIQUIDO_IMPRESSO"] = pesoNota > 0 ? pesoNota : Numero(n.nota, "peso_liquido");
    n.p.rodape.Imprimir(n.rd, 0, ImprimeIpi(n.f), &v);
}

// Prints nothing unless the percentage is positive and the freight parameter is 1. With freight
// 200, percentage 80 and rate 12, the base is 160 and the ICMS 19.20.
void FreteServico(Nota& n, double percentualBase) {
    if (!(percentualBase > 0 && Sim(n.f.Q_Parametros, "imprime_frete_nota")))
        return;
    const double base = percentualBase * n.frete / 100;
    const Valores v{
        {"VALOR_FRETE", n.frete},
        {"BASE_FRETE", base},
        {"ICMS_RETIDO", Numero(n.f.Q_Frete, "ALIQUOTA_ICMS") * base / 100},
    };
    ImprimirBloco(n.rd, kServicoFrete, {nullptr, &v});
    int proxima = 59;
    if (n.f.Q_PesquisaEmpresa.FieldByName("uf_empresa").AsString() !=
        n.f.Q_PesquisaEmpresa.FieldByName("uf_nota").AsString()) {
        ImprimirBloco(n.rd, kBaseRetida, {nullptr, &v});
        proxima = 61;
    }
    const bool fob = n.f.Q_Nota_Saida.FieldByName("TIPO_FRETE").AsString() == "F";
    n.rd.Imp(proxima, 10, fob ? std::string(" ") : std::string(kResponsavelIcms));
}

void FreteResumo(Nota& n) {
    const bool imprimeFrete = Sim(n.f.Q_Parametros, "imprime_frete_nota");
    const bool serosa = Sim(n.nota, "categoria_serosa");
    const bool semIcmsSobreFrete = Numero(n.nota, "CALCULA_ICMS_SOBRE_FRETE") == 0;
    const double aliquota = Numero(n.f.Q_Frete, "ALIQUOTA_ICMS");
    ImprimirBloco(n.rd, kResumoTitulo, {});
    db::TQuery& resumo = n.f.Q_Resumo;
    resumo.Close();
    resumo.ParamByName("sequencial_nota_saida").SetAsFloat(Numero(n.nota, "sequencial_nota_saida"));
    resumo.Open();
    int linha = 58;
    for (resumo.First(); !resumo.Eof(); resumo.Next(), ++linha) {
        double base = Numero(resumo, "BASE_CALCULO");
        double icms = Numero(resumo, "IMPOSTO_DEBITADO");
        // Rows keep their own values when no freight is shown, or when the category flag is set
        // but ICMS is not calculated on freight. Otherwise freight is taken out: base 1000, ICMS
        // 120, freight 100 and rate 12 print as 900 and 108.
        const bool inalterado = (!imprimeFrete && !serosa) || (semIcmsSobreFrete && serosa);
        if (!inalterado) {
            base -= n.frete;
            icms -= aliquota * n.frete / 100;
        }
        const Valores v{{"BASE_RESUMO", base}, {"ICMS_RESUMO", icms}};
        ImprimirBloco(n.rd, kResumoLinha, {&resumo, &v}, linha);
    }
    if (!imprimeFrete && !serosa)
        return;
    const Valores v{
        {"VALOR_FRETE", n.frete},
        {"ICMS_FRETE", aliquota * n.frete / 100},
        {"ALIQUOTA_FRETE", aliquota},
    };
    // The loop leaves the line just past the last row, so after two rows, on 58 and 59, the
    // freight goes on 60.
    ImprimirBloco(n.rd, kFreteLinha, {nullptr, &v}, linha);
}

// A non-zero percentage selects the service text, and zero the summary table, so an invoice never
// gets both.
void Frete(Nota& n) {
    const double percentualBase = Numero(n.f.Q_Parametros, "PERCENTUAL_BASE");
    if (percentualBase != 0)
        FreteServico(n, percentualBase);
    else
        FreteResumo(n);
}

void PedidoESubstituicao(Nota& n) {
    n.c.linha = 61;
    if (n.nota.FieldByName("ORIGEM").AsString() == "A") {
        n.p.pedido.Imprimir(n.rd);
        n.c.linha = 65;
    }
    if (Ramo(n) == kRamoSubstituicao) {
        // The line is raised before printing, so the notice begins on 62, or on 66 below an order
        // block.
        for (const char* linha : kAvisoSubstituicao)
            n.rd.Imp(++n.c.linha, 10, linha);
    }
}

// The blocks are bound on the first call and reused afterwards, while Nota is rebuilt each time so
// that the count, freight and branch of one invoice never reach the next.
void ImprimirNota(Contexto& c, std::optional<Programa>& programa) {
    if (!programa)
        programa.emplace(c.form);
    Nota n{c, *programa, c.form, c.form.Q_Imprime_Nota, c.form.RDprint, 0, 0, std::nullopt};
    Cabecalho(n);
    AbrirItens(n);
    Itens(n);
    Desconto(n);
    Observacoes(n);
    Consultas(n);
    Rodape(n);
    Frete(n);
    PedidoESubstituicao(n);
}

} // namespace

// With 35, 36 and 37 as the lines, 9 rows give 35, 11 give 36 and 13 give 37, while 10 return the
// current line.
int LinhaPorItens(int itens, int atual, int ate9, int ate12, int acima12) {
    if (itens < 10)
        return ate9;
    if (itens == 10)
        return atual;
    return itens <= 12 ? ate12 : acima12;
}

} // namespace mirror::morvelo

void ImprimirEspelhoMorvelo(TF_Espelho_Nota_Saida** form) {
    // Bound at the first invoice, once the run has opened the invoice query.
    std::optional<mirror::morvelo::Programa> programa;
    // The configuration is requested because AbrirItens uses it to choose the item SQL.
    mirror::ExecutarEspelho(
        form,
        {.leConfiguracao = true, .geometria = {}, .imprimirNota = [&programa](mirror::Contexto& c) {
             mirror::morvelo::ImprimirNota(c, programa);
         }});
}
