#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace testpictures {

// Pictures with embedded colour profiles, and their colours converted to
// sRGB by an independent colour-managed program (libvips and ImageMagick,
// both with Little CMS), for checking the decoder's own conversion.

// The Adobe RGB (1998) compatible profile of Debian's colord-data.
inline const QString AdobeRgbProfilePath = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");
// A greyscale profile of linear light (icc-profiles-free's).
inline const QString LinearGreyProfilePath = QStringLiteral("/usr/share/color/icc/Gray.icc");
// colord-data's sRGB profile, ImageMagick's target.
inline const QString SrgbProfilePath = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");

// The bytes of the profile at `path`; empty if it cannot be read.
QByteArray profileAt(const QString &path);

// A picture of saturated and dark colours across every channel's range,
// many of them outside sRGB's gamut when they are read as Adobe RGB.
QImage widelyColouredPicture(int width, int height);

// `png` with a chunk of `type` holding `data` right after its header chunk.
QByteArray withPngChunk(const QByteArray &png, const QByteArray &type, const QByteArray &data);

// `png` with an iCCP chunk holding `profile` (compressed as it is; any
// bytes at all) right after its header chunk.
QByteArray withPngProfile(const QByteArray &png, const QByteArray &profile);

// `jpeg` with `profile` in one APP2 ICC_PROFILE segment right after its
// start-of-image marker. `profile` is at most 65519 bytes.
QByteArray withJpegProfile(const QByteArray &jpeg, const QByteArray &profile);

// The picture `file` (named with `extension`, "png" say) converted by its
// embedded profile to sRGB: by `vips icc_transform` to libvips's built-in
// sRGB profile, relative colorimetric, at 8 bits a channel. A null image,
// and `problem` filled in, if vips could not do it.
QImage convertedByVips(const QByteArray &file, const QString &extension, QString &problem);

// The same by ImageMagick's `convert -profile` to colord's sRGB profile, at
// 8 bits a channel.
QImage convertedByImageMagick(const QByteArray &file, const QString &extension, QString &problem);

// How far two pictures of one size lie apart, channel by channel (alpha
// left out), in 8-bit steps; the most when their sizes differ.
struct ChannelDifference
{
    // The largest of the red, green and blue channels' mean differences.
    double mean = 0;
    // The largest difference of any channel of any pixel.
    int largest = 0;
};
ChannelDifference channelDifference(const QImage &a, const QImage &b);

} // namespace testpictures
