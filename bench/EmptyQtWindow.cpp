// An empty Qt Widgets window of the program's size: the baseline against
// which the program's peak memory and its first frame are measured. It
// reports its first frame as the program does (app/FirstFrameReport.h).
#include "app/FirstFrameReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    app::markStartupStep("main");
    QApplication application(argc, argv);
    QWidget window;
    window.resize(446, 276);
    app::watchFirstFrame(window, window);
    window.show();
    return application.exec();
}
