/*
 * Holds the window's commands as one table of rows, from which the menu, the key list, the
 * tooltips and the dialog titles are derived. The constructor fills the rows, and the const
 * methods only read them. commandsFor() binds the functions of the rows to one session and one
 * window, so that choosing a command runs its row's code on those two. The order of the rows
 * matters: it is the order of the menu and of the key list.
 */
#include "WindowCommandTable.h"

#include "AboutText.h"
#include "MainWindow.h"
#include "PictureSession.h"
#include "RenderKeeping.h"
#include "ZoomSteps.h"
#include "platform/CommandButton.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace window {

namespace {

// The translation contexts of the menu texts and of what the buttons say.
struct MenuTexts
{
    // Translations are looked up under this name, so changing it alone would leave the menu texts
    // untranslated.
    Q_DECLARE_TR_FUNCTIONS(PictureSession)
};

struct ButtonTexts
{
    Q_DECLARE_TR_FUNCTIONS(ControlDescriptions)
};

// Joins the platform's keys for a standard command with the program's own. The own keys make sure
// the command has a key even where the platform defines none.
QList<QKeySequence> standardThenOwn(QKeySequence::StandardKey standard, const QList<QKeySequence> &own)
{
    // The platform's keys come first because keyName() shows the first of the list.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    // An own key the platform already has is skipped: where Save is bound to Ctrl+S, the own
    // Ctrl+S adds nothing, so the key list names it once.
    for (const QKeySequence &key : own)
        if (!keys.contains(key))
            keys << key;
    return keys;
}

// A tooltip that names the key after what the command does, in parentheses.
QString keyAfter(const QString &whatItDoes)
{
    // The %1 stays in the text until toolTip() puts the key's name there.
    return whatItDoes + QStringLiteral(" (%1)");
}

// A menu text as it reads: without its mnemonic's "&", "&&" as one "&".
QString withoutMnemonic(QString text)
{
    // Matches an "&" that no other "&" follows. "Turn &left" becomes "Turn left"; in "A && B" only
    // the second "&" matches, which leaves "A & B".
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

} // namespace

// The texts are translated while the table is built, so a translator has to be installed before
// that. A table built earlier keeps its old texts.
WindowCommandTable::WindowCommandTable()
{
    // A field a row leaves out keeps its default, and commandsFor() and toolTip() rely on that.
    // The 2° turns and the render go through a click of their button, while the quarter turns call
    // the window directly with a number of clicks: 45 of 2° make 90°. A command that needs the
    // user's answer or a new picture goes through the session instead.
    m_rows = {
        {.command = WindowCommand::TurnLeft,
         .menuText = MenuTexts::tr("Turn &left"),
         .keys = {QKeySequence(Qt::Key_Left)},
         .run = [](PictureSession &, MainWindow &window) { window.controls().turnLeftButton.click(); },
         .buttonName = ButtonTexts::tr("Turn left"),
         .toolTip = keyAfter(ButtonTexts::tr("Turn the outline 2° counter-clockwise, up to 360°"))},
        {.command = WindowCommand::TurnRight,
         .menuText = MenuTexts::tr("Turn &right"),
         .keys = {QKeySequence(Qt::Key_Right)},
         .run = [](PictureSession &, MainWindow &window) { window.controls().turnRightButton.click(); },
         .buttonName = ButtonTexts::tr("Turn right"),
         .toolTip = keyAfter(ButtonTexts::tr("Turn the outline 2° clockwise"))},
        {.command = WindowCommand::QuarterTurnLeft,
         .menuText = MenuTexts::tr("Turn l&eft 90°"),
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Left)},
         .run = [](PictureSession &, MainWindow &window) { window.turnLeft(ClicksInAQuarterTurn); },
         .toolTip = ButtonTexts::tr("; 90° at once with %1")},
        {.command = WindowCommand::QuarterTurnRight,
         .menuText = MenuTexts::tr("Turn ri&ght 90°"),
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Right)},
         .run = [](PictureSession &, MainWindow &window) { window.turnRight(ClicksInAQuarterTurn); },
         .toolTip = ButtonTexts::tr("; 90° at once with %1")},
        {.command = WindowCommand::TurnTo,
         .menuText = MenuTexts::tr("&Turn to…"),
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_T)},
         .run = [](PictureSession &session, MainWindow &) { session.askAndTurn(); }},
        {.command = WindowCommand::Render,
         .menuText = MenuTexts::tr("Re&nder"),
         .keys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         .run = [](PictureSession &, MainWindow &window) { window.controls().renderButton.click(); },
         .buttonName = ButtonTexts::tr("Render"),
         .toolTip = keyAfter(ButtonTexts::tr("Draw the picture turned by the angle"))},

        {.command = WindowCommand::Open,
         .group = MenuGroup::New,
         .menuText = MenuTexts::tr("&Open…"),
         .keys = standardThenOwn(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}),
         .run = [](PictureSession &session, MainWindow &) { session.askAndOpen(); }},
        {.command = WindowCommand::SaveView,
         .menuText = MenuTexts::tr("&Save view as…"),
         .keys = standardThenOwn(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}),
         .run = [](PictureSession &session, MainWindow &) { session.askAndSaveView(); }},
        {.command = WindowCommand::NextPicture,
         .menuText = MenuTexts::tr("Ne&xt picture"),
         .keys = {QKeySequence(Qt::Key_PageDown)},
         .run = [](PictureSession &session, MainWindow &) { session.showPictureBeside(FolderDirection::Next); }},
        {.command = WindowCommand::PreviousPicture,
         .menuText = MenuTexts::tr("Pre&vious picture"),
         .keys = {QKeySequence(Qt::Key_PageUp)},
         .run = [](PictureSession &session, MainWindow &) { session.showPictureBeside(FolderDirection::Previous); }},
        {.command = WindowCommand::RecentPictures,
         .menuText = MenuTexts::tr("Recent pict&ures"),
         .keys = {},
         .run = [](PictureSession &, MainWindow &) {},
         .items = [](PictureSession &session) { return session.recentPictureCommands(); }},
        {.command = WindowCommand::StopOpening,
         .menuText = MenuTexts::tr("Stop openin&g"),
         .keys = {QKeySequence(Qt::Key_Escape)},
         // Esc also leaves full screen while no opening is under way.
         .run =
             [](PictureSession &session, MainWindow &window) {
                 // An opening goes first, so in full screen one Esc stops it and a second one
                 // leaves full screen.
                 if (session.opening())
                     session.stopOpening();
                 else
                     window.form().setFullScreen(false);
             },
         .offered = [](PictureSession &session) { return session.opening(); }},

        {.command = WindowCommand::CopyView,
         .group = MenuGroup::New,
         .menuText = MenuTexts::tr("&Copy view"),
         .keys = standardThenOwn(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}),
         .run = [](PictureSession &session, MainWindow &) { session.copyView(); }},
        {.command = WindowCommand::PastePicture,
         .menuText = MenuTexts::tr("&Paste picture"),
         .keys = standardThenOwn(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)}),
         .run = [](PictureSession &session, MainWindow &) { session.pasteLater(); }},

        // Ctrl+= too: on many keyboards "+" needs Shift, and Ctrl+= is the
        // same key. The keypad's + and - alone as well: on X11 Qt matches
        // them as plain + and -, without the keypad modifier.
        {.command = WindowCommand::ZoomIn,
         .group = MenuGroup::New,
         .menuText = MenuTexts::tr("Zoom &in"),
         .keys = standardThenOwn(QKeySequence::ZoomIn,
                                 {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                  QKeySequence(Qt::KeypadModifier | Qt::ControlModifier | Qt::Key_Plus),
                                  QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence(Qt::Key_Plus)}),
         .run = [](PictureSession &, MainWindow &window) { window.setZoom(zoomedIn(window.zoom())); }},
        {.command = WindowCommand::ZoomOut,
         .menuText = MenuTexts::tr("Zoom &out"),
         .keys = standardThenOwn(QKeySequence::ZoomOut,
                                 {QKeySequence(Qt::CTRL | Qt::Key_Minus),
                                  QKeySequence(Qt::KeypadModifier | Qt::ControlModifier | Qt::Key_Minus),
                                  QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QKeySequence(Qt::Key_Minus)}),
         .run = [](PictureSession &, MainWindow &window) { window.setZoom(zoomedOut(window.zoom())); }},
        {.command = WindowCommand::ZoomToFit,
         .menuText = MenuTexts::tr("&Fit to window"),
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_0)},
         .run = [](PictureSession &, MainWindow &window) { window.zoomToFit(); }},
        {.command = WindowCommand::ActualSize,
         .menuText = MenuTexts::tr("Actual si&ze"),
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_1)},
         .run = [](PictureSession &, MainWindow &window) { window.setZoom(ActualSize); }},

        {.command = WindowCommand::FullScreen,
         .menuText = MenuTexts::tr("F&ull screen"),
         .keys = {QKeySequence(Qt::Key_F11)},
         .run = [](PictureSession &, MainWindow &window) { window.form().setFullScreen(!window.form().fullScreen()); }},

        {.command = WindowCommand::KeepRenderOnRepaint,
         .group = MenuGroup::New,
         .menuText = MenuTexts::tr("&Keep the render when the window repaints"),
         .keys = {},
         .run = [](PictureSession &session, MainWindow &) { session.switchRenderKeeping(); },
         .isOn = [](PictureSession &) { return keepsRenderOnRepaint(); }},

        {.command = WindowCommand::ShowKeys,
         .group = MenuGroup::New,
         .menuText = MenuTexts::tr("Keys an&d commands…"),
         .keys = standardThenOwn(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}),
         .run = [](PictureSession &session, MainWindow &) { session.showKeys(); }},
        {.command = WindowCommand::About,
         .menuText = QStringLiteral("&") + aboutTitle(),
         .keys = {},
         .run = [](PictureSession &session, MainWindow &) { session.showAbout(); }},
        {.command = WindowCommand::Quit,
         .menuText = MenuTexts::tr("&Quit"),
         .keys = standardThenOwn(QKeySequence::Quit,
                                 {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}),
         .run = [](PictureSession &, MainWindow &window) { window.form().close(); }},
    };
}

// Derives the title from the menu text, so the two agree in each language: "&Save view as…" gives
// "Save view as".
QString WindowCommandTable::dialogTitle(WindowCommand command) const
{
    QString title = withoutMnemonic(row(command).menuText);
    title.remove(QChar(u'…'));
    // A translation may put a space before the ellipsis, which would otherwise be left at the end.
    return title.trimmed();
}

// Gives one line for each row, in table order, including commands without keys, whose key column
// is empty.
std::vector<platform::CommandListLine> WindowCommandTable::keyList() const
{
    std::vector<platform::CommandListLine> lines;
    for (const WindowCommandRow &row : m_rows) {
        QStringList keys;
        // NativeText names the keys as the platform does. Render has two, which are joined as
        // "Return, Enter".
        for (const QKeySequence &key : row.keys)
            keys << key.toString(QKeySequence::NativeText);
        lines.push_back({withoutMnemonic(row.menuText), keys.join(QStringLiteral(", "))});
    }
    return lines;
}

// Finds a row by its command, not by its position, so rows can be moved freely to reorder the
// menu. The reference points into this table and is valid only as long as the table lives.
const WindowCommandRow &WindowCommandTable::row(WindowCommand command) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [command](const WindowCommandRow &row) { return row.command == command; });
    // Each command asked for must have a row. The check works only in builds with assertions on,
    // so a new command needs its row before anything looks it up.
    Q_ASSERT(found != m_rows.end());
    return *found;
}

QString WindowCommandTable::keyName(WindowCommand command) const
{
    // value(0) gives an empty key sequence when the row has no keys, so the name is then an empty
    // string, as for About.
    return row(command).keys.value(0).toString(QKeySequence::NativeText);
}

QString WindowCommandTable::toolTip(WindowCommand command) const
{
    // Meant for rows whose tooltip holds a %1. The quarter turns' text starts with a semicolon, so
    // it reads as the continuation of another tooltip.
    return row(command).toolTip.arg(keyName(command));
}

// Turns the rows into the commands the platform layer takes. The functions hold references to the
// session and the window, so both must outlive the commands; what comes from a row is copied, so
// the table itself need not.
std::vector<platform::Command> WindowCommandTable::commandsFor(PictureSession &session, MainWindow &window) const
{
    std::vector<platform::Command> commands;
    for (const WindowCommandRow &row : m_rows) {
        // The separator goes in before the row's own command, so a group begins with the row
        // marked New.
        if (row.group == MenuGroup::New)
            commands.push_back(platform::menuSeparator());
        platform::Command command{.text = row.menuText, .keys = row.keys, .run = {}};
        // A row with items becomes a submenu, and its own run is not passed on. The items are
        // fetched when the submenu function is called, so the Recent menu can show pictures opened
        // since the commands were made.
        if (row.items)
            command.submenu = [&session, items = row.items] { return items(session); };
        else
            command.run = [&session, &window, run = row.run] { run(session, window); };
        // The tick and the offer below are passed as functions, not as values, so that each call
        // gives the state of that moment. Rows without them leave the command's field at its
        // default.
        if (row.isOn)
            command.checked = [&session, isOn = row.isOn] { return isOn(session); };
        if (row.offered)
            command.offeredInMenu = [&session, offered = row.offered] { return offered(session); };
        commands.push_back(std::move(command));
    }
    return commands;
}

QList<QKeySequence> keysOf(WindowCommand command)
{
    // The table is a temporary that goes at the end of this statement, so the keys are returned as
    // a copy. Each call builds a whole table, translations included.
    return WindowCommandTable().row(command).keys;
}

} // namespace window
