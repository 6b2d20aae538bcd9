/*
 * Applies each edit to the line list before calling Changed, so the callback finds the new text;
 * SetText and Assign replace all lines with one notification, where repeated Add calls send one
 * each.
 */
#include "db/sqlstrings.h"

namespace db {

void TSQLStrings::Add(std::string line) {
    lines_.Add(std::move(line));
    Changed();
}

void TSQLStrings::Insert(int index, std::string line) {
    lines_.Insert(index, std::move(line));
    Changed();
}

void TSQLStrings::Delete(int index) {
    lines_.Delete(index);
    Changed();
}

void TSQLStrings::Set(int index, std::string line) {
    lines_.Set(index, std::move(line));
    Changed();
}

void TSQLStrings::Clear() {
    lines_.Clear();
    Changed();
}

void TSQLStrings::SetText(std::string_view text) {
    lines_.SetText(text);
    Changed();
}

void TSQLStrings::Assign(const rtl::TStringList& lines) {
    lines_ = lines;
    Changed();
}

} // namespace db
