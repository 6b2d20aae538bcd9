/*
 * Spreads a language number from a dispatcher to its translators, which hand the matching texts to
 * their setters. SetActiveLanguage calls Apply on each subscriber and then emits languageChanged,
 * so slots run after the texts have changed. The link is kept on both sides: SetDispatcher
 * maintains it, and either destructor undoes it.
 */
#include "app/language.h"

#include <algorithm>
#include <utility>

namespace app {
namespace {
QPointer<TsiLangDispatcher> mainDispatcher;
}

TsiLangDispatcher::TsiLangDispatcher(std::vector<std::string> languageNames, QObject* parent)
    : QObject(parent), names_(std::move(languageNames)) {}

TsiLangDispatcher::~TsiLangDispatcher() {
    // The list is emptied first, because SetDispatcher(nullptr) calls back into Unsubscribe, which
    // would otherwise erase from the list being walked.
    const auto translators = std::exchange(translators_, {});
    for (auto* translator : translators) {
        translator->SetDispatcher(nullptr);
    }
    if (mainDispatcher == this) {
        mainDispatcher = nullptr;
    }
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    // With three names, 0 and 4 both become 1; with no names the result is also 1.
    if (language < 1 || language > LanguageCount()) {
        language = 1;
    }
    active_ = language;
    // A translator may unsubscribe while being told; work on a copy.
    const auto translators = translators_;
    for (auto* translator : translators) {
        translator->Apply(active_);
    }
    emit languageChanged(active_);
}

std::string TsiLangDispatcher::LanguageName(int language) const {
    if (language < 1 || language > LanguageCount()) {
        return {};
    }
    return names_[static_cast<std::size_t>(language - 1)];
}

void TsiLangDispatcher::Subscribe(TsiLang* translator) {
    if (std::find(translators_.begin(), translators_.end(), translator) == translators_.end()) {
        translators_.push_back(translator);
    }
}

void TsiLangDispatcher::Unsubscribe(TsiLang* translator) {
    std::erase(translators_, translator);
}

TsiLangDispatcher* TsiLangDispatcher::Main() {
    return mainDispatcher.data();
}

void TsiLangDispatcher::SetMain(TsiLangDispatcher* dispatcher) {
    mainDispatcher = dispatcher;
}

TsiLang::TsiLang(QObject* parent) : QObject(parent) {}

TsiLang::~TsiLang() {
    if (dispatcher_) {
        dispatcher_->Unsubscribe(this);
    }
}

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher) {
    if (dispatcher_ == dispatcher) {
        return;
    }
    if (dispatcher_) {
        dispatcher_->Unsubscribe(this);
    }
    dispatcher_ = dispatcher;
    if (dispatcher_) {
        dispatcher_->Subscribe(this);
        // A translator linked late catches up at once instead of waiting for the next change.
        Apply(dispatcher_->ActiveLanguage());
    }
}

void TsiLang::AddText(std::vector<std::string> texts, Setter apply) {
    Entry entry{std::move(texts), std::move(apply)};
    // Without a dispatcher the text is only stored, and its setter first runs at the next Apply.
    if (dispatcher_ && entry.apply) {
        const auto index = static_cast<std::size_t>(language_ - 1);
        if (index < entry.texts.size()) {
            entry.apply(entry.texts[index]);
        }
    }
    entries_.push_back(std::move(entry));
}

void TsiLang::Apply(int language) {
    language_ = language;
    for (const auto& entry : entries_) {
        if (!entry.apply || entry.texts.empty()) {
            continue;
        }
        // Language 3 with two texts gives index 2, which is past the end, so the first text is
        // used.
        const auto index = static_cast<std::size_t>(language - 1);
        entry.apply(index < entry.texts.size() ? entry.texts[index] : entry.texts.front());
    }
}

} // namespace app
