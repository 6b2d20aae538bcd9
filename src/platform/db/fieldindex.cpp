#include "db/fieldindex.h"

#include "db/sqllexer.h"

#include <bit>
#include <cstring>

namespace db::detail {
namespace {

// A hash that ignores ASCII case: every byte is taken with its 0x20 bit set, which folds each
// upper-case letter onto its lower-case one (other bytes may meet, which the comparison after the
// hash sorts out). Eight bytes at a time.
std::uint32_t HashName(std::string_view name) {
    constexpr std::uint64_t kFold = 0x2020202020202020ULL;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, 8);
        hash = (hash ^ (word | kFold)) * kMultiplier;
        hash ^= hash >> 29;
    }
    if (i < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, name.size() - i);
        hash = (hash ^ (word | kFold)) * kMultiplier; // the blanks after the name fold alike
        hash ^= hash >> 29;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// The same name: most lookups spell it as the column does, so the bytes are compared first.
bool SameName(std::string_view a, std::string_view b) {
    return a == b || sql::SameAscii(a, b);
}

} // namespace

void FieldIndex::Build(const std::vector<TField>& fields) {
    names_.clear();
    for (const TField& field : fields)
        names_.emplace_back(field.FieldName());
    slots_.assign(std::bit_ceil(2 * names_.size() + 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t column = 0; column < names_.size(); ++column) {
        const std::uint32_t hash = HashName(names_[column]);
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.column < 0) {
                slot = Slot{hash, static_cast<int>(column)};
                break;
            }
            if (slot.hash == hash &&
                SameName(names_[static_cast<std::size_t>(slot.column)], names_[column]))
                break; // the first column of that name stays the one found
        }
    }
}

void FieldIndex::Clear() {
    slots_.clear();
    names_.clear();
}

int FieldIndex::Find(std::string_view name) const {
    if (slots_.empty())
        return -1;
    const std::uint32_t hash = HashName(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.column < 0)
            return -1;
        if (slot.hash == hash && SameName(names_[static_cast<std::size_t>(slot.column)], name))
            return slot.column;
    }
}

} // namespace db::detail
