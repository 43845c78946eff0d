#pragma once

#include "BatchRender.h"

#include <QString>
#include <QStringList>

namespace app {

// What the command line asks for.
struct Invocation
{
    enum class Action {
        OpenWindow,  // the window, with `picture` or the built-in one
        Render,      // a batch render, `batch`
        PrintText,   // `text` on stdout, status 0 (--help, --version)
        Refuse,      // `text` on stderr, status 2
    };
    Action action = Action::OpenWindow;
    QString picture;
    BatchRender batch;
    QString text;
};

// Reads the arguments, the program's name first. Needs no application object.
Invocation readCommandLine(const QStringList &arguments);

} // namespace app
