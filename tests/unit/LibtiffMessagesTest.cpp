// What libtiff's messages, in its own words, say of a picture: damage to
// the strips or tiles and reads past the end refuse it; notes on a valid
// file do not; a layout libtiff cannot handle is not supported.
#include "formats/LibtiffMessages.h"

#include <gtest/gtest.h>

namespace {

using Bearing = formats::LibtiffMessages::Bearing;

TEST(LibtiffMessagesTest, DamageNotesAndUnsupportedLayouts)
{
    const struct
    {
        const char *message;
        bool error;
        Bearing bearing;
    } table[] = {
        {"Incorrect count for \"StripOffsets\"; tag ignored", false, Bearing::Damage},
        {"TIFF directory is missing required \"StripByteCounts\" field, calculating from imagelength", false,
         Bearing::Damage},
        {"Bogus \"StripByteCounts\" field, ignoring and calculating from imagelength", false, Bearing::Damage},
        {"Incorrect count for \"TileOffsets\"; tag ignored", false, Bearing::Damage},
        {"Read error on strip 3; got 12 bytes, expected 64", true, Bearing::Damage},
        {"Read error at row 0, col 16, tile 1; got 0 bytes, expected 768", true, Bearing::Damage},
        {"Seek error accessing TIFF directory", true, Bearing::Damage},
        {"Not enough data for scanline 7", true, Bearing::Damage},
        {"Some other error nobody foresaw", true, Bearing::Damage},
        {"Old-style LZW codes, convert file", false, Bearing::Harmless},
        {"Unknown field with tag 50000 (0xc350) encountered", false, Bearing::Harmless},
        {"Invalid TIFF directory; tags are not sorted in ascending order", false, Bearing::Harmless},
        {"ASCII value for tag \"Software\" does not end in null byte", false, Bearing::Harmless},
        {"Nonstandard tile width 17, convert file", false, Bearing::Harmless},
        {"Sorry, can not handle images with 64-bit samples", true, Bearing::Unsupported},
        {"Old-style JPEG compression support is not configured", true, Bearing::Unsupported},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(formats::LibtiffMessages::bearingOf(QString::fromLatin1(row.message), row.error), row.bearing);
    }
}

} // namespace
