#include "mirror/pageplan.h"

#include "mirror/textos.h"

#include "db/query.h"
#include "rtl/format.h"
#include "textprint/trdprint.h"

namespace mirror {
namespace {

rtl::Variant Valor(const Campo& campo, const Origem& origem) {
    if (origem.valores != nullptr) {
        if (const auto it = origem.valores->find(std::string_view(campo.fonte));
            it != origem.valores->end())
            return it->second;
    }
    if (origem.consulta == nullptr)
        return {};
    return origem.consulta->FieldByName(campo.fonte).AsVariant();
}

std::string Formatar(const Campo& campo, const rtl::Variant& valor) {
    if (valor.IsNull())
        return *campo.mascara != '\0' ? rtl::FormatFloat(campo.mascara, 0.0) : std::string();
    if (valor.Type() == rtl::VarType::Text)
        return valor.AsString();
    if (*campo.mascara != '\0')
        return rtl::FormatFloat(campo.mascara, valor.AsFloat());
    if (campo.formato == Formato::Data)
        return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, valor.AsDateTime());
    return valor.AsString();
}

std::string Ajustar(const Campo& campo, const std::string& texto) {
    switch (campo.ajuste) {
    case Ajuste::Completar:
        return CompletarEsquerda(texto, campo.largura);
    case Ajuste::Direita:
        return AlinharDireita(texto, campo.largura);
    case Ajuste::Esquerda:
        return AlinharEsquerda(texto, campo.largura);
    case Ajuste::Primeiros:
        return Copiar(texto, 1, campo.largura);
    case Ajuste::Nenhum:
        break;
    }
    return texto;
}

bool Vale(Quando quando, bool comIpi) {
    return quando == Quando::Sempre || (quando == Quando::ComIpi) == comIpi;
}

} // namespace

std::string TextoDoCampo(const Campo& campo, const Origem& origem) {
    if (campo.fonte == nullptr)
        return campo.texto;
    return campo.texto + Ajustar(campo, Formatar(campo, Valor(campo, origem))) + campo.sufixo;
}

void ImprimirBloco(textprint::TRDprint& rd, Bloco bloco, const Origem& origem, int linhaBase,
                   bool comIpi) {
    for (const Campo& campo : bloco) {
        if (!Vale(campo.quando, comIpi))
            continue;
        const std::string texto = TextoDoCampo(campo, origem);
        if (campo.atributos != 0)
            rd.ImpF(linhaBase + campo.linha, campo.coluna, texto, campo.atributos);
        else
            rd.Imp(linhaBase + campo.linha, campo.coluna, texto);
    }
}

} // namespace mirror
