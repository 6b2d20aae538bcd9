#pragma once
// The grid localiser: when active, supplies the grid's built-in texts from a translation file
// (INI: one section per language, "Name=Text" lines) to every data grid (forms::GridText).
// Inactive, the grids keep their defaults.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class TcxLocalizer {
public:
    TcxLocalizer() = default;
    ~TcxLocalizer();
    TcxLocalizer(const TcxLocalizer&) = delete;
    TcxLocalizer& operator=(const TcxLocalizer&) = delete;

    bool Active() const { return active_; }
    void SetActive(bool active);
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index) { languageIndex_ = index; }

    // Reads the file's sections in order; language index N picks the N-th section.
    bool LoadFromFile(const std::filesystem::path& file);
    int LanguageCount() const { return static_cast<int>(sections_.size()); }

    // The translated text of a built-in resource, or the fallback when inactive or unknown.
    std::string Text(const std::string& name, const std::string& fallback) const;

private:
    struct Section {
        std::string name;
        std::map<std::string, std::string> texts;
    };
    std::vector<Section> sections_;
    bool active_ = false;
    int languageIndex_ = 0;
};
