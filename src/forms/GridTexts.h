#pragma once
// The texts the data grid shows by itself (the line of an empty grid), by their resource names.
// The grid localiser, when active, supplies them from the translation file; otherwise the grid
// keeps its built-in texts.

#include <functional>
#include <string>

namespace forms {

// The text shown on an empty grid.
inline constexpr const char* kGridNoDataText = "scxGridNoDataInfoText";
inline constexpr const char* kGridNoDataDefault = "<No data to display>";

using GridTextSource =
    std::function<std::string(const std::string& name, const std::string& fallback)>;

// The grid's text `name`: from the installed source, or `fallback` when none is installed.
std::string GridText(const std::string& name, const std::string& fallback);

// Installs the source of `owner`; ClearGridTextSource(owner) removes it again, and only it.
void SetGridTextSource(const void* owner, GridTextSource source);
void ClearGridTextSource(const void* owner);

} // namespace forms
