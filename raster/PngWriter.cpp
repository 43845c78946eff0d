/*
 * All pieces are deflated into memory before the first byte goes to the device, so an encoding
 * failure leaves the device untouched. Threads share only a counter and write to separate elements
 * of a vector whose size is already fixed, which needs no lock. The calling thread alone then
 * writes the pieces in order.
 */
#include "PngWriter.h"

#include <atomic>
#include <thread>
#include <vector>

namespace raster {

QString writePng(const Raster &raster, QIODevice &device, int threads, PngChannels channels, int rowsPerPiece)
{
    if (raster.isEmpty())
        return QStringLiteral("the picture is empty");
    if (rowsPerPiece <= 0)
        rowsPerPiece = pngRowsPerPiece(raster.width(), channels);
    // Rounded up: 1000 rows at 349 a piece make 3 pieces, the last of 302 rows.
    const int pieceCount = (raster.height() + rowsPerPiece - 1) / rowsPerPiece;
    std::vector<PngPiece> pieces(static_cast<std::size_t>(pieceCount));
    {
        std::atomic<int> next{0};
        const auto deflatePieces = [&] {
            PngPieceDeflater deflater;
            // Each index is handed out once, to whichever thread asks next.
            for (int piece = next++; piece < pieceCount; piece = next++) {
                const int top = piece * rowsPerPiece;
                const int rows = std::min(rowsPerPiece, raster.height() - top);
                deflater.deflate(raster.row(top), raster.width(), raster.width(), rows, channels,
                                 piece == pieceCount - 1, pieces[std::size_t(piece)]);
            }
        };
        std::vector<std::thread> workers;
        // Counting from 1 leaves a share for the calling thread: 4 threads and 3 pieces start 2
        // workers.
        for (int thread = 1; thread < std::min(threads, pieceCount); ++thread)
            workers.emplace_back(deflatePieces);
        deflatePieces();
        for (std::thread &worker : workers)
            worker.join();
    }
    for (const PngPiece &piece : pieces)
        if (piece.failed)
            return QStringLiteral("the picture could not be encoded");

    PngStreamWriter writer(device, QSize(raster.width(), raster.height()), channels);
    bool written = writer.start();
    // After a failed write, the remaining pieces are skipped.
    for (const PngPiece &piece : pieces)
        written = written && writer.add(piece);
    written = written && writer.finish();
    return written ? QString() : QStringLiteral("the file could not be written");
}

} // namespace raster
