/*
 * Turns a schema script into PostgreSQL DDL in one pass over its tokens: quoted dotted names are
 * split into schema and name, type words are replaced, and other tokens, blanks included, are
 * copied as they stand.
 */
#include "database/schema.h"

#include "db/rewriter.h"
#include "db/sqllexer.h"
#include "db/target.h"

namespace qordadb {

std::string ServerDdl(std::string_view script) {
    using db::sql::TokenKind;
    std::string out;
    out.reserve(script.size());
    bool indexName = false; // an index lives in its table's schema: its name takes none
    for (const auto& token : db::sql::Tokenize(script)) {
        const bool significant = db::sql::IsSignificant(token);
        const bool naming = indexName && significant;
        // Blanks and comments leave the flag alone, so it survives from INDEX to the next
        // significant token and is cleared there. The index name must therefore follow INDEX
        // directly.
        if (significant)
            indexName = db::sql::IsWord(token, "INDEX");
        if (token.kind == TokenKind::QuotedIdent) {
            const std::string_view name = token.text.substr(1, token.text.size() - 2);
            const auto dot = name.find('.');
            if (dot != std::string_view::npos && naming) {
                // Written without quotes, so PostgreSQL folds the name to lower case.
                out += name.substr(dot + 1);
                continue;
            }
            if (dot != std::string_view::npos && db::IsSchemaName(name.substr(0, dot))) {
                out += db::target::QualifiedName(db::Target::PostgreSQL, name.substr(0, dot),
                                                 name.substr(dot + 1));
                continue;
            }
        }
        if (token.kind == TokenKind::Ident) {
            const auto type =
                db::target::TypeName(db::Target::PostgreSQL, db::sql::AsciiUpper(token.text));
            // An empty result means the word is not a type to replace, and it is copied below.
            if (!type.empty()) {
                out += type;
                continue;
            }
        }
        out += token.text;
    }
    return out;
}

} // namespace qordadb
