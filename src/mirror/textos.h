#pragma once
// Text helpers of the mirror-invoice runs. Texts are UTF-8 and every width and position counts
// characters, not bytes. Padding to a width never cuts a longer text.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirror {

// The text preceded by blanks up to `largura` characters.
std::string CompletarEsquerda(std::string_view texto, int largura);
// The text without leading and trailing blanks (code 32 only), preceded by blanks up to `largura`.
std::string AlinharDireita(std::string_view texto, int largura);
// The text without leading and trailing blanks (code 32 only), followed by blanks up to `largura`.
std::string AlinharEsquerda(std::string_view texto, int largura);
// `caractere` repeated `quantidade` times; empty for a count of 0 or less.
std::string RepetirCaractere(char caractere, int quantidade);
// Accented Latin letters replaced by their plain letters, quotes and some symbols by a blank.
std::string RemoverAcentos(std::string_view texto);

// Characters `inicio` (from 1) to `inicio + quantidade - 1`; shorter or empty past the end.
std::string Copiar(std::string_view texto, int inicio, int quantidade);

// CompletarEsquerda, AlinharDireita, AlinharEsquerda and Copiar(texto, 1, quantidade) on the end
// of a text of the caller's from byte `desde` on, changed in place (what comes before stays).
void CompletarEsquerdaEm(std::string& texto, int largura, std::size_t desde = 0);
void AlinharDireitaEm(std::string& texto, int largura, std::size_t desde = 0);
void AlinharEsquerdaEm(std::string& texto, int largura, std::size_t desde = 0);
void PrimeirosEm(std::string& texto, int quantidade, std::size_t desde = 0);
// Whether every byte of the text is ASCII (below 0x80): one byte per character.
bool Ascii(std::string_view texto);
// Number of characters of a UTF-8 text.
int Comprimento(std::string_view texto);
// The text without leading and trailing blanks (code 32 only).
std::string AparaBrancos(std::string_view texto);

// The customer's tax number rebuilt from its digits: a company ("J") as 99.999.999/9999-99, a
// person as 999.999.999-99. Missing digits leave only the separators.
std::string FormatarCnpjCpf(std::string_view digitos, std::string_view tipoPessoa);

} // namespace mirror
