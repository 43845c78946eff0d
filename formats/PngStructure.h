#pragma once

#include "FileBytes.h"
#include "Refusals.h"

#include <QByteArrayView>

#include <functional>

namespace formats {

// One chunk of a PNG: where it starts (at its length), its type and its data.
struct PngChunk
{
    qsizetype at;
    QByteArrayView type;
    QByteArrayView data;
};

// Hands each whole chunk of `png` after the signature to `visit`, in order,
// until `visit` returns false or a chunk runs past the end of the file.
// Returns where it stopped: the start of the chunk declined or cut short,
// or the file's size once every chunk was handed over. Checks nothing else
// (see pngProblem()).
qsizetype forEachPngChunk(const FileBytes &png, const std::function<bool(const PngChunk &chunk)> &visit);

// Walks a PNG's chunks to its end: every chunk whole, the critical ones
// (the header, palette, pixels and end, which libpng may not all read) with
// their checksums right, and pixel data before the end. Its size is
// QImageReader's to report. Nothing when it may be decoded, or why not.
Refusal pngProblem(const FileBytes &png);

} // namespace formats
