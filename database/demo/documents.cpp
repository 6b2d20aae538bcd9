/*
 * Completes and checks Brazilian CNPJ and CPF numbers. Validation recomputes both check digits
 * from the leading digits and compares the whole number, so generating and checking share one
 * calculation.
 */
#include "database/documents.h"

#include <algorithm>
#include <cctype>

namespace qordadb {

namespace {

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Modulus-11 check digit over `digits` with the given weights (one per digit).
char CheckDigit(std::string_view digits, const int* weights) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * weights[i];
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 0. For
    // CPF base 111444777 the sum is 162, the remainder 8 and the digit 3.
    const int rest = sum % 11;
    return static_cast<char>('0' + (rest < 2 ? 0 : 11 - rest));
}

constexpr int kCnpjWeights1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCnpjWeights2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCpfWeights1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCpfWeights2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

} // namespace

// Needs exactly 12 digits, since the weights are read by position. The second digit also covers
// the first, hence its longer weight list.
std::string CompleteCnpj(std::string_view base12) {
    std::string result(base12);
    result += CheckDigit(result, kCnpjWeights1);
    result += CheckDigit(result, kCnpjWeights2);
    return result;
}

std::string CompleteCpf(std::string_view base9) {
    std::string result(base9);
    result += CheckDigit(result, kCpfWeights1);
    result += CheckDigit(result, kCpfWeights2);
    return result;
}

bool IsValidCnpj(std::string_view digits) {
    if (digits.size() != 14 || !AllDigits(digits))
        return false;
    if (std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits[0]; }))
        return false;
    return CompleteCnpj(digits.substr(0, 12)) == digits;
}

bool IsValidCpf(std::string_view digits) {
    if (digits.size() != 11 || !AllDigits(digits))
        return false;
    // Repeated digits can satisfy the arithmetic, as 00000000000 does, so they are refused
    // separately.
    if (std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits[0]; }))
        return false;
    return CompleteCpf(digits.substr(0, 9)) == digits;
}

} // namespace qordadb
