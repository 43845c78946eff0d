#include "ProgramEnvironment.h"

namespace e2e {

QProcessEnvironment programEnvironment(Display display, const QString &runtimeFolder, const QString &xDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    switch (display) {
    case Display::None:
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        break;
    case Display::Offscreen:
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        break;
    case Display::X:
        environment.insert(QStringLiteral("DISPLAY"), xDisplay);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        break;
    }
    return environment;
}

} // namespace e2e
