#include "SummaryLines.h"

#include "pictures/WriteAll.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

namespace batch {

namespace {

QString statusName(SummaryLines::Status status)
{
    switch (status) {
    case SummaryLines::Status::Written: return QStringLiteral("written");
    case SummaryLines::Status::Failed: return QStringLiteral("failed");
    case SummaryLines::Status::Skipped: return QStringLiteral("skipped");
    }
    return {};
}

// `text` as a JSON string, escaped by Qt's JSON writer, which writes only
// whole documents: it is written as the one member of an object and taken
// out again.
QByteArray jsonString(const QString &text)
{
    const QByteArray object = QJsonDocument(QJsonObject{{QStringLiteral("v"), text}}).toJson(QJsonDocument::Compact);
    return object.mid(5).chopped(1); // {"v":...}
}

} // namespace

void SummaryLines::picture(const QString &input, const QString &output, Status status, const QString &reason,
                           std::int64_t milliseconds)
{
    // Written by hand, since QJsonObject sorts its keys: the line keeps them
    // in the order a reader expects.
    writeLine("{\"input\":" + jsonString(input) + ",\"output\":" + jsonString(output) + ",\"status\":" +
              jsonString(statusName(status)) + ",\"reason\":" + jsonString(reason) +
              ",\"ms\":" + QByteArray::number(qlonglong(milliseconds)) + "}");
}

void SummaryLines::totals(std::int64_t total, std::int64_t written, std::int64_t failed, std::int64_t skipped)
{
    writeLine("{\"total\":" + QByteArray::number(qlonglong(total)) + ",\"written\":" +
              QByteArray::number(qlonglong(written)) + ",\"failed\":" + QByteArray::number(qlonglong(failed)) +
              ",\"skipped\":" + QByteArray::number(qlonglong(skipped)) + "}");
}

void SummaryLines::writeLine(const QByteArray &line)
{
    if (m_ok) {
        const QByteArray whole = line + '\n';
        m_ok = pictures::writeAll(m_descriptor, whole.constData(), std::size_t(whole.size()));
        if (!m_ok)
            m_error = errno;
    }
}

} // namespace batch
