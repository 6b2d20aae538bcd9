/*
 * Reads a table number from typed text by trimming it, parsing it as a double and refusing
 * whatever is not whole.
 */
#include "NumeroTabela.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pricereport {

namespace {

bool Branco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::optional<std::int64_t> NumeroTabela(std::string_view texto) {
    while (!texto.empty() && Branco(texto.front()))
        texto.remove_prefix(1);
    while (!texto.empty() && Branco(texto.back()))
        texto.remove_suffix(1);
    // from_chars takes a leading minus but no leading plus.
    if (texto.starts_with('+'))
        texto.remove_prefix(1);
    // A number as the database reads one: "5", "5.0" and "5e0" name table 5.
    double valor = 0;
    const char* fim = texto.data() + texto.size();
    const auto [resto, erro] =
        std::from_chars(texto.data(), fim, valor, std::chars_format::general);
    // "5x" stops before fim and "5.5" differs from its trunc; the 1e15 bound keeps the cast exact.
    if (texto.empty() || erro != std::errc() || resto != fim || !std::isfinite(valor) ||
        valor != std::trunc(valor) || std::fabs(valor) > 1e15)
        return std::nullopt;
    return static_cast<std::int64_t>(valor);
}

} // namespace pricereport
