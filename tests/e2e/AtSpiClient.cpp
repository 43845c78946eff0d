#include "AtSpiClient.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace e2e {

AtSpiClient::AtSpiClient(const XSession &x, const QString &script, const QStringList &programArguments)
{
    QProcessEnvironment environment = x.environment();
    // Qt's AT-SPI bridge starts without asking the desktop's settings.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("dbus-run-session"),
                    QStringList{QStringLiteral("--"), QStringLiteral(KELVANE_SYSTEM_PYTHON), script,
                                QStringLiteral(KELVANE_BITMAP_EXECUTABLE)} +
                        programArguments);
    m_started = m_process.waitForStarted(10000);
}

AtSpiClient::~AtSpiClient()
{
    m_process.write("\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(20000))
        m_process.kill();
}

QJsonObject AtSpiClient::nextReport()
{
    QElapsedTimer waited;
    waited.start();
    const auto timeLeft = [&] { return waited.elapsed() < 60000; };
    QJsonObject report;
    while (report.isEmpty() && timeLeft()) {
        while (!m_process.canReadLine() && timeLeft() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        if (!m_process.canReadLine())
            break;
        report = QJsonDocument::fromJson(m_process.readLine()).object();
    }
    if (report.contains(QStringLiteral("error")))
        ADD_FAILURE() << "the AT-SPI client failed: " << report.value(QStringLiteral("error")).toString().toStdString();
    return report;
}

} // namespace e2e
