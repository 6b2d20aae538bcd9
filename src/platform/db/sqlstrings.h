#pragma once
// The statement of a query as lines of text. Every change tells the owner (which closes the
// query and parses its parameters again).

#include "rtl/stringlist.h"

#include <functional>
#include <string>
#include <string_view>

namespace db {

class TSQLStrings {
public:
    explicit TSQLStrings(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

    int Count() const { return lines_.Count(); }
    const std::string& operator[](int index) const { return lines_[index]; }
    const rtl::TStringList& Lines() const { return lines_; }
    std::string Text() const { return lines_.Text(); }

    void Add(std::string line);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Set(int index, std::string line);
    void Clear();
    void SetText(std::string_view text);
    void Assign(const rtl::TStringList& lines);

private:
    void Changed() {
        if (onChange_)
            onChange_();
    }
    rtl::TStringList lines_;
    std::function<void()> onChange_;
};

} // namespace db
