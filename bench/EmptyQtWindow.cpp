// An empty Qt Widgets window of the program's size: the baseline against
// which the program's peak memory and its first frame are measured. It
// reports its first frame as the program does (platform/FirstFrameReport.h).
// With --with-text it shows one line of text in a label, so that its first
// frame also waits for Qt's font database (fontconfig), as any window that
// shows text does.
#include "platform/FirstFrameReport.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    platform::markStartupStep("main");
    const bool withText = argc > 1 && std::strcmp(argv[1], "--with-text") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.resize(446, 276);
    if (withText) {
        auto *label = new QLabel(QStringLiteral("0"), &window);
        label->move(10, 10);
        platform::watchFirstFrame(window, *label);
    } else {
        platform::watchFirstFrame(window, window);
    }
    window.show();
    return application.exec();
}
