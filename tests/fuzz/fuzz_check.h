#pragma once
// What every fuzz target uses to state its property: a failed check prints what was expected and
// the input's view that broke it, then aborts, so libFuzzer (or the corpus replay) reports the
// input as a crash and keeps it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzcheck {

[[noreturn]] inline void Fail(std::string_view property, std::string_view detail) {
    std::fprintf(stderr, "\nPROPERTY BROKEN: %.*s\n  %.*s\n", static_cast<int>(property.size()),
                 property.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool holds, std::string_view property, std::string_view detail = {}) {
    if (!holds) {
        Fail(property, detail);
    }
}

} // namespace fuzzcheck
