#include "mirror/pageplan.h"

#include "mirror/textos.h"

#include "db/query.h"
#include "rtl/format.h"
#include "textprint/trdprint.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace mirror {
namespace {

// The value of an entry in place: a computed value of that name, else the query's column of the
// current row (the column found beforehand when there is one; a column the query lacks raises,
// as reading it by name does); nullptr when there is neither a value nor a query.
const rtl::Variant* Valor(const Campo& campo, const Origem& origem,
                          const db::TField* coluna = nullptr) {
    if (origem.valores != nullptr) {
        if (const rtl::Variant* valor = origem.valores->Procurar(campo.fonte))
            return valor;
    }
    if (coluna != nullptr)
        return &coluna->Value();
    if (origem.consulta == nullptr)
        return nullptr;
    return &origem.consulta->FieldByName(campo.fonte).Value();
}

// Patterns looked up by their text without making a string of it.
struct HashTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view texto) const {
        return std::hash<std::string_view>{}(texto);
    }
};

// The entry's number pattern, read once and kept: the plans are static tables, so the same few
// patterns serve every run. A kept pattern is never dropped, so the reference stays good.
const rtl::FloatMask& MascaraDe(std::string_view mascara) {
    static std::mutex guarda;
    static std::unordered_map<std::string, rtl::FloatMask, HashTexto, std::equal_to<>> lidas;
    const std::lock_guard trava(guarda);
    if (const auto it = lidas.find(mascara); it != lidas.end())
        return it->second;
    return lidas.try_emplace(std::string(mascara), mascara).first->second;
}

const rtl::FloatMask* MascaraDoCampo(const Campo& campo) {
    return *campo.mascara != '\0' ? &MascaraDe(campo.mascara) : nullptr;
}

// The value formatted, written at the end of `saida`: a number under the entry's pattern, a date
// in the short date format, anything else as its text. No value (or a null) prints as nothing,
// or as zero under a pattern.
void EscreverValor(std::string& saida, const Campo& campo, const rtl::Variant* valor,
                   const rtl::FloatMask* mascara) {
    if (valor == nullptr || valor->IsNull()) {
        if (mascara != nullptr)
            mascara->AppendTo(saida, 0.0);
        return;
    }
    if (const std::string* texto = valor->Text()) {
        saida += *texto;
        return;
    }
    if (mascara != nullptr) {
        mascara->AppendTo(saida, valor->AsFloat());
        return;
    }
    if (campo.formato == Formato::Data) {
        saida += rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat, valor->AsDateTime());
        return;
    }
    saida += valor->AsString();
}

// Fits the value, which starts at byte `inicio` of `saida`, to the entry's width.
void Ajustar(std::string& saida, std::size_t inicio, const Campo& campo) {
    switch (campo.ajuste) {
    case Ajuste::Completar:
        CompletarEsquerdaEm(saida, campo.largura, inicio);
        break;
    case Ajuste::Direita:
        AlinharDireitaEm(saida, campo.largura, inicio);
        break;
    case Ajuste::Esquerda:
        AlinharEsquerdaEm(saida, campo.largura, inicio);
        break;
    case Ajuste::Primeiros:
        PrimeirosEm(saida, campo.largura, inicio);
        break;
    case Ajuste::Nenhum:
        break;
    }
}

bool Vale(Quando quando, bool comIpi) {
    return quando == Quando::Sempre || (quando == Quando::ComIpi) == comIpi;
}

// The text of an entry with a source into `saida` (its earlier content dropped): the fixed text,
// the value formatted and fitted, the suffix.
void EscreverTexto(std::string& saida, const Campo& campo, const rtl::Variant* valor,
                   const rtl::FloatMask* mascara) {
    // Most entries have neither a fixed text nor a suffix.
    saida.clear();
    if (*campo.texto != '\0')
        saida.append(campo.texto);
    const std::size_t inicio = saida.size();
    EscreverValor(saida, campo, valor, mascara);
    Ajustar(saida, inicio, campo);
    if (*campo.sufixo != '\0')
        saida.append(campo.sufixo);
}

// A number under a plain pattern, with neither fixed text nor suffix, fitted to its width by
// blanks before it (what both Completar and Direita do to a number, which has no blanks at its
// ends), written straight into the buffer; nothing for any other entry, or when the pattern or
// the value needs the general route.
std::optional<std::string_view> NumeroAjustado(Montagem& m, const Campo& campo,
                                               const rtl::Variant* valor,
                                               const rtl::FloatMask* mascara) {
    if (mascara == nullptr || *campo.texto != '\0' || *campo.sufixo != '\0')
        return std::nullopt;
    const bool completa = campo.ajuste == Ajuste::Completar || campo.ajuste == Ajuste::Direita;
    if (!completa && campo.ajuste != Ajuste::Nenhum)
        return std::nullopt;
    const bool nulo = valor == nullptr || valor->IsNull();
    if (!nulo && valor->Text() != nullptr)
        return std::nullopt; // a text prints as it stands
    char* const fim = m.numero.data() + m.numero.size();
    char* inicio = mascara->WriteBefore(fim, nulo ? 0.0 : valor->AsFloat());
    if (inicio == nullptr)
        return std::nullopt;
    const std::ptrdiff_t brancos = campo.largura - (fim - inicio);
    if (completa && brancos > 0) {
        if (brancos > inicio - m.numero.data())
            return std::nullopt;
        inicio -= brancos;
        std::memset(inicio, ' ', static_cast<std::size_t>(brancos));
    }
    return std::string_view(inicio, static_cast<std::size_t>(fim - inicio));
}

// A text value, with neither fixed text nor suffix, as it stands, cut to its first characters
// or with blanks before it: in place where nothing is added (the value's own bytes), else in the
// buffer; nothing for other fits or when the buffer is too small.
std::optional<std::string_view> TextoAjustado(Montagem& m, const Campo& campo,
                                              const rtl::Variant* valor) {
    const std::string* texto = valor != nullptr ? valor->Text() : nullptr;
    if (texto == nullptr || *campo.texto != '\0' || *campo.sufixo != '\0')
        return std::nullopt;
    const std::string_view v = *texto;
    switch (campo.ajuste) {
    case Ajuste::Nenhum:
        return v;
    case Ajuste::Primeiros:
        if (!Ascii(v))
            return std::nullopt; // characters, not bytes, are counted: the general route
        return v.substr(0, static_cast<std::size_t>(std::max(campo.largura, 0)));
    case Ajuste::Completar: {
        const int brancos = campo.largura - Comprimento(v);
        if (brancos <= 0)
            return v;
        const std::size_t tamanho = static_cast<std::size_t>(brancos) + v.size();
        if (tamanho > m.numero.size())
            return std::nullopt;
        char* const inicio = m.numero.data();
        std::memset(inicio, ' ', static_cast<std::size_t>(brancos));
        std::memcpy(inicio + brancos, v.data(), v.size());
        return std::string_view(inicio, tamanho);
    }
    case Ajuste::Direita:
    case Ajuste::Esquerda:
        break;
    }
    return std::nullopt;
}

// The text of an entry with a source, put together in `m` (or the value's own bytes); valid until
// `m` is used again or the value changes.
std::string_view Escrever(Montagem& m, const Campo& campo, const rtl::Variant* valor,
                          const rtl::FloatMask* mascara) {
    if (const auto numero = NumeroAjustado(m, campo, valor, mascara))
        return *numero;
    if (const auto texto = TextoAjustado(m, campo, valor))
        return *texto;
    EscreverTexto(m.texto, campo, valor, mascara);
    return m.texto;
}

void Colocar(textprint::TRDprint& rd, const Campo& campo, int linhaBase, std::string_view texto) {
    if (campo.atributos != 0)
        rd.ImpF(linhaBase + campo.linha, campo.coluna, texto, campo.atributos);
    else
        rd.Imp(linhaBase + campo.linha, campo.coluna, texto);
}

} // namespace

Valores::Valores(std::initializer_list<std::pair<const char*, rtl::Variant>> valores) {
    valores_.reserve(valores.size());
    for (const auto& [nome, valor] : valores)
        valores_.emplace_back(nome, valor); // a name given twice: the first is the one found
}

rtl::Variant& Valores::operator[](std::string_view nome) {
    for (auto& [chave, valor] : valores_) {
        if (chave == nome)
            return valor;
    }
    return valores_
        .emplace_back(std::piecewise_construct, std::forward_as_tuple(nome), std::tuple<>())
        .second;
}

const rtl::Variant* Valores::Procurar(std::string_view nome) const {
    for (const auto& [chave, valor] : valores_) {
        if (chave == nome)
            return &valor;
    }
    return nullptr;
}

std::string TextoDoCampo(const Campo& campo, const Origem& origem) {
    if (campo.fonte == nullptr)
        return campo.texto;
    std::string texto;
    EscreverTexto(texto, campo, Valor(campo, origem), MascaraDoCampo(campo));
    return texto;
}

void ImprimirBloco(textprint::TRDprint& rd, Bloco bloco, const Origem& origem, int linhaBase,
                   bool comIpi) {
    Montagem montagem;
    for (const Campo& campo : bloco) {
        if (!Vale(campo.quando, comIpi))
            continue;
        if (campo.fonte == nullptr) {
            Colocar(rd, campo, linhaBase, campo.texto);
            continue;
        }
        Colocar(rd, campo, linhaBase,
                Escrever(montagem, campo, Valor(campo, origem), MascaraDoCampo(campo)));
    }
}

BlocoDaConsulta::BlocoDaConsulta(Bloco bloco, db::TQuery& consulta)
    : bloco_(bloco), consulta_(consulta), ligacoes_(bloco.size()) {
    for (std::size_t i = 0; i < bloco_.size(); ++i)
        ligacoes_[i].mascara = MascaraDoCampo(bloco_[i]);
    Religar();
}

void BlocoDaConsulta::Religar() {
    for (std::size_t i = 0; i < bloco_.size(); ++i) {
        const char* fonte = bloco_[i].fonte;
        ligacoes_[i].campo = fonte != nullptr ? consulta_.FindField(fonte) : nullptr;
    }
}

void BlocoDaConsulta::Imprimir(textprint::TRDprint& rd, int linhaBase, bool comIpi,
                               const Valores* valores) {
    for (std::size_t i = 0; i < bloco_.size(); ++i) {
        const Campo& campo = bloco_[i];
        if (!Vale(campo.quando, comIpi))
            continue;
        if (campo.fonte == nullptr) {
            Colocar(rd, campo, linhaBase, campo.texto);
            continue;
        }
        const Ligacao& ligacao = ligacoes_[i];
        const rtl::Variant* valor = Valor(campo, {&consulta_, valores}, ligacao.campo);
        Colocar(rd, campo, linhaBase, Escrever(montagem_, campo, valor, ligacao.mascara));
    }
}

} // namespace mirror
