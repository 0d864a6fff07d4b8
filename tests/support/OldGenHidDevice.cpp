#include "support/OldGenHidDevice.h"

#include <QTimer>

OldGenHidDevice::OldGenHidDevice(quint16 productId, int reports, QObject *parent)
    : FakeHidDevice(Vendor, productId, parent), m_reports(reports)
{
    m_configuration = fit(QByteArray());
    m_default = fit(QByteArray());
    m_measurement = fit(QByteArray());
    m_identity = fit(QByteArray());
}

QByteArray OldGenHidDevice::fit(const QByteArray &image) const
{
    QByteArray out = image.left(imageSize());
    out.append(QByteArray(imageSize() - out.size(), '\0'));
    return out;
}

int OldGenHidDevice::outputReport(const QByteArray &report)
{
    const int index = m_pending.size() / 8;
    if (m_unplugOnRequest > 0 && index + 1 == m_unplugOnRequest) {
        unplug();
        return -1;
    }
    if (report.size() != 9 || report.at(0) != 0) {
        ++m_malformed;
        return -1;
    }
    m_pending.append(report.mid(1));
    if (m_pending.size() == 8 * m_reports) {
        const QByteArray request = QByteArray(1, '\0') + m_pending;
        m_pending.clear();
        m_requests.append(request);
        const QByteArray reply = answer(request);
        if (!m_silent && !m_silentCommands.contains(quint8(request.at(1))))
            deliver(reply, quint8(request.at(1)));
    }
    return report.size();
}

QByteArray OldGenHidDevice::answer(const QByteArray &request)
{
    const quint8 command = quint8(request.at(1));
    QByteArray reply = fit(QByteArray());
    switch (command) {
    case 1:
        m_configuration = request;
        break;
    case 2:
        reply = m_configuration;
        break;
    case 3:
        reply = m_measurement;
        break;
    case 4:
        ++m_resets;
        break;
    case 5:
        m_configuration = m_default;
        break;
    case 6:
        reply = m_identity;
        break;
    default:
        break;
    }
    // Unknown commands are refused.
    const quint8 standard = command >= 1 && command <= 6 ? 0 : 1;
    reply[0] = 0;
    reply[1] = char(m_acks.value(command, standard));
    return reply;
}

QByteArray OldGenHidDevice::replyReport(const QByteArray &reply, int index) const
{
    QByteArray report = reply.mid(1 + 8 * index, 8);
    if (index < m_sizes.size()) {
        const int size = m_sizes.at(index);
        report = size <= 8 ? report.left(size) : report + QByteArray(size - 8, '\x5A');
    }
    return report;
}

void OldGenHidDevice::deliver(const QByteArray &reply, quint8 command)
{
    const int cut = m_replyReportsFor.value(command, m_replyReports);
    int count = cut < 0 ? m_reports : qMin(cut, m_reports);
    if (m_unplugAfterReply >= 0)
        count = qMin(count, m_unplugAfterReply);
    if (m_interval <= 0) {
        for (int i = 0; i < count; ++i)
            queueInput(replyReport(reply, i));
    } else {
        for (int i = 0; i < count; ++i) {
            QTimer::singleShot(m_interval * (i + 1), this, [this, reply, i] { queueInput(replyReport(reply, i)); });
        }
    }
    if (m_unplugAfterReply >= 0)
        QTimer::singleShot(m_interval * (count + 1), this, [this] { unplugOnceTaken(); });
}

void OldGenHidDevice::unplugOnceTaken()
{
    // Leaves only after the host has taken what was sent.
    if (queuedInput() > 0) {
        QTimer::singleShot(1, this, [this] { unplugOnceTaken(); });
        return;
    }
    unplug();
}
