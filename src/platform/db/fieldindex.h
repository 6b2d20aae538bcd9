#pragma once
// The columns of an open query by name, matched without regard to ASCII case: a small hash table
// built at the first lookup after the query opens, so that reading a column by name costs one
// hash of the name and not a walk over every column. Where two columns share a name, the first
// one is found.

#include "db/field.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace db::detail {

class FieldIndex {
public:
    // Indexes the fields' names (fields[i] is column i). The fields must stay in place until
    // Clear or the next Build.
    void Build(const std::vector<TField>& fields);
    void Clear();
    bool Built() const { return !slots_.empty(); }
    // The column of that name, or -1.
    int Find(std::string_view name) const;

private:
    struct Slot {
        std::uint32_t hash = 0;
        int column = -1; // -1: empty
    };
    std::vector<Slot> slots_; // a power of two, at most half full
    std::vector<std::string_view> names_;
};

} // namespace db::detail
