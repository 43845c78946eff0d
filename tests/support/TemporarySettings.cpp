#include "TemporarySettings.h"

#include <QSettings>

namespace testsupport {

namespace {

void settingsIn(const QString &folder)
{
    // The same on Linux; both, so that neither is left behind.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace

TemporarySettings::TemporarySettings()
{
    settingsIn(m_folder.path());
}

TemporarySettings::~TemporarySettings()
{
    settingsIn(qEnvironmentVariable("XDG_CONFIG_HOME"));
}

} // namespace testsupport
