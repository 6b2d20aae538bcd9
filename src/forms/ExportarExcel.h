#pragma once
// Filling the first worksheet of a workbook from a query's rows, in the two ways the print
// windows export: with cells typed by the field types, or with cells typed by how each value
// reads as text and columns widened to their contents.

class TPlanilhaXLS;

namespace db {
class TQuery;
}

// Row 0 holds the display names of all fields; each row of the query from the first follows
// (the first on row 1): a floating-point field as a number, an integer field as a number, a
// date field as a date, any other field as its text. Null values leave the cell empty.
void PreencherPlanilhaTipada(TPlanilhaXLS& planilha, db::TQuery& query);

// Columns 0 .. numeroTotalColunas-1 from fields 0 .. numeroTotalColunas-1 (all fields when 0).
// The header row is written together with the first data row, so a query without rows leaves
// the worksheet empty. A column is widened to its display name's length + 3 and to the longest
// non-null value + 10. A value whose text reads as a number under the format settings is written
// as a number, else one that reads as a date as a date, else the text.
void PreencherPlanilhaLida(TPlanilhaXLS& planilha, db::TQuery& query, int numeroTotalColunas);
