// Differential test: FormatFloat against the Free Pascal runtime's FormatFloat, which follows the
// same mask language, on a few thousand generated (mask, value) pairs.

#include "rtl/format.h"

#include "childprocess.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GeneratedMask {
    std::string text;
    std::vector<int> decimals; // digit places after the point, per section
};

struct Pair {
    GeneratedMask mask;
    double value;
};

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    GeneratedMask Mask() {
        GeneratedMask mask;
        const int roll = Uniform(0, 99);
        const int sections = roll < 60 ? 1 : roll < 85 ? 2 : 3;
        for (int i = 0; i < sections; ++i) {
            if (i > 0) {
                mask.text += ';';
            }
            int decimals = 0;
            mask.text += Section(decimals);
            mask.decimals.push_back(decimals);
        }
        return mask;
    }

    double Value() {
        double magnitude = 0.0;
        switch (Uniform(0, 6)) {
        case 0: // whole numbers
            magnitude = std::floor(Real(0, std::pow(10.0, Uniform(1, 10))));
            break;
        case 1: // short decimal texts, rarely exact in binary
            magnitude =
                static_cast<double>(Uniform(0, 999'999'999)) / std::pow(10.0, Uniform(0, 6));
            break;
        case 2: // exact binary ties: x.5, x.25, x.125, x.0625
            magnitude = Uniform(0, 99'999) + Uniform(0, 15) / 16.0;
            break;
        case 3: { // decimal ties x.xx5, exact or not in binary
            const int places = Uniform(0, 4);
            magnitude = (Uniform(0, 9'999'999) * 10.0 + 5.0) / std::pow(10.0, places + 1);
            break;
        }
        case 4: // tiny values, many of which round to zero
            magnitude = Real(0, 0.02);
            break;
        case 5:
            magnitude = 0.0;
            break;
        default: // spread over many magnitudes
            magnitude = std::pow(10.0, Real(-3, 11));
            break;
        }
        return Uniform(0, 9) < 4 ? -magnitude : magnitude;
    }

private:
    std::string Section(int& decimals) {
        std::string text = Literal();
        const int integerPlaces = Uniform(0, 7);
        std::string integer;
        if (Uniform(0, 9) < 7) { // the usual shape: optional places, then mandatory ones
            const int zeros = Uniform(0, integerPlaces);
            integer = std::string(integerPlaces - zeros, '#') + std::string(zeros, '0');
        } else {
            for (int i = 0; i < integerPlaces; ++i) {
                integer += Uniform(0, 1) == 0 ? '#' : '0';
            }
        }
        if (!integer.empty() && Uniform(0, 9) < 4) {
            integer.insert(static_cast<std::size_t>(Uniform(0, static_cast<int>(integer.size()))),
                           1, ',');
        }
        text += integer;
        decimals = 0;
        if (Uniform(0, 9) < 6) {
            decimals = Uniform(0, 6);
            text += '.';
            if (Uniform(0, 9) < 7) {
                const int zeros = Uniform(0, decimals);
                text += std::string(zeros, '0') + std::string(decimals - zeros, '#');
            } else {
                for (int i = 0; i < decimals; ++i) {
                    text += Uniform(0, 1) == 0 ? '#' : '0';
                }
            }
        }
        text += Literal();
        // No empty sections: for those the Free Pascal runtime prints the general format ("-1"
        // for "0.00;" of -1), where the mask language falls back to the first section ("-1,00").
        return text.empty() ? "0" : text;
    }

    // Literals that are not mask characters (letters other than in quotes are avoided: "E" would
    // ask for scientific notation, which the masks of this system never use).
    std::string Literal() {
        static const char* const kLiterals[] = {"(",      ")",     " ",     "-",      "%",
                                                "\"kg\"", "'R$ '", "'a;b'", "\"0.#\""};
        if (Uniform(0, 9) >= 2) {
            return {};
        }
        return kLiterals[Uniform(0, std::size(kLiterals) - 1)];
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    int Uniform(int low, std::size_t high) { return Uniform(low, static_cast<int>(high)); }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }

    std::mt19937 rng_;
};

// The section the value is printed with, as the mask language chooses it.
int SectionDecimals(const Pair& pair) {
    const auto& d = pair.mask.decimals;
    if (pair.value == 0.0 && d.size() >= 3) {
        return d[2];
    }
    if (pair.value < 0 && d.size() >= 2) {
        return d[1];
    }
    return d[0];
}

// |value| < half a unit of the last decimal place, decided on the exact binary value.
bool RoundsToZero(double value, int decimals) {
    char exact[128];
    std::snprintf(exact, sizeof exact, "%.60f", std::fabs(value));
    std::string half = "0." + std::string(static_cast<std::size_t>(decimals), '0') + "5";
    half.resize(std::string(exact).size(), '0');
    return std::string(exact) < half;
}

// True when the value's 17 significant digits end in a 5 right after the last decimal place
// printed while the exact binary value is not that tie.
bool SeventeenDigitTie(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.16e", std::fabs(value));
    const std::string s(text);
    const std::string digits = s.substr(0, 1) + s.substr(2, 16);
    const int exponent = std::atoi(s.c_str() + s.find('e') + 1);
    const int index = exponent + decimals + 1; // the digit just after the last printed place
    if (index < 0 || index > 16 || digits[static_cast<std::size_t>(index)] != '5' ||
        digits.find_first_not_of('0', static_cast<std::size_t>(index) + 1) != std::string::npos) {
        return false;
    }
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.*f", decimals + 60, std::fabs(value));
    const std::string e(exact);
    return e.find_first_not_of('0', e.find('.') + static_cast<std::size_t>(decimals) + 2) !=
           std::string::npos;
}

int IntegerDigits(double value) {
    const double magnitude = std::fabs(value);
    return magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
}

// Pairs left out of the comparison, each class for a documented reason.
bool Comparable(const Pair& pair) {
    if (pair.value == 0.0) {
        return true;
    }
    const int decimals = SectionDecimals(pair);
    // A value that rounds to zero prints as zero here ("0,00", no minus sign, the zero section);
    // the Free Pascal runtime keeps the sign or the negative section ("-0,00", "(0,00)") and
    // sometimes the optional decimal places (",0" for "#.#").
    if (RoundsToZero(pair.value, decimals)) {
        return false;
    }
    // The Free Pascal runtime rounds from 17 significant digits, this runtime from the exact
    // binary value; they differ only where those 17 digits show a tie the exact value does not
    // hold, and where more digits are asked for than a double carries.
    if (SeventeenDigitTie(pair.value, decimals) || IntegerDigits(pair.value) + decimals > 15) {
        return false;
    }
    return true;
}

std::string HexBits(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIX64, std::bit_cast<std::uint64_t>(value));
    return text;
}

#ifdef QORDA_FPC_ORACLE
constexpr const char* kOracle = QORDA_FPC_ORACLE;
#else
constexpr const char* kOracle = nullptr;
#endif

// Runs the oracle over the pairs; one output line per pair.
std::vector<std::string> RunOracle(const std::vector<Pair>& pairs) {
    const std::filesystem::path dir = testing::TempDir();
    const auto input = dir / "formatfloat_oracle_input.txt";
    {
        std::ofstream in(input);
        for (const Pair& pair : pairs) {
            in << pair.mask.text << '\t' << HexBits(pair.value) << '\n';
        }
    }
    std::ifstream in(input);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const testsupport::ChildResult run = testsupport::RunProgram(kOracle, {}, text);
    EXPECT_EQ(run.exitCode, 0) << kOracle << ": " << run.err;
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(FormatFloatDifferential, AgreesWithTheFreePascalRuntime) {
    if (kOracle == nullptr || !std::filesystem::exists(kOracle)) {
        GTEST_SKIP() << "the Free Pascal oracle was not built (fpc not found)";
    }
    Generator generator(20241231);
    std::vector<Pair> pairs;
    constexpr int kPairs = 6000;
    while (static_cast<int>(pairs.size()) < kPairs) {
        Pair pair{generator.Mask(), generator.Value()};
        if (Comparable(pair)) {
            pairs.push_back(std::move(pair));
        }
    }
    const std::vector<std::string> expected = RunOracle(pairs);
    ASSERT_EQ(expected.size(), pairs.size());

    const rtl::TFormatSettings fs; // "." grouping, "," decimals, as the oracle prints
    int mismatches = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string actual = rtl::FormatFloat(pairs[i].mask.text, pairs[i].value, fs);
        if (actual != expected[i] && ++mismatches <= 20) {
            ADD_FAILURE() << "mask \"" << pairs[i].mask.text << "\" value "
                          << std::to_string(pairs[i].value) << " (" << HexBits(pairs[i].value)
                          << "): ours \"" << actual << "\", Free Pascal \"" << expected[i] << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The exclusions must leave the interesting classes in: exact ties, decimal ties and negative
// values all reach the comparison.
TEST(FormatFloatDifferential, ExclusionsKeepTiesAndNegatives) {
    const GeneratedMask twoDecimals{"#,##0.00", {2}};
    EXPECT_TRUE(Comparable({twoDecimals, 0.125}));
    EXPECT_TRUE(Comparable({twoDecimals, 2.675}));
    EXPECT_TRUE(Comparable({twoDecimals, -1234.565}));
    EXPECT_TRUE(Comparable({twoDecimals, 0.005}));
    EXPECT_FALSE(Comparable({twoDecimals, -0.001}));
    EXPECT_FALSE(Comparable({twoDecimals, 0.004999}));
}

} // namespace
