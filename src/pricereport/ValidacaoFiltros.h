#pragma once
// What the filter window and the batch run both check of the report's filters, with the one
// message each check gives. The window shows the message and clears the field; the batch raises
// it.

#include "rtl/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pricereport {

// The name of the company's warehouse, or Null when the company has no such warehouse.
rtl::Variant NomeAlmoxarifado(std::int64_t empresa, std::int64_t almoxarifado);

// The description of the table the text names when the table can be listed (active, closed and
// of the single-price kind), or Null when it cannot or the text names no table.
rtl::Variant DescricaoTabelaListavel(std::int64_t empresa, std::string_view texto);

inline constexpr const char* kAlmoxarifadoNaoLocalizado =
    "Almoxarifado não localizado para essa empresa!";

// The message for a table the report cannot list, naming it as the user typed it.
std::string TabelaNaoLocalizada(std::string_view texto);

} // namespace pricereport
