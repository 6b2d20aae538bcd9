#pragma once
// The short names the page-plan tables use, so that each row reads like the form's layout sheet:
// line, column, source, fixed text, pattern, width, fit, attributes, layout, format.

#include "mirror/pageplan.h"
#include "textprint/pagemodel.h"

namespace mirror::abreviaturas {

using textprint::Atributo::Cpp12;
using textprint::Atributo::Cpp17;
using textprint::Atributo::Cpp20;
using textprint::Atributo::Expandido;

inline constexpr Ajuste A = Ajuste::Completar; // "right in n"
inline constexpr Ajuste D = Ajuste::Direita;   // "right-trim in n"
inline constexpr Ajuste E = Ajuste::Esquerda;  // "left-trim in n"
inline constexpr Ajuste P = Ajuste::Primeiros; // "first n characters"
inline constexpr Ajuste N = Ajuste::Nenhum;
inline constexpr Quando S = Quando::Sempre;
inline constexpr Quando I = Quando::ComIpi;
inline constexpr Quando X = Quando::SemIpi;
inline constexpr Formato T = Formato::Texto;
inline constexpr Formato DT = Formato::Data;

// Masks every form shares.
inline constexpr const char* kValor = "###,###,##0.00";
inline constexpr const char* kQtde = "00#.###";

} // namespace mirror::abreviaturas
