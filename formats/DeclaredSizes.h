#pragma once

#include "DecodedPicture.h"

#include <QSize>

namespace formats {

// The sizes a file declares, as its structure walk meets them: the largest
// area among those within the limits of DecodedPicture.h.
class DeclaredSizes
{
public:
    // Records one declared size; false when it is beyond the limits.
    bool fits(long long width, long long height)
    {
        if (!withinPictureLimits(width, height))
            return false;
        if (width * height > qsizetype(m_largest.width()) * m_largest.height())
            m_largest = QSize(int(width), int(height));
        return true;
    }
    QSize largest() const { return m_largest; }

private:
    QSize m_largest{0, 0};
};

} // namespace formats
