#pragma once

#include "batch/FolderRenderSettings.h"
#include "batch/OnePictureRender.h"

#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

// What the command line asks for.
struct Invocation
{
    enum class Action {
        OpenWindow,  // the window, with `picture` or the built-in one
        Render,      // a batch render, `batch`
        RenderFolder, // a batch render of many pictures into a folder, `folder`
        PrintText,   // `text` on stdout, status 0 (--help, --version)
        Refuse,      // `text` on stderr, status 2
    };
    Action action = Action::OpenWindow;
    // None for the built-in picture.
    std::optional<std::filesystem::path> picture;
    // The angle the window opens at, as "Turn to" would turn it; none for
    // the start-up angle and no outline.
    std::optional<std::int64_t> windowAngle;
    batch::OnePictureRender batch;
    batch::FolderRender folder;
    QString text;
};

// Reads the arguments as the system passed them, the program's name first.
// Names are taken as bytes: a picture's name need not be valid UTF-8.
// Needs no application object.
Invocation readCommandLine(const QByteArrayList &arguments);

} // namespace app
