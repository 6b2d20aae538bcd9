#pragma once
// TStringList: lines of text with the name=value lookups of the classic runtime.

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TStringList {
public:
    TStringList() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    // Out-of-range indexes raise rtl::Exception ("List index out of bounds (N)").
    const std::string& operator[](int index) const;
    void Set(int index, std::string line);

    void Add(std::string line);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    int IndexOf(std::string_view line) const; // without regard to case; -1 when absent

    // Every line followed by a line break (LF); set splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);

    // name=value lines: the first line whose name (text before the first "=") matches without
    // regard to case.
    int IndexOfName(std::string_view name) const;    // -1 when absent
    std::string Values(std::string_view name) const; // "" when absent
    // Replaces the value of the first line with that name, or appends "name=value"; an empty
    // value deletes the line, as in the classic runtime.
    void SetValue(std::string_view name, std::string_view value);
    std::string Names(int index) const; // "" for a line without "="
    std::string ValueFromIndex(int index) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<std::string> lines_;
};

} // namespace rtl
