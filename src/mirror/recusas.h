#pragma once
// The texts the print component refused while a run laid out its pages. A run that printed
// without them must not look done: once the document is out, they come back to the host as an
// error listing the page, line and column of each.

#include "textprint/trdprint.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mirror {

// How many refusals the message names one by one; the rest are counted.
inline constexpr std::size_t kRecusasListadas = 20;

// The message for the host: a heading, then one line per refusal ("Página P, linha L,
// coluna C: \"texto\""), lines apart by "\n". Empty when nothing was refused.
std::string DescreverRecusas(const std::vector<textprint::TRDprintErro>& recusas);

// Raises rtl::Exception with DescreverRecusas when the last document lost any text.
void ConferirRecusas(const textprint::TRDprint& rd);

} // namespace mirror
