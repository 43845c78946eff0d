#pragma once

#include <memory>

class QApplication;

namespace platform {

// The application object of a program built on the forms layer: one per
// process, made before any window. It gives the buttons and text boxes Qt's
// Fusion style, so that one-letter captions stay legible on small buttons
// whatever the desktop's own style.
class FormsApplication
{
public:
    FormsApplication(int &argc, char **argv);
    ~FormsApplication();

    // Delivers events until the last window closes; returns the exit status.
    int exec();

private:
    std::unique_ptr<QApplication> m_application;
};

} // namespace platform
