/*
 * Writes a test file with QFile, truncating one of the same name; a failed open fails the test but
 * still returns the path.
 */
#include "FolderFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace testsupport {

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

} // namespace testsupport
