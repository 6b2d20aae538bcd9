/*
 * Turns an operator text, a typed value and a column name into the parts of a bound comparison.
 * Predicado looks the operator up in a fixed table and gives the SQL operator with the text to
 * bind; ConditionLine then writes the WHERE line with that operator and leaves the value for the
 * caller to bind. The two list functions give the same operator texts in different orders.
 */
#include "lookup/SearchCondition.h"

#include "lookup/SearchStatement.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <array>

namespace lookup {
namespace {

struct OperatorRule {
    std::string_view text;
    std::string_view op;
    std::string_view before; // wildcard put before the value
    std::string_view after;  // wildcard put after the value
};

// The array size must match the rows: a spare entry would have an empty text and so accept an
// empty operator.
constexpr std::array<OperatorRule, 9> kRules{{
    {"Iniciado", "LIKE", "", "%"},
    {"Finalizado", "LIKE", "%", ""},
    {"Contendo", "LIKE", "%", "%"},
    {"=", "=", "", ""},
    {"<", "<", "", ""},
    {"<=", "<=", "", ""},
    {">", ">", "", ""},
    {">=", ">=", "", ""},
    {"<>", "<>", "", ""},
}};

std::string Cased(TCaseOption caseOption, const std::string& expression) {
    switch (caseOption) {
    case TCaseOption::Maiusculas:
        return "UPPER(" + expression + ")";
    case TCaseOption::Minusculas:
        return "LOWER(" + expression + ")";
    case TCaseOption::Identico:
        break;
    }
    return expression;
}

} // namespace

// The operator must match exactly, case included. The value is trimmed before the wildcards go on:
// "Contendo" with " ana " gives LIKE and "%ana%".
TPredicado Predicado(std::string_view operador, std::string_view valor) {
    for (const auto& rule : kRules) {
        if (rule.text == operador) {
            return {std::string(rule.op),
                    std::string(rule.before) + rtl::Trim(valor) + std::string(rule.after)};
        }
    }
    throw rtl::Exception("Unknown search operator: " + std::string(operador));
}

std::string ConditionLine(std::string_view fieldName, TCaseOption caseOption,
                          const TPredicado& predicado) {
    // A case option compares the column as text, as Oracle converts a number or date in UPPER;
    // the server has no UPPER of a number, so the conversion is spelt out.
    const std::string column = caseOption == TCaseOption::Identico
                                   ? QuotedName(fieldName)
                                   : "CAST(" + QuotedName(fieldName) + " AS VARCHAR2(4000))";
    // NOME with Maiusculas and LIKE gives WHERE UPPER(CAST("NOME" AS VARCHAR2(4000))) LIKE
    // UPPER(:PG_VALOR).
    return "WHERE " + Cased(caseOption, column) + " " + predicado.op + " " +
           Cased(caseOption, ":" + std::string(kValueParam));
}

// A text added here also needs a row in kRules, or Predicado raises when it is chosen.
const std::vector<std::string>& OperatorsStartingWithIniciado() {
    static const std::vector<std::string> list{"Iniciado", "Finalizado", "Contendo", "=", "<",
                                               "<=",       ">",          ">=",       "<>"};
    return list;
}

const std::vector<std::string>& OperatorsStartingWithContendo() {
    static const std::vector<std::string> list{"Contendo", "Iniciado", "Finalizado", "=", "<",
                                               "<=",       ">",        ">=",         "<>"};
    return list;
}

} // namespace lookup
