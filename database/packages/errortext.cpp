/*
 * Serves the included query texts from a static array, so the returned span stays valid.
 */
#include "errortext.h"

namespace qordadb::packages {

std::span<const std::string_view> ErrorTextQueries() {
    static constexpr std::string_view queries[] = {
#include "errortext_queries.inc"
    };
    return queries;
}

} // namespace qordadb::packages
