#pragma once
// Page plans of the pre-printed invoice forms, kept as data: each block is a table of entries
// (line, column, where the value comes from, how it is formatted, with which font attributes),
// and one function places a block on the print component. The rule code of each firm decides
// which blocks print, at which base line, and computes the values no query holds.

#include "rtl/floatmask.h"
#include "rtl/variant.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
// pattern, a text is printed as it stands (such as the suppressed amount "0,00"). A block takes a
// handful of them, so they are kept in the order given and found by a walk. The names are the
// plans' own static texts.
class Valores {
public:
    Valores() = default;
    Valores(std::initializer_list<std::pair<const char*, rtl::Variant>> valores);

    // The value of that name, added (Null) when there is none yet.
    rtl::Variant& operator[](std::string_view nome);
    // The value of that name, or nullptr.
    const rtl::Variant* Procurar(std::string_view nome) const;

private:
    std::vector<std::pair<std::string_view, rtl::Variant>> valores_;
};

struct Origem {
    db::TQuery* consulta = nullptr; // columns not among the values are read here (by name)
    const Valores* valores = nullptr;
};

// The text of one entry, formatted and fitted.
std::string TextoDoCampo(const Campo& campo, const Origem& origem);

// Places every entry of the block whose `quando` matches `comIpi`, at base line + entry line.
void ImprimirBloco(textprint::TRDprint& rd, Bloco bloco, const Origem& origem, int linhaBase = 0,
                   bool comIpi = false);

// Where the text of an entry is put together: a number under a plain pattern or a text padded
// with blanks, straight into a small buffer; anything else in a string that keeps its capacity
// from entry to entry.
struct Montagem {
    std::array<char, rtl::FloatMask::kRoom + 64> numero;
    std::string texto;
};

// A block bound to one open query: the column of each entry is found once, when the block is
// bound, and read in place after that (on whatever row the query is at); so is each entry's
// number pattern. Bind it once the query is open; it serves while the query stays open (the item
// lines of an invoice; the invoice query for the whole run). It prints as ImprimirBloco with the
// query and the values as the origin.
class BlocoDaConsulta {
public:
    BlocoDaConsulta(Bloco bloco, db::TQuery& consulta);
    // Finds the columns again after the query was reopened (the patterns stay).
    void Religar();
    void Imprimir(textprint::TRDprint& rd, int linhaBase = 0, bool comIpi = false,
                  const Valores* valores = nullptr);

private:
    Bloco bloco_;
    db::TQuery& consulta_;
    struct Ligacao {
        const db::TField* campo = nullptr;       // nullptr: no source, or no such column
        const rtl::FloatMask* mascara = nullptr; // the entry's pattern, when it has one
    };
    std::vector<Ligacao> ligacoes_; // per entry
    Montagem montagem_;             // the text of the entry being placed
};

} // namespace mirror
