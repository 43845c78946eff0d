// An empty Qt Widgets window of the program's size: the baseline against
// which the program's peak memory and its first frame are measured. It
// reports its first frame as the program does (platform/FirstFrameReport.h).
#include "platform/FirstFrameReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    platform::markStartupStep("main");
    QApplication application(argc, argv);
    QWidget window;
    window.resize(446, 276);
    platform::watchFirstFrame(window, window);
    window.show();
    return application.exec();
}
