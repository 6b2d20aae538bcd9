/*
 * Copies the rows of a query into the first worksheet of a TPlanilhaXLS, field names on row 0 and
 * records from row 1. One route picks the cell type from the field's declared type, the other from
 * what the value's text parses as, widening columns on the way. Both rewind the query first and
 * leave it at the end, and neither clears cells already in the workbook.
 */
#include "forms/ExportarExcel.h"

#include "db/query.h"
#include "forms/ExportarExcelPlanilha.h"
#include "rtl/format.h"

#include <QString>

#include <string>

namespace {

void EscreverTipado(TPlanilhaXLS& planilha, int linha, int coluna, const db::TField& field) {
    if (field.IsNull()) {
        return;
    }
    switch (field.DataType()) {
    case db::TFieldType::Float:
        planilha.Numero(linha, coluna, field.AsFloat());
        break;
    case db::TFieldType::Integer:
        planilha.Numero(linha, coluna, static_cast<double>(field.AsInteger()));
        break;
    case db::TFieldType::DateTime:
        planilha.Data(linha, coluna, field.AsDateTime());
        break;
    default:
        planilha.Texto(linha, coluna, field.AsString());
        break;
    }
}

// Text length in characters, as the user sees it.
double Comprimento(const std::string& texto) {
    return static_cast<double>(QString::fromStdString(texto).size());
}

// Widens only when the text is longer than the present width, and adds the slack only then. From
// the default 8.43, a 9-character name with slack 3 gives 12; a 12-character value then changes
// nothing, while one of 13 with slack 10 gives 23.
void Alargar(TPlanilhaXLS& planilha, int coluna, const std::string& texto, double folga) {
    if (planilha.LarguraColuna(coluna) < Comprimento(texto)) {
        planilha.DefinirLarguraColuna(coluna, Comprimento(texto) + folga);
    }
}

void EscreverLido(TPlanilhaXLS& planilha, int linha, int coluna, const db::TField& field) {
    const auto texto = field.AsString();
    double numero = 0;
    rtl::TDateTime data;
    // The number test comes first, so a text that would pass both tests becomes a number.
    if (rtl::TryStrToFloat(texto, numero)) {
        planilha.Numero(linha, coluna, numero);
    } else if (rtl::TryStrToDate(texto, data)) {
        planilha.Data(linha, coluna, data);
    } else {
        planilha.Texto(linha, coluna, texto);
    }
}

} // namespace

void PreencherPlanilhaTipada(TPlanilhaXLS& planilha, db::TQuery& query) {
    query.First();
    for (int coluna = 0; coluna < query.FieldCount(); ++coluna) {
        planilha.Texto(0, coluna, query.Fields(coluna).DisplayName());
    }
    for (int linha = 1; !query.Eof(); ++linha, query.Next()) {
        for (int coluna = 0; coluna < query.FieldCount(); ++coluna) {
            EscreverTipado(planilha, linha, coluna, query.Fields(coluna));
        }
    }
}

void PreencherPlanilhaLida(TPlanilhaXLS& planilha, db::TQuery& query, int numeroTotalColunas) {
    const int colunas = numeroTotalColunas == 0 ? query.FieldCount() : numeroTotalColunas;
    query.First();
    for (int j = 1; !query.Eof(); ++j, query.Next()) {
        for (int i = 0; i < colunas; ++i) {
            const auto& field = query.Fields(i);
            if (j == 1) {
                Alargar(planilha, i, field.DisplayName(), 3);
                planilha.Texto(0, i, field.DisplayName());
            }
            if (!field.IsNull()) {
                Alargar(planilha, i, field.AsString(), 10);
            }
            EscreverLido(planilha, j, i, field);
        }
    }
}
