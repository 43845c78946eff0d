/*
 * Builds a child process's environment from a copy of this process's own, dropping the variables
 * that choose a display or scale and then putting back those the requested display needs.
 */
#include "ProgramEnvironment.h"

namespace e2e {

QProcessEnvironment programEnvironment(Display display, const QString &runtimeFolder, const QString &displayName)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Cleared before the switch, so each case starts from none of them: with Wayland, an inherited
    // DISPLAY would otherwise still lead the program to an X server.
    for (const char *name : {"QT_SCALE_FACTOR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    // The window's texts as written, whatever the desktop's language.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    switch (display) {
    // Nothing is put back, so `displayName` goes unused, as it does for Offscreen.
    case Display::None:
        break;
    case Display::Offscreen:
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        break;
    case Display::X:
        environment.insert(QStringLiteral("DISPLAY"), displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        break;
    case Display::Wayland:
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        break;
    }
    return environment;
}

} // namespace e2e
