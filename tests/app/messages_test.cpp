// Message boxes: the standard title of each icon or a box's own title, the translated button
// captions, the scripted answers, and the real box as the user sees it.

#include "app/application.h"
#include "app/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Changes the box texts as a translator would and puts the platform's texts back afterwards.
class MessageBoxTest : public ::testing::Test {
protected:
    // Qt needs its application object before any widget is made, and one test here opens a real
    // box.
    MessageBoxTest() { app::Application().EnsureWindow(); }
    ~MessageBoxTest() override { texts = saved; }

    // A reference to the live texts: what a test assigns here is what the next box shows.
    app::MessageBoxTexts& texts = app::CurrentMessageBoxTexts();
    // A copy, not a reference, taken before a test changes anything. Were it a reference, the
    // destructor would assign the changed texts to themselves and they would leak into later
    // tests.
    const app::MessageBoxTexts saved = app::CurrentMessageBoxTexts();
};

TEST_F(MessageBoxTest, ButtonsFollowTheTranslatedTextsAndTheScriptAnswers) {
    texts.yes = "&Sí";
    texts.no = "&No";
    texts.confirm = "Confirmar";
    app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
    EXPECT_EQ(app::MessageDlg("Sobrescrever?", app::MsgIcon::Confirmation, app::mbYes | app::mbNo),
              app::mrNo);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].title, "Confirmar");
    EXPECT_EQ(script.Shown()[0].buttonCaptions, (std::vector<std::string>{"&Sí", "&No"}));
}

TEST_F(MessageBoxTest, ABoxOwnTitleStandsAndAnEmptyOneFollowsTheIconAndTheLanguage) {
    texts.warning = "Advertencia";
    texts.information = "Información";
    struct Case {
        std::string title;
        app::MsgIcon icon;
        std::string shown;
    };
    // The first four boxes have no title and take the text of their icon, two of them translated
    // above and two left as they were. The last two keep their own title whatever the icon says.
    const std::vector<Case> cases{
        {"", app::MsgIcon::Warning, "Advertencia"},
        {"", app::MsgIcon::Information, "Información"},
        {"", app::MsgIcon::Error, "Error"},
        {"", app::MsgIcon::Confirmation, "Confirm"},
        {".:: Advertência ::.", app::MsgIcon::Warning, ".:: Advertência ::."},
        {".:: Processo Concluído ::.", app::MsgIcon::Confirmation, ".:: Processo Concluído ::."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " / " + c.shown);
        // A new script for each case, so that its record holds exactly one box.
        app::MessageScript script([](const app::ShownMessage&) { return app::mrYes; });
        EXPECT_EQ(app::MessageDlgTitled(c.title, "Texto", c.icon, app::mbYes | app::mbNo),
                  app::mrYes);
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].title, c.shown);
        EXPECT_EQ(script.Shown()[0].text, "Texto");
        EXPECT_EQ(script.Shown()[0].icon, c.icon);
        EXPECT_EQ(script.Shown()[0].buttonCaptions, (std::vector<std::string>{"&Yes", "&No"}));
    }
}

TEST_F(MessageBoxTest, TheBulkAndHelpButtonsComeAfterTheOthersWithTheirTranslatedCaptions) {
    texts.all = "&Todo";
    texts.help = "&Ayudar";
    app::MessageScript script;
    // Unscripted, the script answers with the first button shown.
    EXPECT_EQ(app::MessageDlg("?", app::MsgIcon::Confirmation,
                              app::mbHelp | app::mbYesToAll | app::mbNoToAll | app::mbAll |
                                  app::mbCancel),
              app::mrCancel);
    // Help is named first in the set but shown last, so the first button, and with it the answer,
    // is Yes to All.
    EXPECT_EQ(app::MessageDlg("?", app::MsgIcon::Confirmation, app::mbHelp | app::mbYesToAll),
              app::mrYesToAll);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(
        script.Shown()[0].buttonCaptions,
        (std::vector<std::string>{"Cancel", "&Todo", "N&o to All", "Yes to &All", "&Ayudar"}));
}

// Reads the real box once it is up and clicks the button with `caption` (or closes the box).
struct RealBox {
    // Must be built before the box is opened, because that call does not return until the box is
    // answered. The timer then fires inside the box's own event loop. The lambda keeps a pointer
    // to this object, and the timer is a member, so the polling ends with the object.
    explicit RealBox(QString caption) {
        QObject::connect(&poll, &QTimer::timeout, [this, caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not be up yet at this tick, so the timer simply tries again at the next.
            if (box == nullptr)
                return;
            poll.stop();
            title = box->windowTitle();
            text = box->text();
            QAbstractButton* answer = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == caption)
                    answer = button;
            }
            buttons.sort();
            // When no button has the caption, the box is closed all the same, so the test fails on
            // its expectations and does not hang in the open box.
            if (answer != nullptr)
                answer->click();
            else
                box->reject();
        });
        poll.start(10);
    }
    QTimer poll;
    QString title;
    QString text;
    QStringList buttons;
};

TEST_F(MessageBoxTest, TheRealBoxShowsTheTitleAndTheCaptionsAndAnswersTheButtonClicked) {
    texts.noToAll = "N&o a todo";
    {
        RealBox box(QStringLiteral("N&o a todo"));
        EXPECT_EQ(app::MessageDlgTitled(".:: Advertência ::.", "Substituir os arquivos?",
                                        app::MsgIcon::Warning,
                                        app::mbYes | app::mbNoToAll | app::mbYesToAll),
                  app::mrNoToAll);
        EXPECT_EQ(box.title, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(box.text, QStringLiteral("Substituir os arquivos?"));
        EXPECT_EQ(box.buttons, (QStringList{"&Yes", "N&o a todo", "Yes to &All"}));
    }
    RealBox box(QStringLiteral("OK"));
    EXPECT_EQ(app::MessageDlg("Pronto", app::MsgIcon::Information, app::mbOK), app::mrOk);
    EXPECT_EQ(box.title, QStringLiteral("Information"));
}

} // namespace
