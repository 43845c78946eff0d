/*
 * Settles where every picture goes from its name alone, without looking at the disk. Each
 * picture's stem gets the format's extension and is then refused or accepted, so the result holds
 * one entry per picture at the same index. Callers rely on that to look up both lists by one
 * index.
 */
#include "FolderOutputs.h"

#include "messages/Messages.h"
#include "pictures/PathNames.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace batch {

namespace {

// The picture's file name without its last extension, as bytes; trailing
// slashes do not count.
QByteArray stemOf(const std::filesystem::path &picture)
{
    std::string name = picture.native();
    // Without this "photos/cat.jpg/" would have an empty file name and so no stem. One character
    // is kept, so "/" stays and gives an empty stem.
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return QByteArray::fromStdString(std::filesystem::path(name).stem().native());
}

} // namespace

std::vector<FolderOutput> planFolderOutputs(const std::vector<std::filesystem::path> &pictures,
                                            const QString &folder, const QString &format)
{
    const QDir into(folder);
    std::vector<FolderOutput> outputs;
    outputs.reserve(pictures.size());
    // Each output path, and the picture that is written there.
    QHash<QString, std::size_t> taken;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QByteArray stem = stemOf(pictures[i]);
        const QByteArray name = stem + '.' + format.toUtf8();
        const QString path = into.filePath(QFile::decodeName(name));
        if (stem.isEmpty()) {
            outputs.push_back({{}, {}, messages::cannotOpenPictureMessage(pictures::pictureName(pictures[i]), QStringLiteral("it has no name to write under"))});
        } else if (QFile::encodeName(QFile::decodeName(name)) != name) {
            // Decoding replaces bytes that are not UTF-8, so encoding the result again would name
            // a different file.
            outputs.push_back({{}, {}, messages::cannotWriteMessage(path, QStringLiteral("its name is not valid UTF-8"))});
        } else if (const auto first = taken.constFind(path); first != taken.constEnd()) {
            outputs.push_back({{}, {}, messages::writtenTwiceMessage(path, pictures::pictureName(pictures[i]), pictures::pictureName(pictures[*first]))});
        } else {
            // Only accepted pictures are entered, so a third "cat" is also told of the first.
            taken.insert(path, i);
            outputs.push_back({path, name, {}});
        }
    }
    return outputs;
}

} // namespace batch
