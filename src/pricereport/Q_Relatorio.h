#pragma once
// Q_Relatorio: the statement of the multiple price tables report. One row per unblocked product
// priced in at least one of the seven chosen tables of the company, with its price in each table,
// the seven table numbers on every row, its line or family and group, its stock in the chosen
// warehouse by the company's stock method, and the order key of the product inside its group.

#include "FiltrosVEN119.h"

namespace db {
class TQuery;
}

namespace pricereport {

// The statement text, as the query's lines.
const char* TextoQ_Relatorio();

// Puts the statement into `query` (closing it first).
void PrepararQ_Relatorio(db::TQuery& query);

// Binds every parameter from the filters, in the order the report run binds them: the company,
// TABELA1 ... TABELA7 (trimmed text; empty binds as Null and matches no table), the warehouse,
// quebra, ordem_produto, then listar_itens_com_estoque.
void BindQ_Relatorio(db::TQuery& query, const FiltrosVEN119& filtros);

} // namespace pricereport
