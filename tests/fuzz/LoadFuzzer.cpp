// libFuzzer target over the whole load path: bytes, as a dropped or opened
// file would hold them, to a program window that has run its Load handler.
#include "formats/DecodedPicture.h"
#include "formats/PictureDecoder.h"
#include "platform/FormsApplication.h"
#include "window/MainWindow.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends, never destroyed: libFuzzer leaves
    // through exit(), after which Qt may no longer be taken down.
    new platform::FormsApplication(*argc, *argv);
    formats::limitPictureAllocation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const formats::DecodedPicture loaded =
        formats::decodePicture(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (loaded.picture) {
        window::MainWindow window(*loaded.picture, window::SourceBox::FitsPicture);
        window.load();
    }
    return 0;
}
