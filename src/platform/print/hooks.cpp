#include "print/hooks.h"

#include <utility>

namespace print {

namespace {

// User-interface thread only, like the print paths that read it.
std::shared_ptr<RawSpooler>& Current() {
    static std::shared_ptr<RawSpooler> spooler = MakeCupsSpooler();
    return spooler;
}

} // namespace

RawSpooler& Spooler() {
    return *Current();
}

ScopedSpooler::ScopedSpooler(std::shared_ptr<RawSpooler> spooler)
    : saved_(std::exchange(Current(), std::move(spooler))) {}

ScopedSpooler::~ScopedSpooler() {
    Current() = std::move(saved_);
}

} // namespace print
