/*
 * Checks that a translator applies the text of its dispatcher's active language, both on
 * subscribing and on every switch made here, and that either of the two may be destroyed first.
 */
#include "app/language.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LanguageTest, SubscribedTranslatorsSwitchAndOutOfRangeFallsBackToTheFirst) {
    app::TsiLangDispatcher dispatcher({"Portuguese", "Spanish", "English"});
    QString caption;
    app::TsiLang translator;
    translator.AddText({"&Sair", "&Salir", "E&xit"},
                       [&](const std::string& text) { caption = QString::fromStdString(text); });
    // Subscribing applies the text of the current language at once, here the first, without
    // waiting for a switch.
    translator.SetDispatcher(&dispatcher);
    EXPECT_EQ(caption, "&Sair");

    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(caption, "E&xit");
    EXPECT_EQ(translator.Language(), 3);

    // Languages count from 1, so 0 is out of range. Coming from 3 makes the fall back to 1 show as
    // a changed caption.
    dispatcher.SetActiveLanguage(0);
    EXPECT_EQ(dispatcher.ActiveLanguage(), 1);
    EXPECT_EQ(caption, "&Sair");

    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(caption, "&Salir");
    EXPECT_EQ(dispatcher.LanguageName(2), "Spanish");
}

TEST(LanguageTest, ATranslatorGoneBeforeItsDispatcherIsForgotten) {
    app::TsiLangDispatcher dispatcher({"Portuguese", "Spanish", "English"});
    int applied = 0;
    {
        app::TsiLang translator;
        translator.AddText({"a", "b", "c"}, [&](const std::string&) { ++applied; });
        translator.SetDispatcher(&dispatcher);
    }
    // Subscribing may already have applied a text, so the later count is compared with this one
    // and not with zero.
    const int before = applied;
    dispatcher.SetActiveLanguage(3); // must not touch the destroyed translator
    EXPECT_EQ(applied, before);
}

TEST(LanguageTest, ADispatcherGoneBeforeItsTranslatorIsForgotten) {
    auto dispatcher = std::make_unique<app::TsiLangDispatcher>(
        std::vector<std::string>{"Portuguese", "Spanish", "English"});
    app::TsiLang translator;
    translator.SetDispatcher(dispatcher.get());
    dispatcher.reset();
    EXPECT_EQ(translator.Dispatcher(), nullptr);
}

} // namespace
