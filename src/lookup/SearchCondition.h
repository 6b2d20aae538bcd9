#pragma once
// The comparison a search applies: the operator texts of the operator lists, the comparison each
// one stands for (Predicado) and the condition line built from it. The typed value never becomes
// part of the statement text: the line names the bind parameter kValueParam.

#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// Name of the bind parameter that carries the typed value in a search condition.
inline constexpr std::string_view kValueParam = "PG_VALOR";

// How the compared column and the typed value are cased.
enum class TCaseOption { Maiusculas, Minusculas, Identico };

// The comparison for one operator: `op` is the SQL operator, `value` the text to bind (the
// trimmed value, with the "%" wildcards of the pattern operators around it). A "%" or "_" typed
// by the user keeps its wildcard meaning.
struct TPredicado {
    std::string op;
    std::string value;
};

// Raises for an operator text that is not in the lists.
TPredicado Predicado(std::string_view operador, std::string_view valor);

// "WHERE <column> <op> <value parameter>", with UPPER/LOWER on both sides unless Identico.
std::string ConditionLine(std::string_view fieldName, TCaseOption caseOption,
                          const TPredicado& predicado);

// The operator lists, in display order.
const std::vector<std::string>& OperatorsStartingWithIniciado();
const std::vector<std::string>& OperatorsStartingWithContendo();

} // namespace lookup
