#pragma once

#include "XSession.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace e2e {

// An AT-SPI client script (Python, with Debian's pyatspi; see
// atspi_common.py) in a D-Bus session of its own with the AT-SPI registry,
// which starts the program in `x` and talks to it over the accessibility
// bus as a screen reader does. The script reports one JSON object a line
// and ends the program when it reads a line, which the destructor sends.
class AtSpiClient
{
public:
    // The whole exchange, from starting the bus to the last report: every
    // step of the script waits for the state it needs within it, however
    // slowly a loaded machine gets there, and fails only then.
    static constexpr std::chrono::seconds ExchangeTime{120};

    AtSpiClient(const XSession &x, const QString &script, const QStringList &programArguments = {});
    ~AtSpiClient();

    AtSpiClient(const AtSpiClient &) = delete;
    AtSpiClient &operator=(const AtSpiClient &) = delete;

    bool started() const { return m_started; }

    // The script's next report, or an empty object once the script has
    // ended or the deadline has passed (the script itself gives up a little
    // earlier, and says why); a report of an error fails the test. Other
    // lines (the bus's own, on the same output) are passed over.
    QJsonObject nextReport();

    // A few seconds beyond the script's own, for its last report to arrive.
    const QDeadlineTimer &deadline() const { return m_deadline; }

private:
    QProcess m_process;
    QDeadlineTimer m_deadline;
    bool m_started = false;
};

} // namespace e2e
