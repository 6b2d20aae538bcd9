#pragma once
// Brazilian tax numbers: CNPJ (companies, 14 digits) and CPF (persons, 11 digits), kept as
// digits only. The last two digits are check digits (modulus 11).

#include <string>
#include <string_view>

namespace qordadb {

// The 14-digit CNPJ whose first 12 digits are `base` (digits only).
std::string CompleteCnpj(std::string_view base12);
// The 11-digit CPF whose first 9 digits are `base`.
std::string CompleteCpf(std::string_view base9);

bool IsValidCnpj(std::string_view digits);
bool IsValidCpf(std::string_view digits);

} // namespace qordadb
