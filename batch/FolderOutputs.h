#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <vector>

namespace batch {

// Where each picture of a batch render into a folder is written: the
// folder, the picture's file name without its last extension, and the
// format's extension ("photos/cat.jpg" in "out" as PNG: "out/cat.png").
struct FolderOutput
{
    // Empty when the picture gets no output, and then `refusal` is the
    // whole line saying why.
    QString path;
    // The file's name in the folder, as bytes.
    QByteArray name;
    QString refusal;
};

// One output for each picture, in order. Two pictures that would be
// written under one name ("a/cat.jpg" and "b/cat.png", or one picture named
// twice) do not overwrite each other: the first one named keeps the name
// and each later one is refused, naming the first. A picture whose name is
// not valid UTF-8, or that has no name to take, is refused too.
std::vector<FolderOutput> planFolderOutputs(const std::vector<std::filesystem::path> &pictures,
                                            const QString &folder, const QString &format);

} // namespace batch
