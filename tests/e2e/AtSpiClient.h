#pragma once

#include "XSession.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace e2e {

// An AT-SPI client script (Python, with Debian's pyatspi) in a D-Bus session
// of its own with the AT-SPI registry, which starts the program in `x` and
// talks to it over the accessibility bus as a screen reader does. The
// script reports one JSON object a line and ends the program when it reads
// a line, which the destructor sends.
class AtSpiClient
{
public:
    AtSpiClient(const XSession &x, const QString &script, const QStringList &programArguments = {});
    ~AtSpiClient();

    AtSpiClient(const AtSpiClient &) = delete;
    AtSpiClient &operator=(const AtSpiClient &) = delete;

    bool started() const { return m_started; }

    // The script's next report, or an empty object after 60 s; a report of
    // an error fails the test. Other lines (the bus's own) are passed over.
    QJsonObject nextReport();

private:
    QProcess m_process;
    bool m_started = false;
};

} // namespace e2e
