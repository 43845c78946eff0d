#pragma once

#include "formats/DecodedPicture.h"

#include <QObject>
#include <QString>

#include <filesystem>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace decoder {
class DecoderProcess;
} // namespace decoder

namespace window {

// Decodes a picture file in a decoder process while the event loop goes on:
// the window keeps repainting and can be closed meanwhile, and shows the
// busy cursor. Calls `done` once, from the event loop, with the picture or
// why there is none (also when the process ran out of time). Destroying it
// first ends the process and calls nothing.
class PictureOpening : public QObject
{
public:
    PictureOpening(const std::filesystem::path &path, std::function<void(formats::DecodedPicture)> done);
    // The same for a picture file's bytes held in memory.
    PictureOpening(const QByteArray &bytes, std::function<void(formats::DecodedPicture)> done);
    ~PictureOpening() override;

private:
    PictureOpening(std::unique_ptr<decoder::DecoderProcess> process, std::function<void(formats::DecodedPicture)> done);
    void readAnswer();
    void complete(bool timedOut);

    std::unique_ptr<decoder::DecoderProcess> m_process;
    std::function<void(formats::DecodedPicture)> m_done;
    QSocketNotifier *m_readable = nullptr;
    QTimer *m_deadline = nullptr;
    bool m_busy = false;
};

} // namespace window
