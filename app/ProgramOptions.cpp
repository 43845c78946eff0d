/*
 * Registers the program's options and its picture arguments with the parser, and gives the same
 * options as a list. An option's place in the constructor is its place in the help, and all()
 * repeats that order by hand, so a new option has to go into both lists.
 */
#include "ProgramOptions.h"

#include "formats/DecodedPicture.h"

namespace app {

ProgramOptions::ProgramOptions()
{
    parser.setApplicationDescription(
        QStringLiteral("Turns a picture by an angle you set, pixel by pixel.\n"
                       "Without --output or --output-dir it opens the window; with either, it renders without one."));
    parser.addOption(help);
    // The parser makes this option itself and hands it back; the copy kept here serves to ask
    // isSet() about it.
    version = parser.addVersionOption();
    for (const QCommandLineOption &option :
         {angle, output, outputFolder, crop, background, format, force, filesFrom, null, shard, summary})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QStringLiteral("The picture to turn, in any format Qt reads, up to %1 pixels "
                                                "on a side and %2 million pixels, upright by its EXIF "
                                                "orientation; without it, the built-in photograph; - reads it "
                                                "from standard input. Several with --output-dir.")
                                     .arg(formats::LargestPictureSide)
                                     .arg(formats::LargestPictureArea / 1'000'000),
                                 QStringLiteral("[PICTURE...]"));
}

QList<QCommandLineOption> ProgramOptions::all() const
{
    return {help, version, angle, output, outputFolder, crop, background, format, force, filesFrom, null, shard, summary};
}

} // namespace app
