#include "mirror/pageplan.h"

#include "mirror/textos.h"

#include "db/query.h"
#include "rtl/format.h"
#include "textprint/trdprint.h"

namespace mirror {
namespace {

// The value of an entry in place: a computed value of that name, else the query's column of the
// current row; nullptr when there is neither a value nor a query.
const rtl::Variant* Valor(const Campo& campo, const Origem& origem) {
    if (origem.valores != nullptr) {
        if (const auto it = origem.valores->find(std::string_view(campo.fonte));
            it != origem.valores->end())
            return &it->second;
    }
    if (origem.consulta == nullptr)
        return nullptr;
    return &origem.consulta->FieldByName(campo.fonte).Value();
}

// A number under the entry's pattern: the pattern read at binding when there is one.
std::string Numero(const Campo& campo, const rtl::FloatMask* mascara, double valor) {
    return mascara != nullptr ? mascara->Format(valor) : rtl::FormatFloat(campo.mascara, valor);
}

std::string Formatar(const Campo& campo, const rtl::Variant* valor, const rtl::FloatMask* mascara) {
    if (valor == nullptr || valor->IsNull())
        return *campo.mascara != '\0' ? Numero(campo, mascara, 0.0) : std::string();
    if (valor->Type() == rtl::VarType::Text)
        return valor->AsString();
    if (*campo.mascara != '\0')
        return Numero(campo, mascara, valor->AsFloat());
    if (campo.formato == Formato::Data)
        return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, valor->AsDateTime());
    return valor->AsString();
}

std::string Ajustar(const Campo& campo, std::string texto) {
    switch (campo.ajuste) {
    case Ajuste::Completar:
        CompletarEsquerdaEm(texto, campo.largura);
        break;
    case Ajuste::Direita:
        return AlinharDireita(texto, campo.largura);
    case Ajuste::Esquerda:
        return AlinharEsquerda(texto, campo.largura);
    case Ajuste::Primeiros:
        PrimeirosEm(texto, campo.largura);
        break;
    case Ajuste::Nenhum:
        break;
    }
    return texto;
}

bool Vale(Quando quando, bool comIpi) {
    return quando == Quando::Sempre || (quando == Quando::ComIpi) == comIpi;
}

// The text of an entry with a source, from its value (nullptr: none).
std::string TextoDoValor(const Campo& campo, const rtl::Variant* valor,
                         const rtl::FloatMask* mascara = nullptr) {
    std::string texto = Ajustar(campo, Formatar(campo, valor, mascara));
    if (*campo.texto == '\0' && *campo.sufixo == '\0')
        return texto;
    return campo.texto + texto + campo.sufixo;
}

void Colocar(textprint::TRDprint& rd, const Campo& campo, int linhaBase, std::string texto) {
    if (campo.atributos != 0)
        rd.ImpF(linhaBase + campo.linha, campo.coluna, std::move(texto), campo.atributos);
    else
        rd.Imp(linhaBase + campo.linha, campo.coluna, std::move(texto));
}

} // namespace

std::string TextoDoCampo(const Campo& campo, const Origem& origem) {
    if (campo.fonte == nullptr)
        return campo.texto;
    return TextoDoValor(campo, Valor(campo, origem));
}

void ImprimirBloco(textprint::TRDprint& rd, Bloco bloco, const Origem& origem, int linhaBase,
                   bool comIpi) {
    for (const Campo& campo : bloco) {
        if (Vale(campo.quando, comIpi))
            Colocar(rd, campo, linhaBase, TextoDoCampo(campo, origem));
    }
}

BlocoDaConsulta::BlocoDaConsulta(Bloco bloco, db::TQuery& consulta)
    : bloco_(bloco), consulta_(consulta) {
    ligacoes_.reserve(bloco.size());
    for (const Campo& campo : bloco) {
        Ligacao& ligacao = ligacoes_.emplace_back();
        if (campo.fonte != nullptr)
            ligacao.campo = consulta.FindField(campo.fonte);
        if (*campo.mascara != '\0')
            ligacao.mascara.emplace(campo.mascara);
    }
}

void BlocoDaConsulta::Imprimir(textprint::TRDprint& rd, int linhaBase, bool comIpi) const {
    for (std::size_t i = 0; i < bloco_.size(); ++i) {
        const Campo& campo = bloco_[i];
        if (!Vale(campo.quando, comIpi))
            continue;
        if (campo.fonte == nullptr) {
            Colocar(rd, campo, linhaBase, campo.texto);
            continue;
        }
        // A column the query lacks raises here, as reading it by name does.
        const Ligacao& ligacao = ligacoes_[i];
        const db::TField& field =
            ligacao.campo != nullptr ? *ligacao.campo : consulta_.FieldByName(campo.fonte);
        const rtl::FloatMask* mascara = ligacao.mascara ? &*ligacao.mascara : nullptr;
        Colocar(rd, campo, linhaBase, TextoDoValor(campo, &field.Value(), mascara));
    }
}

} // namespace mirror
