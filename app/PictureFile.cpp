/*
 * Passes picture reading on to a child decoder process and saving to writePictureOutput(), and
 * converts names between Qt's text and the file system's bytes.
 */
#include "PictureFile.h"

#include "DecoderProcess.h"
#include "PictureDecoder.h"
#include "PictureOutput.h"

#include <QFile>
#include <QImageReader>

namespace app {

void limitPictureAllocation()
{
    // The limit is static in QImageReader, so it holds for every reader in this process.
    QImageReader::setAllocationLimit(DecoderAllocationLimitMegabytes);
}

LoadedPicture loadPictureFile(const std::filesystem::path &path)
{
    return decodeInChild(path);
}

LoadedPicture loadPictureData(const QByteArray &bytes)
{
    return decodeInChild(bytes);
}

QString savePictureFile(const platform::Raster &raster, const QString &path)
{
    return writePictureOutput(raster, path);
}

std::filesystem::path picturePath(const QString &name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString pictureName(const std::filesystem::path &path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace app
