/*
 * Builds the filter strings and file names for the open and save dialogs. The filters come from
 * the formats Qt's image plugins report at run time. A filter made for saving is later parsed
 * again to complete a typed name, so its "(*.ext)" part ties the two steps together.
 */
#include "FileDialogChoices.h"

#include "LastFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

namespace window {

namespace {

QString allFiles()
{
    return QCoreApplication::translate("FileDialogChoices", "All files (*)");
}

QString filterFor(const QByteArray &format)
{
    const QString name = QString::fromLatin1(format);
    // A translation must keep "(*.%2)" intact, because withFilterExtension() reads the extension
    // back from it.
    return QCoreApplication::translate("FileDialogChoices", "%1 picture (*.%2)", "a format's name, then its extension")
        .arg(name.toUpper(), name);
}

} // namespace

QString openFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QCoreApplication::translate("FileDialogChoices", "Pictures (%1)").arg(patterns.join(QLatin1Char(' '))) +
           QStringLiteral(";;") + allFiles();
}

QStringList saveFilters()
{
    QStringList filters{filterFor("png")};
    // PNG already heads the list, so it is passed over here to avoid a second entry.
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        if (format != "png")
            filters << filterFor(format);
    return filters << allFiles();
}

QString proposedSavePath(const QString &picturePath, std::int64_t angle)
{
    // A minus sign after the name's own hyphen would read as a double
    // hyphen ("cat--10.png"): a negative angle is spelt out.
    const QString digits = QString::number(angle);
    // Dropping the sign from the text, "-10" to "minus10", avoids negating the number, which would
    // overflow for the lowest int64.
    const QString angleText = angle < 0 ? QStringLiteral("minus") + digits.mid(1) : digits;
    if (picturePath.isEmpty())
        return QDir(lastFolder()).filePath(
            QCoreApplication::translate("FileDialogChoices", "turned-%1.png",
                                        "the file name a view from no file is saved under, with the angle")
                .arg(angleText));
    const QFileInfo picture(picturePath);
    // Only the last suffix is replaced: "a.b.jpg" at 30 gives "a.b-30.png".
    return picture.dir().filePath(QStringLiteral("%1-%2.png").arg(picture.completeBaseName(), angleText));
}

QString withFilterExtension(const QString &path, const QString &filter)
{
    // Matches a single extension in parentheses, so "All files (*)" and a list of several patterns
    // name none.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)\\)"));
    const QRegularExpressionMatch extension = pattern.match(filter);
    if (!extension.hasMatch() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension.captured(1);
}

} // namespace window
