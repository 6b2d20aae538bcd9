/*
 * Checks CNPJ and CPF numbers both ways: full numbers go to the validator that the cnpj flag
 * picks, and stems without their last two digits must come back completed. The stems 112223330001
 * and 529982247 belong to valid rows of the table, so validation and completion must agree on the
 * check digits 81 and 25.
 */
#include "database/documents.h"

#include <gtest/gtest.h>

namespace {

struct DocumentCase {
    const char* digits;
    bool cnpj; // else CPF
    bool valid;
};

// Well-known valid numbers, the same with a wrong check digit, wrong lengths, repeated digits.
const DocumentCase kCases[] = {
    {"11222333000181", true, true},  {"11222333000182", true, false},
    {"11222333000191", true, false}, {"1122233300018", true, false},
    {"11111111111111", true, false}, {"1122233300018a", true, false},
    {"52998224725", false, true},    {"52998224726", false, false},
    {"52998224735", false, false},   {"5299822472", false, false},
    {"00000000000", false, false},   {"", false, false},
};

TEST(Documents, ValidatesCheckDigits) {
    for (const DocumentCase& c : kCases) {
        const bool valid = c.cnpj ? qordadb::IsValidCnpj(c.digits) : qordadb::IsValidCpf(c.digits);
        EXPECT_EQ(valid, c.valid) << c.digits;
    }
}

TEST(Documents, CompletesWithCheckDigits) {
    EXPECT_EQ(qordadb::CompleteCnpj("112223330001"), "11222333000181");
    EXPECT_EQ(qordadb::CompleteCpf("529982247"), "52998224725");
    EXPECT_EQ(qordadb::CompleteCpf("111444777"), "11144477735");
}

} // namespace
