#include "tools/WdgUartTerm.h"
#include "ui_WdgUartTerm.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "pages/modbus/ModbusReadRequest.h"
#include "widgets/ItemCodes.h"

namespace {
const QColor White(255, 255, 255);
const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);

// The longest answer of functions 1 to 4: address, function, byte count, 255 data
// bytes and the CRC.
constexpr int MaxModbusAnswer = 3 + 255 + 2;
// How long the device may take to acknowledge one frame of a line sent in several.
constexpr quint32 FrameTakenWaitMs = 2000;
// The view lays a paragraph out again whole at every insertion: a module that sends
// without line ends would make each poll cost more than the one before. A paragraph
// that grew past this many characters is ended before the next insertion (between
// two chunks, so a byte's digits or a character are never split); the longest
// Modbus line stays within one.
constexpr int LongParagraph = 1024;

// Bytes at the end of `bytes` that begin a UTF-8 character without finishing it.
int unfinishedUtf8Tail(const QByteArray &bytes)
{
    const int n = bytes.size();
    for (int i = 1; i <= qMin(3, n); ++i) {
        const quint8 b = quint8(bytes[n - i]);
        if ((b & 0xC0) == 0x80)
            continue;
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > i ? i : 0;
    }
    return 0;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
}

WdgUartTerm::WdgUartTerm(QWidget *parent) : QWidget(parent), ui(new Ui::WdgUartTerm)
{
    ui->setupUi(this);
    // The type items carry their modes: what is sent never hangs on their texts.
    const ItemCodes::Entry types[] = {{Ascii, QT_TR_NOOP("Ascii")},
                                      {Hex, QT_TR_NOOP("Hex")},
                                      {Modbus, QT_TR_NOOP("Modbus")}};
    ItemCodes::tag(ui->comboBox_type, types, "WdgUartTerm");
    ui->textBrowser->setStyleSheet(QStringLiteral("QTextEdit{background-color:rgb(0, 0, 0)}"));
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &WdgUartTerm::_onReceive);
    connect(&m_answerTimer, &QTimer::timeout, this, &WdgUartTerm::_onMbTimeout);
}

WdgUartTerm::~WdgUartTerm()
{
    m_pollTimer.stop();
    m_answerTimer.stop();
    m_pollTimer.disconnect();
    m_answerTimer.disconnect();
    m_paused = true;
    delete ui;
    ui = nullptr;
}

void WdgUartTerm::setDevice(OrqObject *device, quint8 txCmd, quint8 rxCmd, bool startPolling)
{
    m_device = device;
    m_txCmd = txCmd;
    m_rxCmd = rxCmd;
    if (!startPolling)
        return;
    if (!device || rxCmd == 0)
        m_pollTimer.stop();
    else
        m_pollTimer.start(int(m_pollInterval));
}

void WdgUartTerm::setTimeout(quint32 ms)
{
    m_answerTimeout = qMax(ms, m_postSendDelay);
}

void WdgUartTerm::resumePolling()
{
    if (!m_device || m_rxCmd == 0)
        return;
    m_pollTimer.start(int(m_pollInterval));
    m_paused = false;
}

void WdgUartTerm::pausePolling()
{
    m_pollTimer.stop();
    m_paused = true;
}

QSize WdgUartTerm::sizeHint() const
{
    return minimumSizeHint();
}

void WdgUartTerm::sendModbus(const QByteArray &request)
{
    m_pollTimer.stop();
    ui->pushButton_cr->setChecked(false);
    ui->pushButton_lf->setChecked(false);
    const int index = ItemCodes::itemOf(ui->comboBox_type, Modbus);
    if (index >= 0)
        ui->comboBox_type->setCurrentIndex(index);
    ui->lineEdit->setText(QString::fromLatin1(request.toHex()));
    on_pushButton_send_clicked();
}

WdgUartTerm::Mode WdgUartTerm::mode() const
{
    const int type = ItemCodes::current(ui->comboBox_type);
    return type == Hex || type == Modbus ? Mode(type) : Ascii;
}

void WdgUartTerm::moveCursorToEnd()
{
    QTextCursor cursor = ui->textBrowser->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->textBrowser->setTextCursor(cursor);
}

void WdgUartTerm::appendText(const QString &text, const QColor &colour)
{
    if (!ui)
        return;
    // At the end, wherever the user clicked or selected in the view: never in place of
    // what is shown there.
    moveCursorToEnd();
    ui->textBrowser->setTextColor(colour);
    QString plain = text;
    plain.remove(QLatin1Char('\n'));
    // Text that begins with its own line end ends the paragraph itself.
    if (!plain.isEmpty() && !plain.startsWith(QLatin1Char('\r'))
        && ui->textBrowser->textCursor().block().length() > LongParagraph)
        plain.prepend(QLatin1Char('\r'));
    // Plain text: what the UART sends is never taken for markup.
    ui->textBrowser->insertPlainText(plain);
    QScrollBar *bar = ui->textBrowser->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void WdgUartTerm::appendHex(const QByteArray &bytes, const QColor &colour)
{
    appendText(QString::fromLatin1(bytes.toHex()), colour);
}

void WdgUartTerm::on_pushButton_send_clicked()
{
    if (!m_device || m_txCmd == 0)
        return;
    const Mode current = mode();
    if (m_exchanging) {
        // An exchange waits for its answer: this line goes out once it is in.
        m_deferredSends.append(qMakePair(current, lineBytes(current)));
        return;
    }
    sendBytes(current, lineBytes(current));
}

QByteArray WdgUartTerm::lineBytes(Mode current) const
{
    QByteArray bytes;
    if (current == Ascii) {
        bytes = ui->lineEdit->text().toLocal8Bit();
        // In this order: the backslash pair first.
        bytes.replace("\\\\", "\\");
        bytes.replace("\\a", "\x07");
        bytes.replace("\\b", "\x08");
        bytes.replace("\\e", "\x1B");
        bytes.replace("\\f", "\x0C");
        bytes.replace("\\n", "\x0A");
        bytes.replace("\\r", "\x0D");
        bytes.replace("\\t", "\x09");
        bytes.replace("\\v", "\x0B");
        if (ui->pushButton_cr->isChecked())
            bytes.append('\x0D');
        if (ui->pushButton_lf->isChecked())
            bytes.append('\x0A');
    } else {
        bytes = QByteArray::fromHex(ui->lineEdit->text().toLatin1());
    }
    return bytes;
}

void WdgUartTerm::sendBytes(Mode current, const QByteArray &bytes)
{
    m_answer.clear();
    if (!m_device || m_txCmd == 0)
        return;
    QPointer<WdgUartTerm> self(this);
    m_exchanging = true;
    // Nobody deletes the page, nor starts another exchange on its link, while this one waits.
    const OrqObject::BusyGuard busy(m_device);
    // A line longer than one request frame carries goes out in frames the device takes,
    // each once the device took the one before; the wait for that covers a whole frame
    // on a slow line. Only what went out is shown as sent.
    const int piece = int(m_device->maxRequestPayload());
    int sent = 0;
    bool failed = piece <= 0 && !bytes.isEmpty();
    quint8 status = 0;
    while (!failed) {
        const int size = qMin(piece, bytes.size() - sent);
        const bool last = sent + size == bytes.size();
        if (m_device->deviceExchange()->sendCommand(m_txCmd, bytes.constData() + sent, quint32(size)) != size) {
            failed = true;
            break;
        }
        const quint32 wait = last ? m_answerTimeout : qMax(m_answerTimeout, FrameTakenWaitMs);
        char answer[OrqObject::UartAnswerMax];
        status = 0;
        const int n = readAnswer(&status, answer, wait, false, true);
        if (!self)
            return;
        // The last frame too: bytes the device did not take never reached the module.
        if (!m_device || status != 1 || n != 0) {
            failed = true;
            break;
        }
        sent += size;
        if (last)
            break;
    }

    const QByteArray out = bytes.left(sent);
    if (current == Ascii)
        appendText(QString::fromUtf8(out.constData()), Green);
    else if (current == Hex)
        appendHex(out, Green);
    else if (!failed)
        showModbusRequest(out);
    if (failed && m_device && m_device->deviceExchange()->stepBackFailed())
        appendText(m_device->deviceExchange()->stepBackFailedText() + QLatin1Char('\r'), Red);
    if (failed)
        appendText(tr("[Tx failed: %1 of %2 bytes sent]").arg(sent).arg(bytes.size())
                       + QLatin1Char('\r'),
                   Red);

    if (!failed && status == 1 && current == Modbus) {
        m_answerTimer.start(int(m_answerTimeout));
        m_sendClock.restart();
    }
    m_pollTimer.start(int(m_postSendDelay));
    exchangeDone();
}

void WdgUartTerm::exchangeDone()
{
    m_exchanging = false;
    if (!m_deferredSends.isEmpty()) {
        QTimer::singleShot(0, this, [this]() {
            if (m_exchanging || m_deferredSends.isEmpty())
                return;
            const QPair<Mode, QByteArray> next = m_deferredSends.takeFirst();
            sendBytes(next.first, next.second);
        });
    }
}

void WdgUartTerm::showModbusRequest(const QByteArray &bytes)
{
    if (bytes.size() != 8) {
        appendText(tr("[Tx Framing error]") + QLatin1Char('\r'), Red);
        return;
    }
    ui->pushButton_send->setEnabled(false);
    m_pendingSlave = quint8(bytes[0]);
    m_pendingFunction = quint8(bytes[1]);
    m_pendingQuantity = quint16(quint8(bytes[4]) * 256 + quint8(bytes[5]));
    appendText(QStringLiteral("[Tx] -> "), White);
    appendField(bytes.mid(0, 1), Green);
    appendField(bytes.mid(1, 1), Green);
    appendField(bytes.mid(2, 2), Green);
    appendField(bytes.mid(4, 2), Green);
    appendField(bytes.mid(6, 2), Green);
    appendText(QStringLiteral("\r"), White);
}

void WdgUartTerm::appendField(const QByteArray &bytes, const QColor &colour)
{
    appendText(QStringLiteral("["), White);
    appendHex(bytes, colour);
    appendText(QStringLiteral("]"), White);
}

void WdgUartTerm::_onReceive()
{
    // The timer repeats: a tick that comes while an exchange waits, or while the page
    // is busy with the device, is skipped.
    if (m_exchanging || !ui || !m_device || m_rxCmd == 0
        || (m_skipWhileBusy && m_device->isBusy()))
        return;

    QPointer<WdgUartTerm> self(this);
    const OrqObject::BusyGuard busy(m_device);
    if (m_device->deviceExchange()->sendCommand(m_rxCmd, QByteArray()) < 0) {
        // Said once, by the poll that could not go.
        if (m_device->deviceExchange()->stepBackFailed())
            appendText(m_device->deviceExchange()->stepBackFailedText() + QLatin1Char('\r'), Red);
        return;
    }
    m_exchanging = true;

    quint32 timeoutMs = m_pollWait;
    bool dropLink = true;
    qint64 next = m_pollInterval;
    if (m_answerTimer.isActive()) {
        // A Modbus answer is awaited: poll again soon.
        timeoutMs = m_answerTimeout;
        dropLink = false;
        next = qMin<qint64>(m_postSendDelay, m_sendClock.elapsed());
    }

    quint8 status = 0;
    char buffer[OrqObject::UartAnswerMax];
    const int n = readAnswer(&status, buffer, timeoutMs, dropLink, false);
    if (!self)
        return;
    if (!ui || !m_device) {
        m_exchanging = false;
        return;
    }
    if (n < 0 || (n == 0 && status == 0)) {
        // The module's bytes of this poll, if any, are gone: say so. A character begun
        // before them will never be finished.
        if (!m_unfinishedText.isEmpty())
            appendText(QString::fromUtf8(m_unfinishedText), White);
        m_unfinishedText.clear();
        appendText(tr("[Rx failed]") + QLatin1Char('\r'), Red);
    }
    if (n > 0) {
        showReceived(QByteArray(buffer, n));
        next = m_postSendDelay;
    }
    // Paused: the poll after a send stays the only one.
    if (m_paused)
        m_pollTimer.stop();
    else
        m_pollTimer.start(int(qMax<qint64>(0, next)));
    exchangeDone();
}

int WdgUartTerm::readAnswer(quint8 *status, char *buffer, quint32 waitMs, bool dropLink,
                            bool sending)
{
    DeviceExchange *link = m_device->deviceExchange();
    const int n = link->receiveRaw(status, buffer, OrqObject::UartAnswerMax, waitMs, dropLink);
    // A send's confirmation carries no data: an answer with data is not this request's,
    // and which request it answers is no longer known.
    if (sending && n > 0) {
        link->answerMisfit();
        *status = 0;
        return -1;
    }
    // Nothing came: the link is out of step, and the next request puts it back first.
    return n;
}

void WdgUartTerm::showReceived(const QByteArray &bytes)
{
    if (!ui || bytes.isEmpty())
        return;
    const int n = bytes.size();
    switch (mode()) {
    case Ascii: {
        const int untilZero = int(qstrnlen(bytes.constData(), uint(n)));
        QByteArray text = m_unfinishedText + bytes.left(untilZero);
        m_unfinishedText.clear();
        // A character whose bytes are still on their way is shown once they are in;
        // a zero byte ends the text, and the character with it.
        if (untilZero == n) {
            const int tail = unfinishedUtf8Tail(text);
            m_unfinishedText = text.right(tail);
            text.chop(tail);
        }
        appendText(QString::fromUtf8(text), White);
        break;
    }
    case Hex:
        appendHex(bytes, White);
        break;
    case Modbus:
        if (m_answer.size() + n > MaxModbusAnswer) {
            qCDebug(lcTools) << "Modbus answer overflow:" << m_answer.size() + n - MaxModbusAnswer
                             << "bytes dropped";
        }
        m_answer.append(bytes.left(qMax(0, MaxModbusAnswer - m_answer.size())));
        if (m_answer.size() >= 3) {
            const quint8 function = quint8(m_answer[1]);
            const int count = quint8(m_answer[2]);
            if (function >= 1 && function <= 4 && count + 5 == m_answer.size()) {
                showModbusAnswer(m_answer);
                m_answerTimer.stop();
            }
        }
        break;
    }
}

void WdgUartTerm::_onMbTimeout()
{
    if (!ui)
        return;
    if (!m_answer.isEmpty())
        showModbusAnswer(m_answer);
    else if (m_pendingSlave != 0)
        appendText(tr("[Rx Timeout]") + QLatin1Char('\r'), Red);
    m_pendingSlave = 0;
    m_pendingFunction = 0;
    m_pendingQuantity = 0;
    ui->pushButton_send->setEnabled(true);
}

void WdgUartTerm::showModbusAnswer(const QByteArray &bytes)
{
    const int n = bytes.size();
    appendText(QStringLiteral("[Rx] -> "), White);
    if (n >= 1)
        appendField(bytes.mid(0, 1), quint8(bytes[0]) == m_pendingSlave ? White : Red);
    if (n >= 2)
        appendField(bytes.mid(1, 1), quint8(bytes[1]) == m_pendingFunction ? White : Red);
    int expected = m_pendingQuantity;
    if (m_pendingFunction == 1 || m_pendingFunction == 2)
        expected = m_pendingQuantity / 8 + (m_pendingQuantity % 8 ? 1 : 0);
    else if (m_pendingFunction == 3 || m_pendingFunction == 4)
        expected = 2 * m_pendingQuantity;
    if (n >= 3)
        appendField(bytes.mid(2, 1), quint8(bytes[2]) == expected ? White : Red);
    if (n >= 5) {
        const QByteArray data = bytes.mid(3, n - 5);
        appendField(data, data.size() == expected ? White : Red);
        const quint16 received = quint16(quint8(bytes[n - 2]) + 256 * quint8(bytes[n - 1]));
        appendField(bytes.mid(n - 2, 2), ModbusReadRequest::crc16(bytes.left(n - 2)) == received ? White : Red);
    }
    appendText(QStringLiteral("\r"), White);
    m_pendingSlave = 0;
    m_pendingFunction = 0;
    m_pendingQuantity = 0;
    m_answer.clear();
    ui->pushButton_send->setEnabled(true);
}

void WdgUartTerm::on_pushButton_clean_clicked()
{
    ui->textBrowser->clear();
}

void WdgUartTerm::on_comboBox_type_currentIndexChanged(const QString &)
{
    ui->lineEdit->clear();
    ui->textBrowser->clear();
    m_unfinishedText.clear();
    ui->pushButton_cr->setChecked(false);
    ui->pushButton_lf->setChecked(false);
    const bool ascii = mode() == Ascii;
    ui->pushButton_cr->setEnabled(ascii);
    ui->pushButton_lf->setEnabled(ascii);
}

void WdgUartTerm::on_lineEdit_textChanged(const QString &text)
{
    if (mode() == Ascii)
        return;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 128 || isHexDigit(c))
            kept.append(c);
    }
    if (kept != text)
        ui->lineEdit->setText(kept);
}
