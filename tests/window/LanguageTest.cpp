// The window in the desktop's language, as the program installs it
// (installWindowTranslations() with the system locale). Each suite runs in a
// process of its own, under the environment that tests/CMakeLists.txt gives
// it: GermanWindowTest under LANG=de_DE.UTF-8, EnglishFirstWindowTest under
// LANGUAGE=en_US:de.

#include "support/WindowTitles.h"
#include "support/ShownSession.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/WindowLanguage.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::ShownSession;

// Both suites call this, and the function-local static runs its initialiser on the first call
// only, so the translations are installed once per process however often it is called.
void installOnce()
{
    static const bool installed = [] {
        window::installWindowTranslations();
        return true;
    }();
    (void)installed;
}

// GoogleTest runs SetUpTestSuite() before it constructs the first fixture object, so the
// translations are in place before the member `shown` builds its window.
class GermanWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installOnce(); }

    // A failed ASSERT here keeps the test body from running. With the language checked first, a
    // run under another locale stops with the hint instead of a string of text mismatches.
    void SetUp() override
    {
        ASSERT_EQ(QLocale::system().language(), QLocale::German) << "run under LANG=de_DE.UTF-8";
        ASSERT_TRUE(shown.ready());
    }

    // Built anew for each test, so a picture pasted or a dialog opened in one test does not carry
    // over to the next.
    ShownSession shown;
};

TEST_F(GermanWindowTest, TheMenuIsGerman)
{
    QMenu *menu = shown.openMenuByRightClick();
    ASSERT_NE(menu, nullptr);
    // The texts are taken while the menu is open; the checks below work on this list after it has
    // closed.
    const QStringList items = testsupport::menuTexts(*menu);
    menu->close();
    // Only presence is checked: a further item or another order does not fail the test.
    for (const QString &item : {QStringLiteral("Nach links drehen"), QStringLiteral("Nach rechts drehen"),
                                QStringLiteral("Rendern"), QStringLiteral("Öffnen…"),
                                QStringLiteral("Ansicht speichern unter…"), QStringLiteral("Ansicht kopieren"),
                                QStringLiteral("Bild einfügen"), QStringLiteral("Über ") + testsupport::programTitle(),
                                QStringLiteral("Beenden")})
        EXPECT_TRUE(items.contains(item)) << item.toStdString() << " not in " << items.join(", ").toStdString();
}

// Alt with a letter picks one item only.
TEST_F(GermanWindowTest, EveryMenuItemHasAMnemonicOfItsOwn)
{
    // Captures the character after an ampersand: "&Beenden" would give "B", stored below as "b".
    static const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
    std::set<QString> letters;
    for (const QAction *item : shown.window()->actions()) {
        const QString text = item->text();
        const auto match = mnemonic.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        // Exactly one ampersand, so a text with a second mnemonic or with an escaped "&&" fails
        // too.
        EXPECT_EQ(text.count(QLatin1Char('&')), 1) << text.toStdString();
        // insert() reports false in `second` when the letter is already in the set. Lower-casing
        // first makes "&R" and "&r" clash, as they share a key.
        EXPECT_TRUE(letters.insert(match.captured(1).toLower()).second) << "mnemonic taken twice: " << text.toStdString();
    }
}

TEST_F(GermanWindowTest, TheControlsAreDescribedInGerman)
{
    const window::MainWindowControls &controls = shown.controls();
    struct Row
    {
        // A reference to the control in the session's window, so the rows must not outlive
        // `shown`.
        const platform::Control &control;
        const char *name;
        // The tooltip's start, before the key Qt names; none for the view.
        const char *toolTip;
    };
    const Row rows[] = {
        {controls.turnLeftButton, "Nach links drehen", "Den Umriss um 2° gegen den Uhrzeigersinn drehen, bis 360° ("},
        {controls.turnRightButton, "Nach rechts drehen", "Den Umriss um 2° im Uhrzeigersinn drehen ("},
        {controls.renderButton, "Rendern", "Das Bild um den Winkel gedreht zeichnen ("},
        {controls.angleReadout, "Winkel", "Der Winkel, um den das Bild gedreht wird, in Grad: "},
        {controls.sourceBox, "Ausgangsbild", "Das zu drehende Bild: ein anderes öffnen ("},
        {controls.view, "Gedrehtes Bild", ""},
    };
    for (const Row &row : rows) {
        const QWidget *widget = row.control.widget();
        EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(row.name));
        // Every string starts with the empty one, so startsWith() would accept whatever tooltip
        // the view had; an empty expectation is therefore tested with isEmpty().
        if (*row.toolTip == '\0')
            EXPECT_TRUE(widget->toolTip().isEmpty()) << row.name;
        else
            EXPECT_TRUE(widget->toolTip().startsWith(QString::fromUtf8(row.toolTip)))
                << row.name << ": " << widget->toolTip().toStdString();
    }
    EXPECT_EQ(controls.view.widget()->accessibleDescription(),
              QStringLiteral("Das um den Winkel gedrehte Bild und der Umriss seiner nächsten Drehung"));
}

// The captions, the readout and the program's name are the window's own
// and stay as defined.
TEST_F(GermanWindowTest, CaptionsAndReadoutStayAsDefined)
{
    const window::MainWindowControls &controls = shown.controls();
    EXPECT_EQ(controls.turnLeftButton.Caption(), "L");
    EXPECT_EQ(controls.turnRightButton.Caption(), "R");
    EXPECT_EQ(controls.renderButton.Caption(), "Ren");
    EXPECT_EQ(controls.angleReadout.Text(), "   0   Degrees");
    EXPECT_TRUE(shown.window()->windowTitle().contains(testsupport::programTitle()))
        << shown.window()->windowTitle().toStdString();
}

TEST_F(GermanWindowTest, DialogsAreGerman)
{
    // Created before either dialog opens, since it has to be there to record their titles,
    // messages and button texts.
    const testsupport::DialogCanceller canceller;
    shown.press(QKeySequence(Qt::CTRL | Qt::Key_O));
    shown.action(QStringLiteral("Über ") + testsupport::programTitle())->trigger();
    // The list is compared whole, so both dialogs must have appeared, in the order in which they
    // were asked for, and no other.
    ASSERT_EQ(canceller.titles(), QStringList({QStringLiteral("Öffnen"), QStringLiteral("Über ") + testsupport::programTitle()}));
    // Two dialogs but one message; the ASSERT also guards the index [0] below.
    ASSERT_EQ(canceller.messages().size(), 1);
    EXPECT_TRUE(canceller.messages()[0].contains(QStringLiteral("dreht ein Bild um einen Winkel")))
        << canceller.messages()[0].toStdString();
    // Qt's own buttons speak German too, from Qt's own catalogue.
    EXPECT_TRUE(canceller.buttonTexts().contains(QStringLiteral("Abbrechen")))
        << canceller.buttonTexts().join(QStringLiteral(", ")).toStdString();
}

TEST_F(GermanWindowTest, PasteFailureAndPastedPictureAreGerman)
{
    testsupport::putOnClipboard(QStringLiteral("text/plain"), "no picture");
    EXPECT_FALSE(shown.session.paste());
    // Comparing the whole list also shows that the failed paste reported exactly one error.
    EXPECT_EQ(shown.errors, QStringList{QStringLiteral(
                                "Das Bild kann nicht eingefügt werden. Die Zwischenablage enthält kein Bild.")});

    // Takes the place of the text on the clipboard, so the same call to paste() now succeeds.
    testsupport::putOnClipboard(QStringLiteral("image/png"), testsupport::pngOf(testsupport::patterned(40, 30)));
    ASSERT_TRUE(shown.session.paste());
    EXPECT_TRUE(shown.window()->windowTitle().startsWith(QStringLiteral("Eingefügtes Bild")))
        << shown.window()->windowTitle().toStdString();
}

// A desktop that prefers English, the texts' own language, keeps them as
// written, though it names German after it.
TEST(EnglishFirstWindowTest, TextsStayEnglish)
{
    const QStringList languages = QLocale::system().uiLanguages();
    // value(0) gives an empty string for an empty list, so the check fails cleanly. German must be
    // listed as well, or the test would pass without showing that English wins over it.
    ASSERT_TRUE(languages.value(0).startsWith(QStringLiteral("en")) && languages.join(' ').contains(QStringLiteral("de")))
        << "run under LANGUAGE=en_US:de: " << languages.join(' ').toStdString();
    // This suite has no fixture to do it, so the call stands here, ahead of the session whose
    // texts are checked.
    installOnce();
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    // The action is looked up by its English text, so finding it is itself the check.
    EXPECT_NE(shown.action(QStringLiteral("Open…")), nullptr);
    EXPECT_TRUE(shown.controls().turnLeftButton.widget()->toolTip().startsWith(QStringLiteral("Turn the outline 2°")))
        << shown.controls().turnLeftButton.widget()->toolTip().toStdString();
}

} // namespace
