#pragma once
// The multiple price tables report for scheduled jobs: the filters as text, the output device,
// and the run on the library's connection without any window.
//
// Filters: lines "NAME=VALUE" (names without regard to case; blank lines ignored; the value is
// everything after the first "="):
//   EMPRESA=N            the company; default: the session company
//   ALMOXARIFADO=N       the warehouse, 0 for all; default: the company's default warehouse
//   TABELA1 ... TABELA7  the price-table numbers as typed; missing or blank: no table
//   QUEBRA=0|1           0 product line (default), 1 family and group
//   ORDEM=0|1            0 code (default), 1 alphabetical
//   ITENS_COM_ESTOQUE=0|1  only products with stock (default 0)
//   OCULTAR_ESTOQUE=0|1    leave the stock columns out of the page (default 0)
//   DUMP=FILE            also write the page dump (JSON) to FILE
// Device: "PDF" (target: the PDF file) or "PRINTER" (target: the printer name, printed without
// a dialog).
//
// The codes are checked as the filter window checks them: the company must be one the user may
// work with, the warehouse one of the company, each table a closed, not cancelled unit-price
// table of the company; the first one that fails ends the run with the window's message.

#include "FiltrosVEN119.h"

#include <optional>
#include <string>
#include <string_view>

namespace pricereport {

inline constexpr std::string_view kDispositivoPdf = "PDF";
inline constexpr std::string_view kDispositivoImpressora = "PRINTER";

struct PedidoLote {
    FiltrosVEN119 Filtros;
    std::optional<std::int64_t> Empresa;
    std::optional<std::int64_t> Almoxarifado;
    std::string Dispositivo; // kDispositivoPdf or kDispositivoImpressora
    std::string Destino;
    std::string Dump; // empty: no page dump
};

// Reads the filters text and the device; raises rtl::Exception naming what is wrong (an unknown
// name, a value that is not a whole number or out of range, an unknown device, no target).
PedidoLote LerPedidoLote(std::string_view filtros, std::string_view dispositivo,
                         std::string_view destino);

// Completes the defaults from the session, checks the codes and writes the report to the device.
// Raises rtl::Exception (or the database's error) when anything fails.
void ExecutarLote(const PedidoLote& pedido);

} // namespace pricereport
