#pragma once
// The rows of an opened statement as an engine hands them over: column names, field types and
// the values row after row.

#include "db/field.h"
#include "rtl/variant.h"

#include <string>
#include <vector>

namespace db::detail {

struct ResultRows {
    std::vector<std::string> names;
    std::vector<TFieldType> types;
    std::vector<rtl::Variant> values; // rows * names.size()
    std::size_t rows = 0;
};

} // namespace db::detail
