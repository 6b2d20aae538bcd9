/*
 * Parses the translation file into sections and answers the grids' text lookups from the selected
 * one. SetActive registers a callback into Text, so a later change of language index or file
 * affects the next lookup without registering again.
 */
#include "cxlocalizer.h"

#include "forms/GridTexts.h"
#include "rtl/strutils.h"

#include <fstream>

// The registered callback captures this object, so it must be withdrawn before the object goes.
TcxLocalizer::~TcxLocalizer() {
    forms::ClearGridTextSource(this);
}

void TcxLocalizer::SetActive(bool active) {
    active_ = active;
    if (active) {
        forms::SetGridTextSource(this,
                                 [this](const std::string& name, const std::string& fallback) {
                                     return Text(name, fallback);
                                 });
    } else {
        forms::ClearGridTextSource(this);
    }
}

bool TcxLocalizer::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return false;
    }
    // Reached only once the file is open; a failed open keeps the sections loaded earlier.
    sections_.clear();
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = rtl::Trim(line);
        if (text.empty() || text[0] == ';') {
            continue;
        }
        if (text.front() == '[' && text.back() == ']') {
            sections_.push_back({text.substr(1, text.size() - 2), {}});
        } else if (const auto eq = text.find('='); eq != std::string::npos && !sections_.empty()) {
            // Splits at the first "=", so the text may contain more of them. Entries before any
            // section are dropped, and a repeated name keeps its last text.
            sections_.back().texts[rtl::Trim(text.substr(0, eq))] = text.substr(eq + 1);
        }
    }
    return true;
}

std::string TcxLocalizer::Text(const std::string& name, const std::string& fallback) const {
    // The index counts from 1: with two sections, 0 and 3 give the fallback, while 1 reads
    // sections_[0].
    if (!active_ || languageIndex_ < 1 || languageIndex_ > LanguageCount()) {
        return fallback;
    }
    const auto& texts = sections_[static_cast<std::size_t>(languageIndex_ - 1)].texts;
    const auto it = texts.find(name);
    return it == texts.end() ? fallback : it->second;
}
