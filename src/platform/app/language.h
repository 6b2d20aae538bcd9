#pragma once
// The language dispatcher and the translators linked to it: the dispatcher holds the active
// language (numbered from 1) and tells every subscribed translator when it changes.

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace app {

class TsiLang;

class TsiLangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TsiLangDispatcher(std::vector<std::string> languageNames, QObject* parent = nullptr);
    ~TsiLangDispatcher() override;

    int ActiveLanguage() const { return active_; }
    // Out-of-range values fall back to 1.
    void SetActiveLanguage(int language);
    int LanguageCount() const { return static_cast<int>(names_.size()); }
    std::string LanguageName(int language) const;

    void Subscribe(TsiLang* translator);
    void Unsubscribe(TsiLang* translator);

    // The dispatcher whose language the message boxes follow (the data module's).
    static TsiLangDispatcher* Main();
    static void SetMain(TsiLangDispatcher* dispatcher);

signals:
    void languageChanged(int language);

private:
    std::vector<std::string> names_;
    int active_ = 1;
    std::vector<TsiLang*> translators_;
};

// A translator: a table of texts per language, each applied by a setter when the language
// changes.
class TsiLang : public QObject {
    Q_OBJECT
public:
    explicit TsiLang(QObject* parent = nullptr);
    ~TsiLang() override;

    void SetDispatcher(TsiLangDispatcher* dispatcher);
    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }

    using Setter = std::function<void(const std::string&)>;
    // texts[0] is language 1, and so on; a missing text keeps language 1's.
    void AddText(std::vector<std::string> texts, Setter apply);
    void Apply(int language);
    int Language() const { return language_; }

private:
    struct Entry {
        std::vector<std::string> texts;
        Setter apply;
    };
    QPointer<TsiLangDispatcher> dispatcher_;
    std::vector<Entry> entries_;
    int language_ = 1;
};

} // namespace app
