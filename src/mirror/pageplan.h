#pragma once
// Page plans of the pre-printed invoice forms, kept as data: each block is a table of entries
// (line, column, where the value comes from, how it is formatted, with which font attributes),
// and one function places a block on the print component. The rule code of each firm decides
// which blocks print, at which base line, and computes the values no query holds.

#include "rtl/floatmask.h"
#include "rtl/variant.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TField;
class TQuery;
} // namespace db
namespace textprint {
class TRDprint;
}

namespace mirror {

// How the formatted value is fitted to its width.
enum class Ajuste {
    Nenhum,    // as it stands
    Completar, // CompletarEsquerda: blanks before, up to the width
    Direita,   // AlinharDireita: trimmed, blanks before
    Esquerda,  // AlinharEsquerda: trimmed, blanks after
    Primeiros, // the first `largura` characters
};

// Which item/footer layout an entry belongs to: some forms move columns when the IPI prints.
enum class Quando { Sempre, ComIpi, SemIpi };

enum class Formato {
    Texto, // the column's text (a null prints nothing)
    Data,  // a date in the short date format
};

struct Campo {
    int linha; // absolute line, or offset from the block's base line
    int coluna;
    const char* fonte;      // value: a computed value of that name, else the column; nullptr: none
    const char* texto = ""; // fixed text placed before the value (the whole text when no fonte)
    const char* mascara = ""; // number pattern; empty: the value as text (see formato)
    int largura = 0;
    Ajuste ajuste = Ajuste::Nenhum;
    unsigned atributos = 0; // font attributes; 0 prints with Imp
    Quando quando = Quando::Sempre;
    Formato formato = Formato::Texto;
    const char* sufixo = ""; // fixed text placed after the value
};

using Bloco = std::span<const Campo>;

// Values the rules computed for a block, by name; a number is formatted with the entry's
// pattern, a text is printed as it stands (such as the suppressed amount "0,00").
using Valores = std::map<std::string, rtl::Variant, std::less<>>;

struct Origem {
    db::TQuery* consulta = nullptr; // columns not among the values are read here (by name)
    const Valores* valores = nullptr;
};

// The text of one entry, formatted and fitted.
std::string TextoDoCampo(const Campo& campo, const Origem& origem);

// Places every entry of the block whose `quando` matches `comIpi`, at base line + entry line.
void ImprimirBloco(textprint::TRDprint& rd, Bloco bloco, const Origem& origem, int linhaBase = 0,
                   bool comIpi = false);

// A block printed on every row of one open query (the item lines): the column of each entry is
// found once, when the block is bound, and read in place on each row after that; so is each
// entry's number pattern, read once at binding. Bind it once
// the query is open; it serves while the query stays open. It prints as ImprimirBloco with the
// query as the only origin.
class BlocoDaConsulta {
public:
    BlocoDaConsulta(Bloco bloco, db::TQuery& consulta);
    void Imprimir(textprint::TRDprint& rd, int linhaBase, bool comIpi) const;

private:
    Bloco bloco_;
    db::TQuery& consulta_;
    struct Ligacao {
        const db::TField* campo = nullptr;     // nullptr: no source, or no such column
        std::optional<rtl::FloatMask> mascara; // the entry's pattern, when it has one
    };
    std::vector<Ligacao> ligacoes_; // per entry
};

} // namespace mirror
