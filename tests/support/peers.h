#pragma once
// The real servers the test scripts start (scripts/peers). A test that needs one skips when the
// script did not start it, unless QORDA_REQUIRE_PEERS=1 says every peer must be there: then it
// fails, so a run of ./scripts/test never passes by skipping.

#include <cstdlib>
#include <optional>
#include <string>

namespace peers {

inline bool Required() {
    const char* required = std::getenv("QORDA_REQUIRE_PEERS");
    return required != nullptr && std::string(required) == "1";
}

// The URI of the throwaway PostgreSQL server, if one runs.
inline std::optional<std::string> PostgresUri() {
    const char* uri = std::getenv("QORDA_TEST_PG_URI");
    if (uri == nullptr || *uri == '\0')
        return std::nullopt;
    return std::string(uri);
}

// The URI with another database name in its path ("postgresql:///qorda?host=..." ->
// "postgresql:///NAME?host=...").
inline std::string WithDatabase(const std::string& uri, const std::string& name) {
    const auto authority = uri.find("://") + 3;
    const auto slash = uri.find('/', authority);
    const auto query = uri.find('?', authority);
    if (slash == std::string::npos || (query != std::string::npos && slash > query))
        return uri.substr(0, query) + "/" + name +
               (query == std::string::npos ? "" : uri.substr(query));
    return uri.substr(0, slash + 1) + name + (query == std::string::npos ? "" : uri.substr(query));
}

} // namespace peers

// In a fixture's SetUp: skips (or fails, when peers are required) without a PostgreSQL server.
#define QORDA_NEED_POSTGRES(uriVariable)                                                           \
    const auto uriVariable = ::peers::PostgresUri();                                               \
    if (!uriVariable) {                                                                            \
        if (::peers::Required())                                                                   \
            FAIL() << "QORDA_TEST_PG_URI is not set but QORDA_REQUIRE_PEERS=1";                    \
        GTEST_SKIP() << "no PostgreSQL test server (QORDA_TEST_PG_URI unset)";                     \
    }
