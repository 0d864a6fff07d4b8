/*
 * Builds clock payloads, exchanges them with a device through the page a caller passes in, and
 * keeps a label ticking between reads. Both ways of changing the device's clock finish with a
 * fresh read, so the label takes its time from the device's answer and not from the value sent.
 * The button only emits a signal; whoever holds the page has to call adjustDate in response.
 * Ticking starts with the first complete answer, and each tick adds one second without asking the
 * device.
 */
#include "widgets/WdgTimeStamp.h"

#include "ui_WdgTimeStamp.h"
#include "link/LogCategories.h"
#include "device/OrqObject.h"

#include <QPointer>

namespace {
const quint8 kSystemParam = 1;
const char kClockCommand = 8;
const quint32 kTimeoutMs = 2000;
const int kTickMs = 1000;
} // namespace

WdgTimeStamp::WdgTimeStamp(QWidget *parent) : QWidget(parent), ui(new Ui::WdgTimeStamp)
{
    ui->setupUi(this);
    m_timer.setInterval(kTickMs);
    m_clock = []() { return QDateTime::currentSecsSinceEpoch(); };
    connect(ui->adjsutButton, &QPushButton::clicked, this, &WdgTimeStamp::_onAdjustDate);
    connect(&m_timer, &QTimer::timeout, this, &WdgTimeStamp::_onUpdateDateTimeout);
}

WdgTimeStamp::~WdgTimeStamp()
{
    m_timer.stop();
    delete ui;
}

void WdgTimeStamp::setClock(Clock clock)
{
    // An empty std::function would throw when setDateNow calls it, so the previous clock stays.
    if (clock)
        m_clock = std::move(clock);
}

QByteArray WdgTimeStamp::readPayload()
{
    return QByteArray(1, kClockCommand);
}

QByteArray WdgTimeStamp::adjustPayload(int offsetSeconds)
{
    // The offset has to fit a signed 16-bit value and goes low byte first: -2 becomes 0xFFFE and
    // is sent as 08 FE FF.
    const quint16 v = quint16(qint16(offsetSeconds));
    QByteArray p(1, kClockCommand);
    p.append(char(v & 0xFF));
    p.append(char((v >> 8) & 0xFF));
    return p;
}

QByteArray WdgTimeStamp::setPayload(qint64 secondsSinceEpoch)
{
    const quint32 t = quint32(secondsSinceEpoch);
    QByteArray p(1, kClockCommand);
    for (int i = 0; i < 4; ++i)
        p.append(char((t >> (8 * i)) & 0xFF));
    return p;
}

bool WdgTimeStamp::send(OrqObject *page, const QByteArray &payload, QByteArray *answer)
{
    // The exchange waits in a nested event loop that may close the page (and this panel).
    QPointer<WdgTimeStamp> self(this);
    QPointer<OrqObject> guard(page);
    page->clearParams();
    page->addParam(kSystemParam, payload);
    const QByteArray a = page->exchange(nullptr, kTimeoutMs, true, false);
    // Either object may be gone by now, so no member is touched before this check, and callers
    // return at once on false.
    if (!self || !guard) {
        qCDebug(lcWidgets) << "clock: page closed during the exchange";
        return false;
    }
    if (answer)
        *answer = a;
    return true;
}

void WdgTimeStamp::readDate(OrqObject *page)
{
    if (!page || !page->comm())
        return;
    QByteArray answer;
    if (!send(page, readPayload(), &answer))
        return;
    // An empty answer gets this far too, since send reports only that page and panel survived.
    if (answer.size() < 4) {
        qCDebug(lcWidgets) << "clock: short answer" << answer.toHex();
        return;
    }
    // Without the quint8 step a negative char would spread its sign over the higher bytes.
    const quint32 t = quint32(quint8(answer.at(0))) | (quint32(quint8(answer.at(1))) << 8)
                      | (quint32(quint8(answer.at(2))) << 16)
                      | (quint32(quint8(answer.at(3))) << 24);
    m_shown = QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toLocalTime();
    showDate();
    m_timer.stop();
    m_timer.start(kTickMs);
}

void WdgTimeStamp::adjustDate(OrqObject *page)
{
    if (!page || !page->comm() || !page->admitsAction())
        return;
    if (!send(page, adjustPayload(ui->adjustSpinBox->value()), nullptr))
        return;
    readDate(page);
}

void WdgTimeStamp::setDateNow(OrqObject *page)
{
    if (!page || !page->comm())
        return;
    if (!send(page, setPayload(m_clock()), nullptr))
        return;
    readDate(page);
}

void WdgTimeStamp::_onAdjustDate()
{
    emit _adjustDateSignal();
}

void WdgTimeStamp::_onUpdateDateTimeout()
{
    if (!m_shown.isValid())
        return;
    m_shown = m_shown.addSecs(1);
    showDate();
}

void WdgTimeStamp::showDate()
{
    ui->timeStampLabel->setText(m_shown.toString(Qt::TextDate));
}
