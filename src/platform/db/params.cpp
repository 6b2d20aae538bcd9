/*
 * Looks up query parameters by name and rebuilds the list for a new statement; a value already
 * set, even Null, carries over, and new names start unbound.
 */
#include "db/params.h"

#include "db/sqllexer.h"

namespace db {

TParam* TParams::FindParam(std::string_view name) {
    for (TParam& p : items_)
        if (sql::SameAscii(p.Name(), name))
            return &p;
    return nullptr;
}

void TParams::Rebuild(const std::vector<std::string>& names) {
    std::vector<TParam> next;
    next.reserve(names.size());
    for (const std::string& name : names) {
        next.emplace_back(name);
        if (const TParam* old = FindParam(name); old && old->Bound())
            next.back().SetValue(old->Value());
    }
    // Replaced only after the loop, since FindParam searches the old items_ until then; pointers
    // it gave out earlier are no longer valid.
    items_ = std::move(next);
}

} // namespace db
