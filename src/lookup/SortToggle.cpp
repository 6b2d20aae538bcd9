/*
 * Rewrites the sort of a statement held as one text. The statement is cut at its first "where" and
 * "order by" into head, condition and sort, then joined again with a new sort. No state is kept
 * between calls: the direction is read back from the comment that the previous call left in the
 * text.
 */
#include "lookup/SortToggle.h"

#include "lookup/SearchStatement.h"
#include "rtl/strutils.h"

#include <algorithm>
#include <cctype>

namespace lookup {
namespace {

// The comment is part of the recognised text, so a sort written as plain ASC does not count as one
// made here.
constexpr std::string_view kAscending = " ASC /* ORDER ASC */";
constexpr std::string_view kDescending = " DESC /* ORDER DESC */";

// First position of an ASCII word, compared without regard to case; byte positions stay those
// of `text`.
std::size_t FindWithoutCase(std::string_view text, std::string_view word) {
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [&](char a, char b) { return lower(a) == lower(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

std::string_view WithoutFinalLineBreak(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string ToggleSortStatement(std::string_view statement, std::string_view fieldName) {
    const std::size_t where = FindWithoutCase(statement, "where");
    const std::size_t orderBy = FindWithoutCase(statement, "order by");
    const bool hasWhere = where != std::string_view::npos;
    const bool hasOrderBy = orderBy != std::string_view::npos;

    std::string_view head = statement;
    std::string_view condition;
    std::string_view sort;
    if (hasWhere) {
        head = statement.substr(0, where);
        // A condition runs up to a following "order by", or else to the end. The offsets 5 and 8
        // below are the lengths of "where" and "order by".
        const std::size_t conditionEnd =
            hasOrderBy && orderBy > where ? orderBy : std::string_view::npos;
        condition = statement.substr(where + 5, conditionEnd == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : conditionEnd - where - 5);
    } else if (hasOrderBy) {
        head = statement.substr(0, orderBy);
    }
    if (hasOrderBy && (!hasWhere || orderBy > where)) {
        sort = WithoutFinalLineBreak(statement.substr(orderBy + 8));
    }

    const std::string column = QuotedName(fieldName);
    std::string result(head);
    const std::string trimmedCondition = rtl::Trim(condition);
    // A blank condition drops the "where" keyword as well.
    if (!trimmedCondition.empty()) {
        result += " where " + trimmedCondition;
    }
    if (rtl::Trim(sort) != column) {
        const bool wasAscending =
            statement.find(" order by " + column + std::string(kAscending)) != std::string::npos;
        result += " order by " + column + std::string(wasAscending ? kDescending : kAscending);
    }
    return result;
}

} // namespace lookup
