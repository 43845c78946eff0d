// An empty Qt Widgets window of the program's size: the baseline against
// which the program's peak memory is measured.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(446, 276);
    window.show();
    return application.exec();
}
