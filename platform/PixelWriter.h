#pragma once

#include "raster/ChangedArea.h"
#include "DeviceContext.h"
#include "raster/RasterPixels.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {

// Sets pixels of one device context exactly as SetPixel does: each pixel is
// written into the context's raster at once, and a position outside it or a
// value that is not a colour is dropped. What changed is gathered in the
// writer itself (a local object, so the compiler keeps it in registers) and
// handed to the context by reportChanges() and when the writer goes; a
// drawing loop may report now and then, so that whoever shows the context
// can present a long drawing as it goes.
//
// While a writer lives, nothing else may draw on or resize the context.
class PixelWriter
{
public:
    explicit PixelWriter(HDC context)
        : m_context(context)
        , m_raster{context->raster().data(), context->raster().width(), context->raster().height()}
    {
    }

    ~PixelWriter() { reportChanges(); }

    PixelWriter(const PixelWriter &) = delete;
    PixelWriter &operator=(const PixelWriter &) = delete;

    void SetPixel(std::int64_t x, std::int64_t y, raster::Colour colour)
    {
        if (!write(x, y, colour))
            return;
        // Written, so inside the raster: the position fits in an int.
        m_changed.add(int(x), int(y));
        ++m_writes;
    }

    // Hands what changed since the last report to the context.
    void reportChanges()
    {
        if (m_writes == 0)
            return;
        m_context->markWritten(m_changed.take(), int(std::min<std::int64_t>(m_writes, INT_MAX)));
        m_writes = 0;
    }

private:
    bool write(std::int64_t x, std::int64_t y, raster::Colour colour) { return m_raster.set(x, y, colour); }

    HDC m_context;
    raster::RasterPixels m_raster;
    raster::ChangedArea m_changed;
    // Writes since the last report.
    std::int64_t m_writes = 0;
};

} // namespace platform
