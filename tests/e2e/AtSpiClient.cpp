/*
 * Starts the script on a session bus of its own, turns the lines it prints into reports and, at
 * the end, writes it the line that lets it finish. The deadline starts with the object and is
 * shared by every nextReport() call, so time one call spends waiting is gone for the next.
 */
#include "AtSpiClient.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace e2e {

using namespace std::chrono_literals;

AtSpiClient::AtSpiClient(const XSession &x, const QString &script, const QStringList &programArguments)
    : m_deadline(ExchangeTime + 10s)
{
    QProcessEnvironment environment = x.environment();
    // Qt's AT-SPI bridge starts without asking the desktop's settings.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script imports atspi_common.py from its own folder; -B leaves no
    // compiled copy of it in the source tree.
    m_process.start(QStringLiteral("dbus-run-session"),
                    QStringList{QStringLiteral("--"), QStringLiteral(KELVANE_SYSTEM_PYTHON), QStringLiteral("-B"), script,
                                QString::number(ExchangeTime.count()), QStringLiteral(KELVANE_BITMAP_EXECUTABLE)} +
                        programArguments);
    m_started = m_process.waitForStarted(10000);
}

AtSpiClient::~AtSpiClient()
{
    // The newline is what the script waits for, and closing the channel sends it off and ends the
    // input. A script still running after 20 seconds is killed.
    m_process.write("\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(20000))
        m_process.kill();
}

QJsonObject AtSpiClient::nextReport()
{
    QJsonObject report;
    while (report.isEmpty()) {
        // Waiting in slices of 200 ms lets the loop notice the deadline. A complete line already
        // buffered is still read after the deadline or the script's end.
        while (!m_process.canReadLine() && !m_deadline.hasExpired() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        if (!m_process.canReadLine())
            break;
        // A line that is not a JSON object parses to an empty one, so the loop goes on to the
        // next.
        report = QJsonDocument::fromJson(m_process.readLine()).object();
    }
    if (report.contains(QStringLiteral("error")))
        ADD_FAILURE() << "the AT-SPI client failed: " << report.value(QStringLiteral("error")).toString().toStdString();
    return report;
}

} // namespace e2e
