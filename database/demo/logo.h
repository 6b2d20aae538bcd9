#pragma once
// Small PNG logos for the demo companies: a coloured emblem drawn from shapes only (no fonts),
// so the bytes are the same on every machine.

#include "inserter.h"

#include <cstdint>

namespace qordadb::demo {

struct LogoStyle {
    std::uint32_t primary;   // 0xRRGGBB
    std::uint32_t secondary; // 0xRRGGBB
    int emblem;              // 0 circle, 1 diamond, 2 shield, 3 drop, 4 star
};

Bytes DrawLogo(const LogoStyle& style);

} // namespace qordadb::demo
