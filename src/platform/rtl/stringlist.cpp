/*
 * Keeps an ordered vector of lines and reads them either by index or as name=value pairs. Nothing
 * is indexed or cached: lookups scan from the front and the first match wins, so duplicates are
 * allowed but hide behind the earlier one. The pair methods split a line at its first "=" each
 * time they are called, and index errors are raised before the vector is touched.
 */
#include "rtl/stringlist.h"

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace rtl {

namespace {

[[noreturn]] void OutOfBounds(int index) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

const std::string& TStringList::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        OutOfBounds(index);
    }
    return lines_[static_cast<std::size_t>(index)];
}

void TStringList::Set(int index, std::string line) {
    if (index < 0 || index >= Count()) {
        OutOfBounds(index);
    }
    lines_[static_cast<std::size_t>(index)] = std::move(line);
}

void TStringList::Add(std::string line) {
    lines_.push_back(std::move(line));
}

// An index equal to Count() is accepted here, unlike in the other indexed methods, and appends.
void TStringList::Insert(int index, std::string line) {
    if (index < 0 || index > Count()) {
        OutOfBounds(index);
    }
    lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        OutOfBounds(index);
    }
    lines_.erase(lines_.begin() + index);
}

int TStringList::IndexOf(std::string_view line) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(lines_[static_cast<std::size_t>(i)], line)) {
            return i;
        }
    }
    return -1;
}

std::string TStringList::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

// Replaces the whole list. A line that itself holds a line break comes back from Text() and
// SetText() as several lines.
void TStringList::SetText(std::string_view text) {
    lines_ = SplitLines(text);
}

int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = lines_[static_cast<std::size_t>(i)];
        const auto equals = line.find('=');
        // A line without "=" never matches, even when its whole text equals the name.
        if (equals != std::string::npos &&
            SameText(std::string_view(line).substr(0, equals), name)) {
            return i;
        }
    }
    return -1;
}

// An empty result can mean either an absent name or a line such as "name=".
std::string TStringList::Values(std::string_view name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) {
            // Only the first match goes; a later line with the same name then becomes the one
            // found.
            Delete(index);
        }
        return;
    }
    // The whole line is rebuilt, so the name takes the caller's spelling: "Key=1" set through
    // "KEY" to "2" becomes "KEY=2".
    std::string line = std::string(name) + "=" + std::string(value);
    if (index >= 0) {
        lines_[static_cast<std::size_t>(index)] = std::move(line);
    } else {
        lines_.push_back(std::move(line));
    }
}

std::string TStringList::Names(int index) const {
    const std::string& line = (*this)[index];
    const auto equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

// Later "=" signs belong to the value: "a=b=c" gives "b=c".
std::string TStringList::ValueFromIndex(int index) const {
    const std::string& line = (*this)[index];
    const auto equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

} // namespace rtl
