#pragma once
// The title-click sort of the older search dialog, done on the statement text: the condition is
// kept, and the sort by the clicked column alternates between ascending and descending.

#include <string>
#include <string_view>

namespace lookup {

// The statement with its sort replaced by one on `fieldName`: descending when the statement was
// sorted ascending by that column through this function, ascending otherwise, and no sort at all
// when its sort text was exactly the double-quoted column name.
std::string ToggleSortStatement(std::string_view statement, std::string_view fieldName);

} // namespace lookup
