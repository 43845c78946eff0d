#include "PictureFile.h"

#include "DecoderProcess.h"
#include "EscapedText.h"
#include "PictureDecoder.h"

#include <QImageReader>

namespace app {

namespace {

LoadedPicture loaded(DecodedPicture decoded)
{
    return LoadedPicture{std::move(decoded.picture), std::move(decoded.reason)};
}

} // namespace

void limitPictureAllocation()
{
    // The largest picture at 64 bits a pixel (16 bits a channel, as PNG and
    // TIFF may hold), in megabytes.
    QImageReader::setAllocationLimit(DecoderAllocationLimitMegabytes);
}

LoadedPicture loadPictureFile(const QString &path)
{
    return loaded(decodeInChild(path));
}

LoadedPicture loadPictureData(const QByteArray &bytes)
{
    return loaded(decodePicture(bytes));
}

QString cannotOpenMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("kelvane-bitmap: cannot open picture '%1': %2").arg(withControlsEscaped(path), reason);
}

} // namespace app
