#pragma once
// The query behind QORDA.PKG_ERRO.MENSAGEM_ERRO on the embedded engine: the text shown to the user
// for a raw engine message. It is the server function's own query (errortext.sql), so the two
// engines read a pattern alike; only the table names are the embedded engine's.

#include <span>
#include <string_view>

namespace qordadb::packages {

// The query's forms, to try in this order: the first the database can prepare is the one to run
// (the second serves a database made before the translations were kept; none prepares without
// the pattern table). Each binds the raw message to 1 and the language to 2 and gives one row.
std::span<const std::string_view> ErrorTextQueries();

} // namespace qordadb::packages
