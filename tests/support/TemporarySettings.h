#pragma once

#include <QTemporaryDir>

namespace testsupport {

// While it lives, the settings the program keeps (QSettings) are read from
// and written to an empty folder of its own; afterwards they go back to the
// test run's folder (WindowTestMain.cpp), as they were.
class TemporarySettings
{
public:
    TemporarySettings();
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings &) = delete;
    TemporarySettings &operator=(const TemporarySettings &) = delete;

private:
    QTemporaryDir m_folder;
};

} // namespace testsupport
