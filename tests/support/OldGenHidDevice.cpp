/*
 * Gathers 8-byte pieces into a request image, works out the answer as soon as the image is
 * complete, and passes the reply reports through the configured faults to the host's input queue.
 * A reply is queued at once, waits in an outbox ordered by due time and drained by one timer, or
 * is parked in one of two hold buffers. One hold buffer counts later replies, the other watches
 * what the host reads. A plug change clears the partial request, the outbox and both buffers.
 */
#include "support/OldGenHidDevice.h"

#include <QTimer>

OldGenHidDevice::OldGenHidDevice(quint16 productId, int reports, QObject *parent)
    : FakeHidDevice(Vendor, productId, parent), m_reports(reports)
{
    // An empty image becomes a full-size zero one, so every command can be answered before any
    // content is set.
    m_configuration = fit(QByteArray());
    m_default = fit(QByteArray());
    m_measurement = fit(QByteArray());
    m_identity = fit(QByteArray());
    m_clock.start();
    m_outTimer = new QTimer(this);
    m_outTimer->setSingleShot(true);
    m_outTimer->setTimerType(Qt::PreciseTimer);
    connect(m_outTimer, &QTimer::timeout, this, &OldGenHidDevice::sendDue);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer, &QTimer::timeout, this, &OldGenHidDevice::releaseHeld);
    // Plugged out, it forgets the replies it was about to send and the part of a
    // request it held, and starts afresh.
    connect(this, &FakeHidDevice::plugChanged, this, [this] {
        m_pending.clear();
        m_busySince.invalidate();
        m_outbox.clear();
        m_outTimer->stop();
        m_held.clear();
        m_lookHeld.clear();
        m_holdTimer->stop();
    });
}

OldGenHidDevice::~OldGenHidDevice()
{
    // Leaves the bus while its outbox still exists.
    unplug();
}

QByteArray OldGenHidDevice::fit(const QByteArray &image) const
{
    QByteArray out = image.left(imageSize());
    out.append(QByteArray(imageSize() - out.size(), '\0'));
    return out;
}

int OldGenHidDevice::outputReport(const QByteArray &report)
{
    // Whole reports already held; the unplug setting counts from one, so 3 fires when 16 bytes are
    // pending.
    const int index = m_pending.size() / 8;
    if (m_unplugOnRequest > 0 && index + 1 == m_unplugOnRequest) {
        unplug();
        return -1;
    }
    // A refused report is not stored, so the host has to send the same one again.
    if (isBusyMidRequest()) {
        ++m_refused;
        return m_busyRefusal;
    }
    if (report.size() != 9 || report.at(0) != 0) {
        ++m_malformed;
        return -1;
    }
    m_pending.append(report.mid(1));
    // Fires once, and only part way: with 4 reports and a setting of 2, the pause starts at 16
    // bytes held, while a setting of 4 does nothing.
    if (m_busyAfter > 0 && m_pending.size() == 8 * m_busyAfter && m_busyAfter < m_reports) {
        m_busyAfter = 0;
        m_busySince.start();
    }
    if (m_pending.size() == 8 * m_reports) {
        // The leading zero puts the report-number slot back, so the command sits at byte 1 as in
        // every image.
        const QByteArray request = QByteArray(1, '\0') + m_pending;
        m_pending.clear();
        m_requests.append(request);
        const QByteArray reply = answer(request);
        // A later request's reply never overtakes the one held.
        releaseHeld();
        // Silence drops only the reply: answer() has already stored, restored or counted what the
        // request asked for.
        if (!m_silent && !m_silentCommands.contains(quint8(request.at(1))))
            deliver(reply, quint8(request.at(1)));
        else
            emit leftUnanswered(quint8(request.at(1)));
    }
    return report.size();
}

QByteArray OldGenHidDevice::answer(const QByteArray &request)
{
    const quint8 command = quint8(request.at(1));
    QByteArray reply = fit(QByteArray());
    const bool refused = m_refusalKeeps && m_acks.value(command, 0) != 0;
    switch (command) {
    case 1:
        if (!refused)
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
        if (!refused)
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
    // Done after the switch because the image may be a copy of a stored request, whose byte 1
    // still holds its command.
    reply[0] = 0;
    reply[1] = char(m_acks.value(command, standard));
    return reply;
}

QByteArray OldGenHidDevice::replyReport(const QByteArray &reply, int index) const
{
    // Skips the slot byte: index 0 takes bytes 1 to 8, index 1 takes 9 to 16. A size of 5 cuts the
    // report, a size of 10 adds two filler bytes.
    QByteArray report = reply.mid(1 + 8 * index, 8);
    if (index < m_sizes.size()) {
        const int size = m_sizes.at(index);
        report = size <= 8 ? report.left(size) : report + QByteArray(size - 8, '\x5A');
    }
    return report;
}

void OldGenHidDevice::deliver(const QByteArray &reply, quint8 command)
{
    // A limit for this command wins over the general one, and a negative limit means the whole
    // reply.
    const int cut = m_replyReportsFor.value(command, m_replyReports);
    int count = cut < 0 ? m_reports : qMin(cut, m_reports);
    if (m_unplugAfterReply >= 0)
        count = qMin(count, m_unplugAfterReply);
    const int repeated = m_repeatedFor.value(command, m_repeated);
    QList<QByteArray> reports;
    for (int i = 0; i < count; ++i) {
        reports << replyReport(reply, i);
        if (i == repeated)
            reports << replyReport(reply, i);
    }
    // Parks this reply and arms the countdown. With 2, the next reply lowers it to 1 and the one
    // after releases it; silenced requests never get here and do not count.
    if (m_holdFor > 0) {
        m_held = reports;
        m_heldCountdown = m_holdFor;
        m_holdFor = 0;
        return;
    }
    // Released before the reply, the held one goes at once, whatever the reply's delay.
    int heldFirst = 0;
    if (!m_held.isEmpty() && --m_heldCountdown == 0) {
        if (m_holdBefore)
            heldFirst = m_held.size();
        reports = m_holdBefore ? m_held + reports : reports + m_held;
        m_held.clear();
    }
    int delay = 0;
    // Listed delays are used up first and leave the count of delayed replies untouched; a negative
    // count never runs down.
    if (!m_delays.isEmpty()) {
        delay = m_delays.takeFirst();
    } else if (m_delay > 0 && m_delayedReplies != 0) {
        delay = m_delay;
        if (m_delayedReplies > 0)
            --m_delayedReplies;
    }
    // Takes effect after the delay was consumed, which this reply then ignores. The count of taken
    // input is kept so that readFoundNothing() can tell whether the host has read anything since.
    if (m_lookHoldCommand != 0 && command == m_lookHoldCommand) {
        m_lookHoldCommand = 0;
        m_lookHeld = reports;
        m_takenAtHold = takenInput();
        m_holdTimer->start(m_holdLatestMs);
        return;
    }
    // Sent again: the copy, each report once, follows the reply at its pace.
    int copied = 0;
    // Holds the index of the first copied report and doubles as the flag that a copy exists.
    if (m_againMs >= 0) {
        copied = reports.size();
        for (int i = 0; i < count; ++i)
            reports << replyReport(reply, i);
    }
    // The direct path needs an empty outbox, otherwise this reply would overtake an earlier one.
    if (m_interval <= 0 && delay <= 0 && m_outbox.isEmpty() && !copied) {
        for (const QByteArray &report : reports)
            queueInput(report);
        if (count < m_reports && m_unplugAfterReply < 0)
            emit leftUnanswered(command);
    } else {
        // After what an earlier reply still has to send.
        const qint64 now = m_clock.elapsed();
        for (int i = 0; i < reports.size(); ++i) {
            // With a delay of 100 and an interval of 10, three reports fall due at 110, 120 and
            // 130; a copy set to 50 starts at 190. The clamp below keeps due times from
            // decreasing, which sendDue() relies on when it looks only at the first entry.
            qint64 due = now + (i < heldFirst ? 0 : delay) + m_interval * (i + 1);
            if (copied && i >= copied)
                due += m_againMs;
            if (!m_outbox.isEmpty())
                due = qMax(due, m_outbox.last().dueMs);
            m_outbox.append({due, reports.at(i)});
        }
        sendDue();
    }
    m_againMs = -1;
    // One interval after the last report: 140 for the same delay and interval with three reports.
    if (m_unplugAfterReply >= 0)
        QTimer::singleShot(delay + m_interval * (count + 1), this, [this] { unplugOnceTaken(); });
}

void OldGenHidDevice::sendDue()
{
    while (!m_outbox.isEmpty() && m_outbox.first().dueMs <= m_clock.elapsed())
        queueInput(m_outbox.takeFirst().report);
    // The clock may pass the due time after the loop has checked it, so the wait is kept from
    // going negative.
    if (!m_outbox.isEmpty())
        m_outTimer->start(int(qMax<qint64>(0, m_outbox.first().dueMs - m_clock.elapsed())));
}

void OldGenHidDevice::readFoundNothing()
{
    if (!m_lookHeld.isEmpty() && m_outbox.isEmpty() && takenInput() > m_takenAtHold)
        releaseHeld();
}

void OldGenHidDevice::releaseHeld()
{
    m_holdTimer->stop();
    if (m_lookHeld.isEmpty())
        return;
    const QList<QByteArray> held = m_lookHeld;
    m_lookHeld.clear();
    if (m_outbox.isEmpty()) {
        for (const QByteArray &report : held)
            queueInput(report);
        return;
    }
    // Sharing the last due time places these right behind it. The timer is already running for the
    // entries ahead of them.
    for (const QByteArray &report : held)
        m_outbox.append({m_outbox.last().dueMs, report});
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
