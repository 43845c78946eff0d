#pragma once

#include "DeclaredSizes.h"
#include "Refusals.h"

#include <QByteArray>

namespace formats {

// What a TIFF's first directory declares, read with libtiff (the library
// Qt's TIFF reader uses) before any pixel is decoded.
struct TiffLayout
{
    int width = 0;
    int height = 0;
    int bitsPerSample = 0;
    // Floating-point samples, rather than integers.
    bool floatingPoint = false;
    bool tiled = false;
};

// Whether the TIFF in `bytes` may be decoded: its first directory is read
// with libtiff's warnings and errors kept (LibtiffMessages.h), and one
// about the strips' or tiles' offsets or byte counts refuses it as
// damaged. Its size is recorded in `sizes`; `layout` receives the rest.
Refusal tiffProblem(const QByteArray &bytes, DeclaredSizes &sizes, TiffLayout &layout);

// Whether a valid TIFF laid out as `layout` is one that neither Qt's TIFF
// reader nor libtiff's RGBA route reads: 64-bit floating-point samples. A
// failure saying so, or nothing.
Refusal tiffUnsupportedByQt(const TiffLayout &layout);

// A valid TIFF whose layout libtiff reports it cannot read, `why` in its
// words ("sorry, can not handle images with 64-bit samples").
messages::Failure tiffNotSupported(const QString &why);

} // namespace formats
