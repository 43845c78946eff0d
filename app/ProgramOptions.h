/*
 * Holds the command-line options beside the parser that knows them, so that one object can both
 * parse and be asked for the result. The member initialisers build the options, then the
 * constructor hands them to the parser, which keeps copies; the members afterwards serve as keys
 * for isSet() and value(). An option with a value name takes a value, one without is a switch.
 * Values stay plain strings: ranges, accepted words and which options go together stand here only
 * in the help texts, and the parser checks none of that.
 */
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

namespace app {

// The options the program takes and a parser that knows them and the
// pictures, in the order the help lists them. Needs no application object.
struct ProgramOptions
{
    // Runs after the member initialisers below, so the options exist by the time they are
    // registered.
    ProgramOptions();

    // Every option, the help's and the version's first.
    QList<QCommandLineOption> all() const;

    // QCommandLineParser cannot be copied, so neither can this struct: pass it by reference.
    QCommandLineParser parser;
    // Our own help option: Qt's would list --help-all as showing Qt's
    // options, which this program does not take.
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("help-all")},
                                  QStringLiteral("Displays this help.")};
    // Qt's own, which the constructor has the parser make after the help.
    QCommandLineOption version{QStringLiteral("version")};
    // No default value is set on the option: when it is not given, value() is empty, and isSet()
    // tells that from a typed 0.
    const QCommandLineOption angle{
        QStringLiteral("angle"),
        QStringLiteral("Renders at this angle, in whole degrees from -2^53 to 2^53 (default 0); "
                       "without --output or --output-dir, opens the window turned to it."),
        QStringLiteral("degrees")};
    const QCommandLineOption output{QStringLiteral("output"),
                                    QStringLiteral("Renders without a window and writes the view to this "
                                                   "file, in the format its extension names (PNG by default); "
                                                   "'-' is standard output."),
                                    QStringLiteral("file")};
    const QCommandLineOption outputFolder{
        QStringLiteral("output-dir"),
        QStringLiteral("Renders each picture without a window into this folder, under the picture's own "
                       "name, several at once."),
        QStringLiteral("folder")};
    // The value name shows the three words in the help; the parser lets other words through as
    // well.
    const QCommandLineOption crop{
        QStringLiteral("crop"),
        QStringLiteral("With --output or --output-dir: what of the view to write: view, the whole square "
                       "(default); picture, the turned picture's bounding box; inside, the largest upright "
                       "rectangle with the picture's proportions within the turned picture."),
        QStringLiteral("view|picture|inside")};
    const QCommandLineOption background{
        QStringLiteral("background"),
        QStringLiteral("With --output or --output-dir: the colour of the view beside the turned picture, "
                       "a name or #RRGGBB (default black), or transparent for a format that holds it (PNG, ...)."),
        QStringLiteral("colour")};
    const QCommandLineOption format{
        QStringLiteral("format"),
        QStringLiteral("With --output-dir: the format to write, which also names the extension (default PNG)."),
        QStringLiteral("format")};
    // Without a value name this is a bare switch: the parser reports --force=yes as an error.
    const QCommandLineOption force{QStringLiteral("force"),
                                   QStringLiteral("With --output-dir: replaces files that are already there.")};
    const QCommandLineOption filesFrom{
        QStringLiteral("files-from"),
        QStringLiteral("With --output-dir: renders the pictures named in this file too, one a line; "
                       "'-' is standard input."),
        QStringLiteral("file")};
    const QCommandLineOption null{QStringLiteral("null"),
                                  QStringLiteral("With --files-from: the names are ended by NUL, not a new line.")};
    // The value stays one string: --shard 2/3 gives "2/3", still to be split and checked.
    const QCommandLineOption shard{
        QStringLiteral("shard"),
        QStringLiteral("With --output-dir: renders only the K-th of N shares of the pictures, K from 1 to N, "
                       "each picture's share told by its name: N runs given the same names split them."),
        QStringLiteral("K/N")};
    const QCommandLineOption summary{
        QStringLiteral("summary"),
        QStringLiteral("With --output-dir: writes a JSON line for each picture as it is done with, and the "
                       "totals at the end, to this file; '-' is standard output."),
        QStringLiteral("file")};
};

} // namespace app
