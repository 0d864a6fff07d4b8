#include "device/OrqObject.h"

#include <QSet>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "device/DeviceExchange.h"
#include "device/IdentityRecord.h"
#include "device/EditInProgress.h"
#include "device/EditFreeze.h"
#include "device/FileReader.h"
#include "device/FileWriter.h"
#include "device/HexText.h"
#include "device/OrqFrame.h"
#include "link/Comm.h"
#include "link/LogCategories.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int MaxContinuationFrames = DeviceExchange::MaxContinuationFrames;
// A request frame spends 4 bytes of the device's buffer on its own header; the
// smallest parameter entry (a header byte and one data byte) must still fit.
constexpr int FrameOverhead = 4;
constexpr int MinBufferSize = FrameOverhead + 2;
constexpr int MaxPayloadLength = DeviceExchange::MaxPayloadLength;
// How often an open terminal looks whether its device is still there: one page poll.
constexpr int TerminalWatchMs = 500;
// The bootloader descriptors one answer may list.
constexpr int MaxDescriptors = 255;

OrqObject::ToolDialogs &toolDialogs()
{
    static OrqObject::ToolDialogs dialogs;
    return dialogs;
}
}

OrqObject::OrqObject(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                     QWidget *parent)
    : QWidget(parent),
      m_orqType(int(orqType)),
      m_orqSubType(int(orqSubType)),
      m_orqRev(int(orqRev)),
      m_nebType(int(nebType)),
      m_exchange(new DeviceExchange(nullptr, this))
{
    m_title = buildTitle(orqType, orqSubType, int(orqRev), nebType, -1, QByteArray());
    createStatusBar();
}

OrqObject::OrqObject(Comm *comm, quint32 orqType, quint32 orqSubType, quint32 orqRev,
                     quint32 nebType, quint32 nebRev, quint32 nebBleType, quint32 nebBleRev,
                     QWidget *parent)
    : QWidget(parent),
      m_orqType(int(orqType)),
      m_orqSubType(int(orqSubType)),
      m_orqRev(int(orqRev)),
      m_nebType(int(nebType)),
      m_nebRev(int(nebRev)),
      m_nebBleType(int(nebBleType)),
      m_nebBleRev(int(nebBleRev)),
      m_comm(comm),
      m_exchange(new DeviceExchange(comm, this))
{
}

OrqObject::OrqObject(Comm *comm, QWidget *parent, bool showErrors)
    : QWidget(parent), m_comm(comm), m_exchange(new DeviceExchange(comm, this))
{
    identify(showErrors);
}

void OrqObject::createStatusBar()
{
    m_statusBar = new QStatusBar(this);
    auto *titleLabel = new QLabel(m_title, m_statusBar);
    // The title carries the device's identifier: never rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusBar->addWidget(titleLabel);
}

namespace {
quint16 u16At(const QByteArray &b, int pos)
{
    return quint16(quint8(b[pos]) | (quint8(b[pos + 1]) << 8));
}
}

void OrqObject::identify(bool showErrors)
{
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);

    // A request the link did not send gets no answer: no need to wait for one.
    DeviceExchange *link = deviceExchange();
    const OrqResponse size =
        link->sendCommand(3, QByteArray()) < 0 ? OrqResponse() : link->receive(8000, true);
    if (!self)
        return;
    // A buffer too small for one entry would leave every request frame empty, or wrap
    // the frame budget below zero.
    if (size.data.size() != 2 || u16At(size.data, 0) < MinBufferSize) {
        if (size.data.size() == 2)
            qCDebug(lcProtocol) << "buffer size too small:" << u16At(size.data, 0);
        if (showErrors)
            showCritical(tr("Communication error"),
                         tr("Can't get the buffer size from orq device. Please disconnect the orq "
                            "and retry, or update the firmware."));
        return;
    }
    bufferSize = u16At(size.data, 0);
    qCDebug(lcProtocol) << "Get the buffer size from orq device" << size.data.toHex();
    const QByteArray sizeFrames = link->frameBytes(size.status, size.data);

    const QByteArray record = readIdentity(showErrors);
    IdentityRecord id;
    if (!self)
        return;
    if (!IdentityRecord::parse(record, &id)) {
        if (showErrors)
            showCritical(tr("Communication error"),
                         tr("Can't get information about orq device. Please disconnect the orq and "
                            "retry, or update the firmware."));
        return;
    }
    // The record as the device sent it puts the link back in step after a lost answer.
    link->noteIdentified(sizeFrames, m_lastAnswerFrames);
    m_orqType = id.orqType;
    m_orqSubType = id.orqSubType;
    m_orqRev = id.orqRev;
    m_nebType = id.nebType;
    m_nebRev = id.nebRev;
    m_nebBleType = id.nebBleType;
    m_nebBleRev = id.nebBleRev;
    m_identifier = id.identifier;

    if (m_nebType == 14) {
        // Raw frame: parameter 1 with sub-command 0x33; a refusal with code 4 tells the
        // module can switch between LoRaWAN and Sigfox.
        // No answer is an answer here: the link is then out of step, and the next request
        // puts it back first.
        quint8 status = 0;
        char answer[OrqResponse::MaxData];
        const int n = link->sendCommand(5, QByteArray::fromHex("0133")) < 0
            ? -1 : link->receiveRaw(&status, answer, OrqResponse::MaxData, 2000, true);
        if (!self)
            return;
        sub33Refused = status == 1 && n == 2 && answer[0] == 8 && answer[1] == 4;
    }
    m_title = buildTitle(quint32(m_orqType), quint32(m_orqSubType), m_orqRev, quint32(m_nebType),
                         m_nebRev, m_identifier);

    const QByteArray version = readSysVersion();
    if (!self)
        return;
    if (version.size() == 2)
        sysVersion = u16At(version, 0);

    createStatusBar();
}

OrqObject::~OrqObject()
{
    m_pollTimer.stop();
    delete m_terminalDialog.data();
    if (m_ownsComm)
        delete m_comm.data();
    m_comm = nullptr;
    delete m_statusBar.data();
}

Comm *OrqObject::comm() const { return m_comm.data(); }

QStatusBar *OrqObject::statusBar() const { return m_statusBar.data(); }

QString OrqObject::refusedWord()
{
    return tr("Refused: wait until the operation under way has ended.");
}

bool OrqObject::linkIdle() const
{
    // An exchange waiting on the link holds the answer the next request would take.
    return !isBusy() && !m_exchanging && !(m_comm && m_comm->pairing().isWaiting());
}

bool OrqObject::admitsAction()
{
    if (linkIdle())
        return true;
    showStatus(refusedWord());
    return false;
}

OrqObject::BusyGuard::BusyGuard(OrqObject *page) : m_page(page)
{
    if (m_page)
        ++m_page->m_busy;
}

OrqObject::BusyGuard::~BusyGuard()
{
    if (m_page)
        --m_page->m_busy;
}

OrqObject::EditLock::EditLock(OrqObject *page)
    : m_hold(page ? page->m_editFreeze : nullptr, QList<QWidget *>{page})
{
}

OrqObject::EditLock::~EditLock() = default;

quint32 OrqObject::maxRequestPayload() const
{
    // An unknown buffer size (-1) sets no limit of its own.
    quint32 frameBytes = quint32(bufferSize);
    if (m_comm)
        frameBytes = qMin(frameBytes, quint32(qMax(0, m_comm->maxWrite())));
    if (frameBytes < quint32(FrameOverhead))
        return 0;
    return qMin(frameBytes - quint32(FrameOverhead), quint32(MaxPayloadLength));
}

DeviceExchange *OrqObject::deviceExchange() const
{
    return m_exchange.data();
}

bool OrqObject::isLinkOk() const
{
    return !m_comm || m_comm->isOpen();
}

// ---- Names -------------------------------------------------------------------

QString OrqObject::orqName(quint32 orqType, quint32 orqSubType, quint32 orqRev)
{
    static const char *const codes[] = {
        "XXX", "PULSA2", "NUDRA2", "PYRAxD", "PULSIO", "TENZO1", "RAILMOD", "RAILGW",
        "ZENTA indoor | outdoor", "RAILD160", "RAILRS", "RAILD80", "RAILDIO16-GPS",
        "RAILDIO8-GPS", "RAILD44", "RAILD88", "NIVO", "RAILD21", "PYRAxP", "NUDRA4", "XXX",
        "KRION", "ZENTAAIR", "VEXA", "HUMO", "ZENTAX", "BARYXP", "Tiltmeter", "GREX", "MANO",
        "HUB", nullptr, nullptr, "RAILMOD_V2", "THERV", "ZENTAB", "XXX", "BATIV", "HOPR",
        "VIZO-QBAR", "QUIRO", "AGREL"};
    const quint32 key = orqType & 63;
    if (key == 31)
        return int(orqRev) < 272 ? QStringLiteral("NUDRA1") : QStringLiteral("PLEX1");
    if (key == 32) {
        switch (orqSubType) {
        case 1: return QStringLiteral("PLEX4");
        case 2: return QStringLiteral("1QX8");
        case 3: return QStringLiteral("2QX8");
        case 4: return QStringLiteral("HUMO1");
        case 5: return QStringLiteral("PLEX1");
        default: return QStringLiteral("OMNIX");
        }
    }
    if (key < sizeof(codes) / sizeof(codes[0]))
        return QString::fromLatin1(codes[key]);
    return QStringLiteral("XXX");
}

QString OrqObject::subTypeName(quint32 orqType, quint32 orqSubType)
{
    static const char *const names[] = {"Generic", "PLEX4", "1QX8", "2QX8", "HUMO1", "PLEX1"};
    if ((orqType & 63) == 32 && orqSubType < 6)
        return QString::fromLatin1(names[orqSubType]);
    return QString();
}

QString OrqObject::nebName(quint32 nebType, bool shortForm)
{
    struct Names { const char *longName; const char *shortName; };
    static const Names names[] = {
        {"QK8LP", "868"}, {"QK8LD", "868"}, {"QK8SFU", "SF8"}, {"QK8SFD", "SF8"},
        {"QK8LW", "LW8"}, {"QK8LR", "LR8"}, {"QJ8LP", "868"}, {"QJ8LD", "868"},
        {"QJ8SFU", "SF8"}, {"QJ8SFD", "SF8"}, {"QKWSF", "SFWW"}, {"BLE", "BLE"},
        {"XEV", "XEV"}, {"STM32WL", "STM32WL"}};
    if (nebType >= 1 && nebType <= 14) {
        const Names &n = names[nebType - 1];
        return QString::fromLatin1(shortForm ? n.shortName : n.longName);
    }
    return shortForm ? QStringLiteral("XXX") : QStringLiteral("XXXX");
}

QString OrqObject::technologyName(quint32 nebType)
{
    switch (nebType) {
    case 1: case 2: case 7: case 8: return QObject::tr("868 P2P");
    case 3: case 9: return QObject::tr("Sigfox (Uplink only)");
    case 4: case 10: return QObject::tr("Sigfox (Bidirectional)");
    case 5: return QObject::tr("LoRaWAN (QK8)");
    case 6: return QObject::tr("Lora P2P");
    case 11: return QObject::tr("Sigfox (World Wide)");
    case 13: return QStringLiteral("LoRaWAN (XEV)");
    case 14: return QStringLiteral("LoraWAN/Sigfox (Bidirectional)");
    default: return QObject::tr("None");
    }
}

QString OrqObject::versionString(int revision)
{
    if (revision == -1)
        return QString();
    return QStringLiteral("%1.%2.%3")
        .arg(QString::number(revision >> 8, 16).toUpper())
        .arg(QString::number((revision >> 4) & 15, 16).toUpper())
        .arg(QString::number(revision & 15, 16).toUpper());
}

QString OrqObject::fullName(quint32 orqType, quint32 orqSubType, quint32 nebType, quint32 orqRev)
{
    QString name = QStringLiteral("ORQ/");
    if (nebType != 14)
        name += nebName(nebType, true) + QLatin1Char('-');
    return name + orqName(orqType, orqSubType, orqRev);
}

QString OrqObject::nebVersionText(quint32 nebType, int nebRev)
{
    if (nebRev == -1)
        return QStringLiteral("XXXX");
    if (nebType == 5 || nebType == 11)
        return versionString(nebRev);
    return QString::number(nebRev, 16).toUpper();
}

QString OrqObject::idText(quint32 nebType, const QByteArray &identifier)
{
    if (identifier.isEmpty())
        return QString();
    quint64 value = 0;
    for (char c : identifier)
        value = (value << 8) | quint8(c);
    const int len = identifier.size();
    QString prefix = QStringLiteral(" | SN:");
    int digits = 0;
    int base = 16;
    if (nebType == 3 || nebType == 4 || nebType == 9 || nebType == 10 || nebType == 11
        || (nebType == 14 && len == 4)) {
        prefix = QStringLiteral(" | ID:");
        digits = 8;
    } else if (nebType == 5 || nebType == 13 || (nebType == 14 && len == 8)) {
        prefix = QStringLiteral(" | DevEUI:");
        digits = 16;
    } else if (nebType == 14 && len == 7) {
        prefix = QStringLiteral(" | IMEI:");
        digits = 15;
        base = 10;
    }
    return prefix + QString::number(value, base).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString OrqObject::buildTitle(quint32 orqType, quint32 orqSubType, int orqRev, quint32 nebType,
                              int nebRev, const QByteArray &identifier)
{
    QString title = QStringLiteral("ORQ-") + orqName(orqType, orqSubType, quint32(orqRev))
        + QLatin1Char(':') + versionString(orqRev);
    if (nebType != 14)
        title += QStringLiteral(" | NEB-") + nebName(nebType, false) + QLatin1Char(':')
            + nebVersionText(nebType, nebRev);
    return title + idText(nebType, identifier);
}

QString OrqObject::orqName() const
{
    return orqName(quint32(m_orqType), quint32(m_orqSubType), quint32(m_orqRev));
}

QString OrqObject::nebName(bool shortForm) const { return nebName(quint32(m_nebType), shortForm); }

QString OrqObject::nebBleName(bool shortForm) const
{
    return nebName(quint32(m_nebBleType), shortForm);
}

QString OrqObject::technologyName() const { return technologyName(quint32(m_nebType)); }

QString OrqObject::fullName() const
{
    return fullName(quint32(m_orqType), quint32(m_orqSubType), quint32(m_nebType),
                    quint32(m_orqRev));
}

QString OrqObject::orqVersion() const { return versionString(m_orqRev); }

QString OrqObject::nebVersion() const { return nebVersionText(quint32(m_nebType), m_nebRev); }

QString OrqObject::nebBleVersion() const
{
    if (m_nebBleRev != -1 && m_nebBleType == 12)
        return versionString(m_nebBleRev);
    return QStringLiteral("XXXX");
}

QString OrqObject::idText() const { return idText(quint32(m_nebType), m_identifier); }

// ---- Registry and pending list ---------------------------------------------------

void OrqObject::defineParam(quint8 id, const QString &name, const QString &errorText, bool isBuf)
{
    m_paramNames[id] = name;
    m_paramErrors[id] = errorText;
    m_paramIsBuf[id] = isBuf;
}

void OrqObject::clearParamDefinitions()
{
    m_paramNames.clear();
    m_paramErrors.clear();
    m_paramIsBuf.clear();
}

void OrqObject::addParam(quint8 id, const QByteArray &data)
{
    if (!data.isEmpty())
        m_params.append(OrqParam(id, data));
}

void OrqObject::addParam(quint8 id, const char *bytes, quint8 length)
{
    if (length)
        m_params.append(OrqParam(id, bytes, length));
}

int OrqObject::checkParams()
{
    QStringList unknown;
    for (OrqParam &param : m_params) {
        const quint8 id = param.param();
        if (!m_paramNames.contains(id))
            unknown << QString::number(id);
        else if (m_paramIsBuf.value(id, false))
            param.toBuf();
    }
    if (!unknown.isEmpty()) {
        showWarning(tr("Check parameters"),
                    tr("Some parameters of the device are unknown in the current version of this "
                       "software (version %1). There is probably a newer version available.\n"
                       "Please, update this software!\n\nList of the unknown parameters: ")
                            .arg(QCoreApplication::applicationVersion())
                        + unknown.join(QStringLiteral(", ")));
    }
    return unknown.size();
}


QByteArray OrqObject::exchange(QByteArray *sentIds, quint32 timeoutMs, bool showErrors,
                               bool dropLinkOnTimeout)
{
    m_lastTaken = false;
    if (m_exchanging) {
        // Reached from a nested event loop of another exchange on this page.
        qCWarning(lcProtocol) << "exchange refused: another exchange of this page is under way";
        return QByteArray();
    }
    m_unsentIds.clear();
    m_frameTally.clear();
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    m_exchanging = true;

    // Work on our own copy: whatever runs in a nested event loop meanwhile cannot
    // change what this exchange sends.
    QList<OrqParam> pending;
    pending.swap(m_params);
    const DeviceExchange::AnswerForm form = DeviceExchange::answerFormOf(pending);

    OrqFrame frame(maxRequestPayload());
    QByteArray collected;
    bool failed = false;
    m_lastStepBackFailed = false;

    while (!pending.isEmpty()) {
        frame.clear();
        FrameTally tally;
        const QList<OrqParam> beforeFrame = pending;
        const int idsBefore = sentIds ? sentIds->size() : 0;
        int i = 0;
        while (i < pending.size()) {
            OrqParam &param = pending[i];
            const int before = frame.size();
            const int placed = frame.addParam(param);
            if (placed == OrqFrame::Refused) {
                qCWarning(lcProtocol) << "parameter" << param.param() << "of" << param.size()
                                      << "bytes cannot be carried by a frame; not sent";
                m_unsentIds.append(param.param());
                pending.removeAt(i);
                continue;
            }
            // A parameter without data places an entry but no byte: it went out once.
            if (frame.size() == before) {
                ++i;
                continue;
            }
            ++tally.entries;
            if (sentIds)
                sentIds->append(char(param.param()));
            if (param.isBuf() && param.size() > 0)
                continue;
            pending.removeAt(i);
        }
        if (sentIds) {
            while (sentIds->size() % 8)
                sentIds->append('\0');
        }

        if (frame.size() == 0 && !m_frameTally.isEmpty()) {
            // What is left fits no frame of the device, while the rest went out: it is
            // reported as not sent rather than failing what the device took.
            for (const OrqParam &param : qAsConst(pending)) {
                qCWarning(lcProtocol) << "parameter" << param.param() << "of" << param.size()
                                      << "bytes fits no frame of the device; not sent";
                m_unsentIds.append(param.param());
            }
            pending.clear();
            break;
        }
        // An empty frame (nothing fits) is not worth a request.
        if (frame.size() == 0 || !m_exchange
            || m_exchange->sendRequest(5, frame.data().constData(), quint32(frame.size()),
                                       form) < 1) {
            // The parameters of this frame did not go out either.
            pending = beforeFrame;
            if (sentIds)
                sentIds->truncate(idsBefore);
            failed = true;
            if (m_exchange && m_exchange->stepBackFailed()) {
                m_lastStepBackFailed = true;
                if (showErrors) {
                    showCritical(tr("Communication error"), m_exchange->stepBackFailedText());
                    if (!self)
                        return QByteArray();
                }
            }
            break;
        }
        m_frameTally.append(tally);
        const int dataBefore = DeviceExchange::answerDataLength(collected);
        // The answer counts once a final frame closed it within its wait. One that stops
        // after a frame saying more follows is cut short: nothing of it is kept, as when no
        // answer came, and the link is out of step.
        const QByteArray collectedBefore = collected;
        m_lastAnswerFrames.clear();
        bool moreFollows = false;
        bool closed = false;
        bool unacknowledged = false;
        bool misfit = false;
        // A refusal that ends an answer begun with an acceptance: nothing of it is kept.
        bool refusedFrame = false;
        for (int n = 0; n <= MaxContinuationFrames; ++n) {
            const OrqResponse response = m_exchange->receive(timeoutMs, dropLinkOnTimeout);
            if (!self)
                return QByteArray();
            if (response.status != 1 && response.status != 2) {
                unacknowledged = response.status == 255;
                break;
            }
            m_lastAnswerFrames.append(m_exchange->frameBytes(response.status, response.data));
            const QByteArray &payload = response.data;
            bool taken = true;
            if (collected.isEmpty()) {
                collected.append(payload);
            } else if (quint8(collected[0]) == 7 && collected.size() >= 2) {
                if (payload.size() < 2) {
                    taken = false;
                } else if (payload.left(2) != collected.left(2)) {
                    if (quint8(payload[0]) == 8 && showErrors)
                        showDeviceError(quint8(payload[1]));
                    taken = false;
                } else {
                    collected.append(payload.mid(2));
                }
            } else if (quint8(collected[0]) == 6) {
                if (payload.size() < 2) {
                    taken = false;
                } else if (quint8(payload[0]) != 6) {
                    if (quint8(payload[0]) == 8 && showErrors)
                        showDeviceError(quint8(payload[1]));
                    taken = false;
                } else {
                    collected.append(payload.mid(1));
                }
            }
            if (!self)
                return QByteArray();
            if (!taken) {
                // A refusal of this frame closes its answer; anything else is not of it.
                refusedFrame = response.status == 1 && !payload.isEmpty() && quint8(payload[0]) == 8;
                misfit = !refusedFrame;
                break;
            }
            if (response.status == 1) {
                closed = true;
                break;
            }
            moreFollows = true;
        }
        if (!closed) {
            if (moreFollows)
                qCDebug(lcProtocol) << "answer cut short after a frame announcing more; dropped";
            collected = collectedBefore;
        }
        if (unacknowledged && showErrors)
            showWarning(tr("Communication warning"),
                        tr("Command or configuration not acknowledged !"));
        if (!self)
            return QByteArray();
        if (closed
            && !DeviceExchange::answerFits(form, collected, dataBefore, tally.entries, m_paramIsBuf)) {
            // Not of the form this request asks for: not its answer, and which request it
            // answers is no longer known.
            qCDebug(lcProtocol) << "answer not of the request's form:" << collected.toHex();
            collected = collectedBefore;
            misfit = true;
        }
        // A frame without an answer of its own leaves the link out of step: the next frame
        // puts it back first.
        if (misfit && m_exchange)
            m_exchange->answerMisfit();
        m_frameTally.last().answerBytes = DeviceExchange::answerDataLength(collected) - dataBefore;
    }

    m_exchanging = false;
    if (failed) {
        // What was not sent stays pending.
        m_params = pending;
        return QByteArray();
    }
    m_params.clear();

    m_lastTaken = (collected.size() >= 2 && quint8(collected[0]) == 7)
        || (!collected.isEmpty() && quint8(collected[0]) == 6);
    if (collected.size() >= 2 && quint8(collected[0]) == 7)
        return collected.mid(2);
    if (!collected.isEmpty() && quint8(collected[0]) == 6)
        return collected.mid(1);
    if (collected.size() >= 2 && quint8(collected[0]) == 8 && showErrors)
        showDeviceError(quint8(collected[1]));
    return QByteArray();
}

void OrqObject::showDeviceError(quint8 code)
{
    QString text;
    switch (code) {
    case 1: text = tr("The device returns error code: Framing error !"); break;
    case 2: text = tr("The device returns error code: Unknown command !"); break;
    case 3: text = tr("The device returns error code: Unknown parameters !"); break;
    case 4: text = tr("The device returns error code: Can't run command !"); break;
    case 5: text = tr("The device returns error code: Bad size or index of buffered parameter !"); break;
    default: text = tr("The device returns error code: Unknown error code !"); break;
    }
    showWarning(tr("Communication warning from device"), text);
}

void OrqObject::showCritical(const QString &title, const QString &text)
{
    // A trial of what the page would write is not the user's write: it says nothing.
    if (m_trialWrite)
        return;
    BusyGuard busy(this);
    QMessageBox::critical(this, title, text);
}

void OrqObject::showWarning(const QString &title, const QString &text)
{
    if (m_trialWrite)
        return;
    BusyGuard busy(this);
    QMessageBox::warning(this, title, text);
}

void OrqObject::showStatus(const QString &text)
{
    if (m_statusBar)
        m_statusBar->showMessage(text, 3000);
}

// ---- System parameter 1 ------------------------------------------------------------

QByteArray OrqObject::systemCommand(quint8 subCommand, const QByteArray &arguments,
                                    quint32 timeoutMs, bool showErrors, bool dropLinkOnTimeout)
{
    clearParams();
    addParam(1, QByteArray(1, char(subCommand)) + arguments);
    return exchange(nullptr, timeoutMs, showErrors, dropLinkOnTimeout);
}

namespace {
QByteArray le16(quint16 v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
    return b;
}

QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}
}

QByteArray OrqObject::restartDevice(quint32 timeoutMs)
{
    return systemCommand(0x01, QByteArray(), timeoutMs, false);
}

QByteArray OrqObject::readIdentity(bool showErrors)
{
    return systemCommand(0x02, QByteArray(), 2000, showErrors);
}

QByteArray OrqObject::factoryDefaults()
{
    return systemCommand(0x03, QByteArray(), 8000);
}

QByteArray OrqObject::readConfiguration()
{
    return systemCommand(0x04, QByteArray(), 2000);
}

QByteArray OrqObject::readConfigurationEntry(quint8 id)
{
    return systemCommand(0x04, QByteArray(1, char(id)), 1000, true, true);
}

QByteArray OrqObject::readSysVersion()
{
    return systemCommand(0x07, QByteArray(), 2000, false);
}

QByteArray OrqObject::readClock()
{
    return systemCommand(0x08, QByteArray(), 2000);
}

QByteArray OrqObject::adjustClock(qint16 seconds)
{
    return systemCommand(0x08, le16(quint16(seconds)), 2000);
}

QByteArray OrqObject::setClock(quint32 secondsSince1970)
{
    return systemCommand(0x08, le32(secondsSince1970), 2000);
}

QByteArray OrqObject::resetCounters()
{
    return systemCommand(0x0A, QByteArray::fromHex("ff00000000"), 2000);
}

QByteArray OrqObject::setOutputs(quint8 mask)
{
    return systemCommand(0x10, QByteArray(1, char(mask)), 2000);
}

QByteArray OrqObject::forwardModbus(const QByteArray &request)
{
    return systemCommand(0x10, request, 1000, true, true);
}

QByteArray OrqObject::setCounter(quint8 counter, quint32 value)
{
    return systemCommand(0x11, QByteArray(1, char(counter)) + le32(value), 2000);
}

QByteArray OrqObject::setCounter(quint8 counter, quint8 value)
{
    return systemCommand(0x11, QByteArray(1, char(counter)) + QByteArray(1, char(value)), 2000);
}

QByteArray OrqObject::calibrateCo2(quint16 target)
{
    return systemCommand(0x11, le16(target), 2000);
}

QByteArray OrqObject::readProductCount()
{
    return systemCommand(0x11, QByteArray(), 1000, true, true);
}

QByteArray OrqObject::clearDenyList()
{
    return systemCommand(0x12, QByteArray(), 10000);
}

QByteArray OrqObject::pulseOutputs(quint8 mask, quint16 duration, bool positive)
{
    return systemCommand(positive ? 0x12 : 0x13, QByteArray(1, char(mask)) + le16(duration), 2000);
}

QByteArray OrqObject::readOutputs()
{
    return systemCommand(0x20, QByteArray(), 2000);
}

QByteArray OrqObject::installModemFiles(quint8 fileMask)
{
    return systemCommand(0xF0, QByteArray(1, char(fileMask)), 10000, false);
}

// ---- Device operations ------------------------------------------------------------

namespace {
const QString family = QStringLiteral("ORQ");
}

int OrqObject::loadFromDevice(quint32 timeoutMs)
{
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    // Whatever the page knew is of another reading: until this one succeeds, it knows
    // nothing of what the device holds.
    m_known.clear();
    m_loadedIds.clear();
    m_loadedElsewhere.clear();
    clearParams();
    addParam(1, quint8(0x04));
    const QByteArray answer = exchange(nullptr, timeoutMs, true, false);
    if (!self)
        return -1;

    OrqFrame frame;
    if (frame.setFrame(answer) <= 0) {
        if (!m_lastStepBackFailed)
            showCritical(tr("Load configuration failed !"),
                         tr("No/Bad response from device! Please retry to load the configuration or "
                            "disconnect and reconnect your device."));
        if (!self)
            return -1;
        showStatus(tr("Load configuration from %1, has failed !").arg(family));
        clearParams();
        return -1;
    }
    clearParams();
    frame.toParams(&m_params, nullptr, false);
    const int unknown = checkParams();
    if (!self)
        return -1;
    // Chunks of a buffered value make known their own bytes.
    m_known.clear();
    knowParams(m_params);
    showStatus(unknown ? tr("Load configuration from %1, is uncompleted !").arg(family)
                       : tr("Load configuration from %1, has succeeded !").arg(family));
    // The device's values replace those of any file loaded before.
    m_unwrittenLoaded.clear();
    return m_params.size();
}

QList<OrqParam> OrqObject::lastAcceptedWrite() const
{
    QList<OrqParam> accepted;
    for (const OrqParam &p : m_lastSent) {
        if (lastApplyAccepted(p.param()))
            accepted << p;
    }
    return accepted;
}

QList<QPair<quint8, bool>> OrqObject::applyConfig(quint32 timeoutMs)
{
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    m_lastApply.clear();
    QByteArray ids;
    const QByteArray answer = exchange(&ids, timeoutMs, true, false);
    if (!self)
        return {};

    // Each frame's answer must hold one bit per entry it carried, or the bits cannot be
    // matched to what was sent.
    bool consistent = !answer.isEmpty() && answer.size() == ids.size() / 8;
    for (const FrameTally &t : qAsConst(m_frameTally))
        consistent = consistent && t.answerBytes == (t.entries + 7) / 8;
    if (!consistent) {
        // A link that could not be put back in step said so already.
        if (!m_lastStepBackFailed)
            showCritical(tr("Apply configuration failed !"),
                         tr("No/Bad response from device! Please retry to apply the configuration."));
        if (!self)
            return {};
        showStatus(tr("Apply configuration to %1, has failed !").arg(family));
        return {};
    }

    QList<QPair<quint8, bool>> result;
    for (int i = 0; i < ids.size(); ++i)
        result.append({quint8(ids[i]), bool(quint8(answer[i / 8]) & (1 << (i % 8)))});
    // Parameters no frame could carry never reached the device.
    for (quint8 id : qAsConst(m_unsentIds))
        result.append({id, true});
    m_lastApply = result;

    QString text;
    for (const auto &entry : qAsConst(result)) {
        if (!entry.second)
            continue;
        const quint8 id = entry.first;
        text += listedParam(id) + QStringLiteral("): ");
        const QString error = m_paramErrors.value(id);
        text += error.isEmpty() ? tr("failed !\n") : error + QStringLiteral(" !\n");
    }
    if (text.isEmpty()) {
        // What apply() held back is said next: no success meanwhile.
        if (!m_holdingBack)
            showStatus(tr("Apply configuration to %1, has succeeded !").arg(family));
    } else {
        showWarning(tr("Apply configuration failed"),
                    tr("Some parameter of the configuration as failed:\n\n") + text);
        if (!self)
            return {};
        showStatus(tr("Apply configuration to %1, has failed !").arg(family));
    }
    return result;
}

QList<quint8> OrqObject::lastApplyRefused() const
{
    QList<quint8> refused;
    for (const auto &entry : m_lastApply) {
        if (entry.second)
            refused.append(entry.first);
    }
    return refused;
}

bool OrqObject::lastApplyAccepted(quint8 id) const
{
    // A value of which the apply held some bytes back did not go out whole.
    if (m_lastUnknown.contains(id))
        return false;
    bool sent = false;
    for (const auto &entry : m_lastApply) {
        if (entry.first != id)
            continue;
        if (entry.second)
            return false;
        sent = true;
    }
    return sent;
}

QList<quint8> OrqObject::dropUnknownParams()
{
    QList<quint8> dropped;
    if (isOffline())
        return dropped;
    QList<OrqParam> known;
    for (const OrqParam &p : qAsConst(m_params)) {
        if (knowsBytes(p))
            known.append(p);
        else if (!dropped.contains(p.param()))
            dropped.append(p.param());
    }
    m_params = known;
    return dropped;
}

QString OrqObject::listedParams(const QList<quint8> &ids) const
{
    QString text;
    for (quint8 id : ids)
        text += listedParam(id) + QStringLiteral(")\n");
    return text;
}

QString OrqObject::listedParam(quint8 id) const
{
    if (m_paramNames.contains(id))
        return QStringLiteral("    - ") + m_paramNames.value(id) + QStringLiteral(" (")
               + QString::number(id);
    return tr("    - Unknown parameters (") + QString::number(id);
}

void OrqObject::knowParams(const QList<OrqParam> &params)
{
    QSet<quint8> chunked;
    for (const OrqParam &p : params) {
        if (!p.isBuf()) {
            m_known[p.param()].whole = true;
            continue;
        }
        if (p.size() == 0)
            continue;
        KnownBytes &known = m_known[p.param()];
        const int end = p.index() + p.size();
        if (known.bytes.size() < end)
            known.bytes.resize(end);
        known.bytes.fill(true, p.index(), end);
        chunked.insert(p.param());
    }
    // A value known from its first byte to its end, with no byte missing between, is the
    // value the device holds, whatever length the page gives it later (a mode that adds a
    // channel); a head with a gap after it is not.
    for (quint8 id : qAsConst(chunked)) {
        KnownBytes &known = m_known[id];
        if (known.bytes.count(true) == known.bytes.size())
            known.whole = true;
    }
}

bool OrqObject::knowsBytes(const OrqParam &param) const
{
    const auto it = m_known.constFind(param.param());
    if (it == m_known.constEnd())
        return false;
    if (it->whole)
        return true;
    const int start = param.isBuf() ? param.index() : 0;
    const int end = start + param.size();
    if (end > it->bytes.size())
        return false;
    for (int i = start; i < end; ++i) {
        if (!it->bytes.testBit(i))
            return false;
    }
    return true;
}

void OrqObject::refuseApply()
{
    QString text = tr("The configuration was never read from this device: an Apply would write "
                      "values the device may not hold. Please reload the configuration first.");
    // A page that knows something (a chunk the user loaded) names what it held back.
    if (knowsDevice() && !m_lastUnknown.isEmpty())
        text += QStringLiteral("\n\n") + heldBackText();
    showCritical(tr("Apply configuration refused !"), text);
    showStatus(tr("Apply configuration to %1, has failed !").arg(family));
}

QString OrqObject::heldBackText() const
{
    QString text = tr("These parameters were not sent: they were neither read from this device "
                      "in a form this page shows, nor loaded from a file or frames.\n\n");
    return text + listedParams(m_lastUnknown);
}

void OrqObject::reportUnknown()
{
    QString text;
    if (!m_lastUnknown.isEmpty())
        text += heldBackText();
    if (!m_lastUnwritten.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += tr("These parameters of the file or frames were not sent: this page does not "
                   "write them.\n\n")
                + listedParams(m_lastUnwritten);
    }
    showWarning(tr("Apply configuration uncompleted !"), text);
    showStatus(tr("Apply configuration to %1, is uncompleted !").arg(family));
}

int OrqObject::apply()
{
    EditInProgress::finish(this);
    BusyGuard busy(this);
    const EditLock locked(this);
    QPointer<OrqObject> self(this);
    m_lastApply.clear();
    m_lastUnknown.clear();
    m_lastUnwritten.clear();
    m_lastSent.clear();
    // Every write goes through here: a page writes only what it read from its device,
    // or what the user loaded or edited there since. An offline page writes nowhere.
    if (!isOffline() && m_known.isEmpty()) {
        refuseApply();
        return -1;
    }
    emit cfgApplyToDeviceStart();
    if (!self)
        return -1;
    clearParams();
    const bool polling = m_pollTimer.isActive();
    const int interval = m_pollTimer.interval();
    getValues();
    if (!self)
        return -1;
    if (!isOffline()) {
        QSet<quint8> written;
        for (const OrqParam &p : qAsConst(m_params))
            written.insert(p.param());
        // What the user's file or frames held that the page does not write stays as the
        // device has it: said, never taken for a success.
        QList<quint8> unwritten = (m_loadedIds - written - m_loadedElsewhere).values();
        std::sort(unwritten.begin(), unwritten.end());
        m_lastUnwritten = unwritten;
        // A value goes out only where the page knows every byte of it.
        m_lastUnknown = dropUnknownParams();
        if (m_params.isEmpty()) {
            clearParams();
            // Nothing went out: a poll the page stopped for the write goes on.
            if (polling && !m_pollTimer.isActive())
                startPoll(interval);
            refuseApply();
            return -1;
        }
    }
    m_holdingBack = !m_lastUnknown.isEmpty() || !m_lastUnwritten.isEmpty();
    m_lastSent = m_params;
    const QList<QPair<quint8, bool>> result = applyConfig(2000);
    if (!self)
        return -1;
    m_holdingBack = false;
    if (result.isEmpty())
        return -1;
    if (!m_lastUnknown.isEmpty() || !m_lastUnwritten.isEmpty()) {
        reportUnknown();
        if (!self)
            return -1;
    }
    if (sysVersion >= 288) {
        setClock(quint32(QDateTime::currentSecsSinceEpoch()));
        if (!self)
            return -1;
    }
    emit cfgApplyToDeviceEnd();
    // A device that refused part of the settings, or was not sent all of them, does not
    // hold what the page shows.
    for (const auto &entry : result) {
        if (entry.second)
            return -1;
    }
    return m_lastUnknown.isEmpty() && m_lastUnwritten.isEmpty() ? 0 : -1;
}

void OrqObject::restoreDefaults()
{
    BusyGuard busy(this);
    const EditLock locked(this);
    QPointer<OrqObject> self(this);
    emit cfgLoadFromDevice();
    if (!self)
        return;
    const QByteArray answer = factoryDefaults();
    if (!self)
        return;
    if (!answer.isEmpty() && answer[0] == 0) {
        emit cfgLoadFromDevice();
        if (!self)
            return;
        clearParams();
        const int count = loadFromDevice(m_readWaitMs);
        if (!self)
            return;
        showRead();
        if (!self)
            return;
        // The page cannot show what the device now holds: the read's own failure stays
        // in the status bar.
        if (count > 0)
            showStatus(tr("Default configuration from %1, has succeeded !").arg(family));
    } else {
        // Unanswered, the device may have restored its defaults all the same; a request
        // that did not go changed nothing.
        if (answer.isEmpty() && !m_lastStepBackFailed)
            m_known.clear();
        if (!m_lastStepBackFailed)
            showCritical(tr("Default configuration failed !"),
                         tr("An error as occurred from restoration !"));
        if (!self)
            return;
        showStatus(tr("Default configuration from %1, has failed !").arg(family));
    }
}

int OrqObject::reload()
{
    BusyGuard busy(this);
    const EditLock locked(this);
    QPointer<OrqObject> self(this);
    emit cfgLoadFromDevice();
    if (!self)
        return -1;
    clearParams();
    const int count = loadFromDevice(m_readWaitMs);
    if (!self)
        return -1;
    showRead();
    return count > 0 ? 0 : -1;
}

bool OrqObject::uartCommandsAvailable()
{
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    quint8 txStatus = 0;
    quint8 rxStatus = 0;
    // Command 6 answers without data. Command 7 carries what the module sent since the
    // last poll: kept for the terminal, never taken for a refusal.
    DeviceExchange *link = deviceExchange();
    if (link->sendCommand(6, QByteArray()) < 0)
        return false;
    char received[UartAnswerMax];
    const int txAnswer = link->receiveRaw(&txStatus, received, sizeof received, 2000, true);
    if (!self)
        return false;
    // A confirmation carries no data: one with data is not this request's.
    if (txAnswer > 0) {
        link->answerMisfit();
        return false;
    }
    // No answer: command 7 would only be sent to a device that is gone.
    if (txAnswer < 0 || (txAnswer == 0 && txStatus == 0))
        return false;
    if (link->sendCommand(7, QByteArray()) < 0)
        return false;
    const int n = link->receiveRaw(&rxStatus, received, sizeof received, 2000, true);
    if (!self)
        return false;
    if (n > 0 && rxStatus == 1)
        m_uartReceived.append(received, n);
    return txStatus == 1 && rxStatus == 1;
}

int OrqObject::bootloaderKind(quint8 target)
{
    BusyGuard busy(this);
    if (deviceExchange()->sendCommand(8, QByteArray()) < 0)
        return -1;
    const OrqResponse answer = deviceExchange()->receive(2000, true);
    if (answer.status != 1 || answer.data.isEmpty() || answer.data.size() > MaxDescriptors)
        return -1;
    for (char c : answer.data) {
        const quint8 d = quint8(c);
        if ((d >> 5) == target)
            return d & 0x1F;
    }
    return -1;
}

int OrqObject::orqBootloader() { return bootloaderKind(2); }

int OrqObject::nebBleBootloader() { return bootloaderKind(3); }

int OrqObject::nebBootloader() { return bootloaderKind(1); }

void OrqObject::startPoll(int intervalMs)
{
    connect(&m_pollTimer, &QTimer::timeout, this, &OrqObject::onPollTick, Qt::UniqueConnection);
    m_pollTimer.start(intervalMs);
}

void OrqObject::stopPoll()
{
    m_pollTimer.disconnect();
    m_pollTimer.stop();
}

void OrqObject::setValues(QList<OrqParam> &) {}

void OrqObject::getValues() {}

void OrqObject::prepareUpdate() {}

bool OrqObject::tookAsOwn(quint8, quint32) const
{
    return true;
}

void OrqObject::updateValues() {}

void OrqObject::onPollTick()
{
    // One exchange at a time: a tick that comes while the page is busy is skipped.
    if (isBusy())
        return;
    BusyGuard busy(this);
    updateValues();
}

// ---- Terminal and frames ------------------------------------------------------------

void OrqObject::setToolDialogs(const ToolDialogs &dialogs)
{
    toolDialogs() = dialogs;
}

void OrqObject::openUartTerminal()
{
    // One terminal at a time: one closed while its exchange still waits goes once that
    // wait is over, and a check of commands 6 and 7 meanwhile would only be refused.
    if (m_terminalRunning)
        return;
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    m_terminalRunning = true;
    // No live-value request may run while the terminal talks to the module.
    stopPoll();

    const bool available = uartCommandsAvailable();
    if (!self)
        return;
    if (!available)
        showStatus(tr("Open radio-module terminal, has failed !"));
    if (available && toolDialogs().terminal) {
        const QByteArray received = m_uartReceived;
        m_uartReceived.clear();
        m_terminalDialog = toolDialogs().terminal(this, received);
        if (m_terminalDialog) {
            // A device that leaves closes its terminal, so the window sees it gone.
            QTimer watch;
            QDialog *dialog = m_terminalDialog.data();
            connect(&watch, &QTimer::timeout, dialog, [this, dialog]() {
                if (!isLinkOk())
                    dialog->reject();
            });
            watch.start(TerminalWatchMs);
            m_terminalDialog->exec();
        }
        if (!self)
            return;
        delete m_terminalDialog.data();
        m_terminalDialog = nullptr;
    }
    m_terminalRunning = false;
    startPoll(500);
}

void OrqObject::makeFrames()
{
    EditInProgress::finish(this);
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    clearParams();
    getValues();
    if (!self)
        return;
    // Frames carry settings to a device as a write does: only what the page knows of it.
    const QList<quint8> leftOut = dropUnknownParams();
    if (m_params.isEmpty() && !leftOut.isEmpty()) {
        showCritical(tr("Export frames refused !"),
                     tr("The configuration was never read from this device: the frames would "
                        "hold values the device may not hold. Please reload the configuration "
                        "first."));
        return;
    }
    if (!leftOut.isEmpty()) {
        showWarning(tr("Export frames uncompleted !"),
                    tr("These parameters are not in the frames: this page does not know what "
                       "the device holds there.\n\n")
                        + listedParams(leftOut));
        if (!self)
            return;
    }
    // Payload that one radio frame carries.
    const quint32 maxPayload = (m_nebType == 5 || m_nebType == 13 || m_nebType == 14) ? 51 : 8;
    if (toolDialogs().exportFrames)
        toolDialogs().exportFrames(this, maxPayload);
}

void OrqObject::importFrames()
{
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    QVector<OrqFrame> frames;
    const bool accepted = toolDialogs().importFrames && toolDialogs().importFrames(this, &frames);
    if (!self || !accepted)
        return;

    clearParams();
    for (const OrqFrame &frame : frames)
        frame.toParams(&m_params, &m_paramIsBuf, true);
    const int count = m_params.size();
    const int unknown = checkParams();
    if (!self)
        return;
    // A value of another length (a frame of another model, or mistyped) would be shown
    // padded or cut, or not at all: the frames are refused and the page stays as it was.
    const QList<OrqParam> loaded = m_params;
    QSet<quint8> notTakenIds;
    const int refused = showWithLengths(loaded, QStringList(), m_orqRev, &notTakenIds);
    if (!self)
        return;
    if (refused >= 0) {
        const quint8 id = loaded.at(refused).param();
        qCDebug(lcProtocol) << "imported parameter" << id << "not taken with its length";
        clearParams();
        const QString name = m_paramNames.value(id);
        QMessageBox box(QMessageBox::Critical, tr("Import frames"),
                        tr("The frames hold an invalid parameter '%1'! The frames can't be imported.")
                            .arg(name.isEmpty() ? QString::number(id) : name),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        if (self)
            showStatus(tr("Import %1 parameters from %2 frames, has failed !")
                           .arg(count)
                           .arg(frames.size()));
        return;
    }
    // What the page did not take is neither known nor written: it keeps what it held.
    const QList<OrqParam> taken =
        takenOnly(loaded, notTakenIds, tr("Import frames uncompleted !"),
                  tr("These parameters of the frames are not taken by this page and are not "
                     "imported:\n\n"));
    if (!self)
        return;
    m_params = loaded;
    if (unknown > 0 || taken.size() != loaded.size())
        showStatus(tr("Import %1 parameters from %2 frames, has uncompleted !")
                       .arg(count)
                       .arg(frames.size()));
    else if (!m_params.isEmpty())
        showStatus(tr("Import %1 parameters from %2 frames, has succeeded !")
                       .arg(count)
                       .arg(frames.size()));
    knowParams(taken);
    noteLoaded(loaded, false);
}

void OrqObject::noteLoaded(const QList<OrqParam> &loaded, bool replace)
{
    if (replace) {
        m_loadedIds.clear();
        m_loadedElsewhere.clear();
    }
    for (const OrqParam &p : loaded) {
        m_loadedIds.insert(p.param());
        if (takesElsewhere(p.param()))
            m_loadedElsewhere.insert(p.param());
        else
            m_loadedElsewhere.remove(p.param());
    }
}

bool OrqObject::takesElsewhere(quint8) const
{
    return false;
}

// ---- Configuration file ------------------------------------------------------------

namespace {
const QString fileFamily = QStringLiteral("ORQ");

// A number member that must fit a byte. An absent member counts as 0; anything else
// that is not a whole number of 0..255 is refused.
bool fileByte(const QJsonObject &entry, const QString &key, quint8 *out)
{
    const QJsonValue value = entry.value(key);
    if (value.isUndefined()) {
        *out = 0;
        return true;
    }
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (!(d >= 0.0 && d <= 255.0) || d != std::floor(d))
        return false;
    *out = quint8(d);
    return true;
}

// Two hexadecimal digits per byte, nothing else. An absent member is no data.
bool fileHexData(const QJsonValue &value, QByteArray *out)
{
    if (value.isUndefined()) {
        out->clear();
        return true;
    }
    if (!value.isString())
        return false;
    return HexText::decode(value.toString(), out);
}

// One "params" member as a parameter; false when a value is not what the format holds.
bool fileParam(const QJsonValue &value, OrqParam *param)
{
    if (!value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    quint8 id = 0;
    quint8 index = 0;
    QByteArray data;
    if (!fileByte(entry, QStringLiteral("param"), &id)
        || !fileByte(entry, QStringLiteral("index"), &index)
        || !fileHexData(entry.value(QStringLiteral("data")), &data))
        return false;
    // Only a JSON true marks a buffered parameter.
    const QJsonValue isBuf = entry.value(QStringLiteral("isBuf"));
    if (isBuf.isBool() && isBuf.toBool())
        *param = OrqParam(id, data, index);
    else
        *param = OrqParam(id, data);
    return true;
}

// The length of each id's value as a list gives it: a value from index 0 sets it
// (`whole`), a chunk further in only needs the value to reach its end.
struct ListedLength
{
    int length = 0;
    bool whole = false;
};
QMap<quint8, ListedLength> listedLengths(const QList<OrqParam> &params)
{
    QMap<quint8, ListedLength> lengths;
    for (const OrqParam &p : params) {
        ListedLength &l = lengths[p.param()];
        if (p.index() == 0)
            l = {p.size(), true};
        else
            l.length = qMax(l.length, p.index() + p.size());
    }
    return lengths;
}

// The first entry of `loaded` that repeats the id and index of an earlier one, or whose
// value the page writes with another length than the list gave it (padded, cut, or ignored for its own), -1 when there is none. An id the
// page does not write (only registered, or written for another technology) passes.
// Entries of `loaded` whose value the page writes with another length than the list
// gave it (padded, cut, or ignored for its own). An id the page does not write (only
// registered, or written for another technology) passes.
QList<int> otherLengths(const QList<OrqParam> &loaded, const QList<OrqParam> &written)
{
    const QMap<quint8, ListedLength> expected = listedLengths(loaded);
    const QMap<quint8, ListedLength> out = listedLengths(written);
    QList<int> other;
    for (int i = 0; i < loaded.size(); ++i) {
        const quint8 id = loaded.at(i).param();
        if (!out.contains(id))
            continue;
        const ListedLength &e = expected[id];
        const int w = out[id].length;
        if (e.whole ? w != e.length : w < e.length)
            other.append(i);
    }
    return other;
}

// The first entry of `loaded` that repeats the id and index of an earlier one, or whose
// value the page writes with another length than the list gave it, -1 when there is none.
int firstOtherLength(const QList<OrqParam> &loaded, const QList<OrqParam> &written)
{
    // Two entries for the same bytes: the page can write only one of them.
    QSet<int> placed;
    for (int i = 0; i < loaded.size(); ++i) {
        const OrqParam &p = loaded.at(i);
        const int at = p.param() << 8 | p.index();
        if (placed.contains(at))
            return i;
        placed.insert(at);
    }
    // A value's first byte given, it comes before the value's other chunks and every byte
    // up to the end of its last chunk is given too: the page takes the chunk at index 0 as
    // the value, and a chunk before it, or a byte missing after it, would go out as
    // whatever the page held there.
    QMap<quint8, QBitArray> covered;
    QMap<quint8, int> head;
    for (int i = 0; i < loaded.size(); ++i) {
        const OrqParam &p = loaded.at(i);
        if (!p.isBuf())
            continue;
        if (p.index() == 0 && !head.contains(p.param())) {
            if (covered.contains(p.param()))
                return i;
            head.insert(p.param(), i);
        }
        QBitArray &bytes = covered[p.param()];
        const int end = p.index() + p.size();
        if (bytes.size() < end)
            bytes.resize(end);
        bytes.fill(true, p.index(), end);
    }
    int gap = -1;
    for (auto it = head.cbegin(); it != head.cend(); ++it) {
        const QBitArray &bytes = covered.value(it.key());
        if (bytes.count(true) != bytes.size() && (gap < 0 || it.value() < gap))
            gap = it.value();
    }
    const QList<int> other = otherLengths(loaded, written);
    if (!other.isEmpty() && (gap < 0 || other.first() < gap))
        gap = other.first();
    return gap;
}

// The key of a file's entry for `id` when another id took the name it is registered under.
QString idKey(const QString &name, quint8 id)
{
    return QStringLiteral("%1 (%2)").arg(name).arg(id);
}

int fileInt(const QJsonObject &object, const QString &key)
{
    return object.value(key).toInt(0);
}

// Boxes of the file operations show file names and keys as they stand, never as rich text.
int fileBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
            const QString &informative = QString())
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    return box.exec();
}
}

int OrqObject::saveToFile(QFile *file)
{
    EditInProgress::finish(this);
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    clearParams();
    getValues();
    if (!self)
        return -1;
    // A page on a device saves what it knows of it: a value it could not show as read, or
    // knows only in part, is left out rather than saved with bytes the device never held.
    const QList<quint8> leftOut = dropUnknownParams();
    // What a file or frames held that this page does not write goes back as loaded.
    QSet<quint8> written;
    for (const OrqParam &param : qAsConst(m_params))
        written.insert(param.param());
    for (const OrqParam &param : qAsConst(m_unwrittenLoaded)) {
        if (!written.contains(param.param()))
            m_params.append(param);
    }

    const QString name = file->fileName();
    if (m_params.isEmpty() && !leftOut.isEmpty()) {
        // Nothing is known of the device: a file without values could not be opened.
        fileBox(this, QMessageBox::Critical, tr("Save configuration refused !"),
                tr("The configuration was never read from this device: the file would hold "
                   "values the device may not hold. Please reload the configuration first."));
        if (self)
            showStatus(tr("Save configuration to '%1' has failed !").arg(name));
        return -1;
    }
    // Written beside the target and renamed over it only when complete: a failed save
    // leaves the previous file as it was.
    FileWriter out(name);
    if (!out.open()) {
        qCWarning(lcProtocol) << "cannot write" << name << out.errorString();
        fileBox(this, QMessageBox::Critical, tr("File error"),
                tr("Can't write file '%1'!").arg(name));
        if (!self)
            return -1;
        showStatus(tr("Save configuration to '%1' has failed !").arg(name));
        return -1;
    }

    QJsonObject main;
    main.insert(QStringLiteral("appName"), QCoreApplication::applicationName());
    main.insert(QStringLiteral("appOrga"), QCoreApplication::organizationName());
    main.insert(QStringLiteral("appVersion"), QCoreApplication::applicationVersion());
    main.insert(QStringLiteral("genDate"),
                QDateTime::currentDateTimeUtc().toString(Qt::TextDate));

    QJsonObject orq;
    orq.insert(QStringLiteral("orqType"), m_orqType);
    orq.insert(QStringLiteral("orqSubType"), m_orqSubType);
    orq.insert(QStringLiteral("orqRev"), m_orqRev);
    orq.insert(QStringLiteral("nebType"), m_nebType);
    orq.insert(QStringLiteral("nebRev"), m_nebRev);
    orq.insert(QStringLiteral("orqName"), fullName());

    QJsonObject params;
    for (const OrqParam &param : qAsConst(m_params)) {
        QJsonObject entry;
        entry.insert(QStringLiteral("data"), QString::fromLatin1(param.data().toHex()));
        entry.insert(QStringLiteral("index"), int(param.index()));
        entry.insert(QStringLiteral("isBuf"), param.isBuf());
        entry.insert(QStringLiteral("param"), int(param.param()));
        // A page may give several ids one name: the first keeps the name, each other id
        // its own key, so none replaces another's value (the loader takes the number
        // from "param"). The same id again replaces its earlier entry.
        const QString name = m_paramNames.value(param.param());
        QString key = name;
        const QJsonValue there = params.value(key);
        if (!there.isUndefined() && there.toObject().value(QStringLiteral("param")).toInt() != param.param())
            key = idKey(name, param.param());
        params.insert(key, entry);
    }

    QJsonObject root;
    root.insert(QStringLiteral("main"), main);
    root.insert(QStringLiteral("orq"), orq);
    root.insert(QStringLiteral("params"), params);

    // QJsonObject keeps its keys sorted; the indented form uses four blanks a level.
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (!out.commit(bytes)) {
        qCWarning(lcProtocol) << "writing" << name << "failed:" << out.errorString();
        showStatus(tr("Save configuration to '%1' has failed !").arg(name));
        return -1;
    }
    if (!leftOut.isEmpty()) {
        showWarning(tr("Save configuration uncompleted !"),
                    tr("These parameters were not saved: this page does not know what the "
                       "device holds there.\n\n")
                        + listedParams(leftOut));
        if (!self)
            return 0;
        showStatus(tr("Save configuration to '%1' is uncompleted !").arg(name));
        return 0;
    }
    showStatus(tr("Save configuration to '%1' has succeeded !").arg(name));
    return 0;
}

int OrqObject::readFileHeader(QFile *file, QString *orqName, quint32 *orqType,
                              quint32 *orqSubType, quint32 *orqRev, quint32 *nebType,
                              qint32 *nebRev, QString *appName, QString *appOrga,
                              QString *appVersion, QString *genDate)
{
    FileReader reader(file->fileName(), FileReader::ConfigurationLimit);
    QByteArray bytes;
    if (!reader.readAll(&bytes)) {
        fileBox(nullptr, QMessageBox::Critical, tr("File error"),
                reader.told(tr("Can't open file '%1'!").arg(file->fileName())));
        return -1;
    }
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    const QJsonObject orq = root.value(QStringLiteral("orq")).toObject();
    const QJsonObject main = root.value(QStringLiteral("main")).toObject();
    if (orq.isEmpty() || main.isEmpty()) {
        fileBox(nullptr, QMessageBox::Critical, tr("Error file"),
                tr("The file '%1' don't has main section or %2 section! The file is "
                   "uncompleted and can't be loaded.")
                    .arg(file->fileName(), fileFamily));
        return -1;
    }
    if (orqName)
        *orqName = orq.value(QStringLiteral("orqName")).toString();
    if (orqType)
        *orqType = quint32(fileInt(orq, QStringLiteral("orqType")));
    if (orqSubType)
        *orqSubType = quint32(fileInt(orq, QStringLiteral("orqSubType")));
    if (orqRev)
        *orqRev = quint32(fileInt(orq, QStringLiteral("orqRev")));
    if (nebType)
        *nebType = quint32(fileInt(orq, QStringLiteral("nebType")));
    if (nebRev)
        *nebRev = fileInt(orq, QStringLiteral("nebRev"));
    if (appName)
        *appName = main.value(QStringLiteral("appName")).toString();
    if (appOrga)
        *appOrga = main.value(QStringLiteral("appOrga")).toString();
    if (appVersion)
        *appVersion = main.value(QStringLiteral("appVersion")).toString();
    if (genDate)
        *genDate = main.value(QStringLiteral("genDate")).toString();
    return 0;
}

int OrqObject::loadFromFile(QFile *file, bool isDefault)
{
    BusyGuard busy(this);
    QPointer<OrqObject> self(this);
    const QString label = isDefault ? QStringLiteral("default") : file->fileName();
    const QString failed = tr("Load configuration from '%1' has failed !").arg(label);

    // The file is read into a list of its own: the pending list and the widgets change
    // only when the whole file is sound.
    FileReader reader(file->fileName(), FileReader::ConfigurationLimit);
    QByteArray bytes;
    if (!reader.readAll(&bytes)) {
        fileBox(this, QMessageBox::Critical, tr("File error"),
                reader.told(tr("Can't open file '%1'!").arg(label)));
        if (self)
            showStatus(failed);
        return -1;
    }
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    const QJsonObject orq = root.value(QStringLiteral("orq")).toObject();
    const QJsonObject params = root.value(QStringLiteral("params")).toObject();

    if (orq.isEmpty()) {
        fileBox(this, QMessageBox::Critical, tr("Error file"),
                tr("The file '%1' don't has %2 section! The file is uncompleted and can't "
                   "loaded.")
                    .arg(label, fileFamily));
        if (self)
            showStatus(failed);
        return -1;
    }

    const int fileRev = fileInt(orq, QStringLiteral("orqRev"));
    const int fileType = fileInt(orq, QStringLiteral("orqType"));
    const int fileSubType = fileInt(orq, QStringLiteral("orqSubType"));
    const int fileNebType = fileInt(orq, QStringLiteral("nebType"));

    if (fileType != m_orqType) {
        fileBox(nullptr, QMessageBox::Critical, tr("No ORQ matched"),
                tr("The specified file is for ORQ '%1', your present ORQ is '%2'.")
                        .arg(orqName(quint32(fileType), quint32(fileSubType), quint32(fileRev)),
                             orqName())
                    + tr("You must specifies or connect the same ORQ type."),
                QMessageBox::Cancel, QMessageBox::Cancel);
        if (self)
            showStatus(failed);
        return 0;
    }

    if (fileNebType != m_nebType) {
        const int answer =
            fileBox(nullptr, QMessageBox::Warning, tr("No NEB matched"),
                    tr("The specified file is for NEB '%1', your present NEB is '%2'.")
                            .arg(nebName(quint32(fileNebType), false), nebName(false))
                        + tr("You must specifies or connect the same NEB type."),
                    QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Cancel,
                    tr("Do you want to processes opening file anyway ?"));
        if (!self)
            return -1;
        if (answer != QMessageBox::Open) {
            showStatus(failed);
            return 0;
        }
    }

    if (params.isEmpty()) {
        fileBox(this, QMessageBox::Critical, tr("Error file"),
                tr("The file '%1' don't have a parameters! The file is uncompleted and can't "
                   "loaded.")
                    .arg(label));
        if (self)
            showStatus(failed);
        return -1;
    }

    auto refuseEntry = [&](const QString &key) {
        fileBox(this, QMessageBox::Critical, tr("Error file"),
                tr("The file '%1' holds an invalid parameter '%2'! The file can't be "
                   "loaded.")
                    .arg(label, key));
        if (self)
            showStatus(failed);
        return -1;
    };
    QList<OrqParam> loaded;
    QStringList keys;
    QSet<quint8> notTakenIds;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        OrqParam param;
        if (!fileParam(it.value(), &param)) {
            qCWarning(lcProtocol) << "malformed parameter entry" << it.key() << "in" << label;
            return refuseEntry(it.key());
        }
        // A value flagged otherwise than the page holds it is of another layout: taking
        // it as a chunk, or a chunk as a whole value, would write bytes nobody set.
        const QJsonValue flag = it.value().toObject().value(QStringLiteral("isBuf"));
        if (flag.isBool() && m_paramNames.contains(param.param())
            && flag.toBool() != m_paramIsBuf.value(param.param(), false)) {
            notTakenIds.insert(param.param());
            continue;
        }
        loaded.append(param);
        keys.append(it.key());
    }

    m_params = loaded;
    const int unknown = checkParams();
    if (!self)
        return -1;
    loaded = m_params;

    // A value of a length the page cannot take would be shown padded or cut, or not at
    // all, and written so: the file is refused.
    const int refused = showWithLengths(loaded, keys, quint32(qMax(fileRev, 0)), &notTakenIds);
    if (!self)
        return -1;
    if (refused >= 0) {
        qCDebug(lcProtocol) << "parameter" << loaded.at(refused).param() << "of" << label
                              << "not taken with its length";
        clearParams();
        return refuseEntry(keys.at(refused));
    }

    // What the page did not take is neither known nor written: it keeps what it held.
    const QList<OrqParam> taken =
        takenOnly(loaded, notTakenIds, tr("Load configuration uncompleted !"),
                  tr("These parameters of the file '%1' are not taken by this page and are not "
                     "loaded:\n\n")
                      .arg(label));
    if (!self)
        return -1;
    m_params = loaded;
    // The user's file makes known what the page took of it, and no more.
    if (!isDefault) {
        knowParams(taken);
        noteLoaded(loaded, true);
    }
    const QString quoted = QLatin1Char('\'') + label + QLatin1Char('\'');
    showStatus(unknown || !notTakenIds.isEmpty()
                   ? tr("Load configuration from %1, is uncompleted !").arg(quoted)
                   : tr("Load configuration from %1, has succeeded !").arg(quoted));
    return m_params.size();
}

void OrqObject::showRead()
{
    QPointer<OrqObject> self(this);
    const QList<OrqParam> read = m_params;
    setValues(m_params);
    if (!self || read.isEmpty())
        return;
    // A value the page would write with another length than the device gave it was not
    // taken as read: writing it would change a setting nobody set.
    const QList<OrqParam> written = writtenValues();
    if (!self)
        return;
    QList<OrqParam> taken;
    for (const OrqParam &p : read)
        taken << asTaken(p);
    for (int i : otherLengths(taken, written))
        forgetParam(taken.at(i).param());
    m_params = read;
}

QList<OrqParam> OrqObject::writtenValues()
{
    clearParams();
    const bool quiet = m_trialWrite;
    m_trialWrite = true;
    // A page that stops its poll for a write keeps polling through a trial.
    const bool polling = m_pollTimer.isActive();
    const int interval = m_pollTimer.interval();
    getValues();
    if (polling && !m_pollTimer.isActive())
        startPoll(interval);
    m_trialWrite = quiet;
    QList<OrqParam> written;
    written.swap(m_params);
    return written;
}

int OrqObject::showWithLengths(const QList<OrqParam> &loaded, const QStringList &keys,
                                quint32 listRev, QSet<quint8> *notTakenIds)
{
    QPointer<OrqObject> self(this);
    // The page must write each value with the length the list gives it, or it goes back
    // to what it wrote before, keeping what it kept then.
    const std::function<void()> giveBack = shownMemory();
    const QList<OrqParam> before = writtenValues();
    if (!self)
        return -1;
    QList<OrqParam> shown = loaded;
    m_notTaken.clear();
    setValues(shown);
    if (!self)
        return -1;
    *notTakenIds += m_notTaken;
    m_notTaken.clear();
    const QList<OrqParam> written = writtenValues();
    if (!self)
        return -1;
    const int refused = firstOtherLength(loaded, written);
    if (refused < 0) {
        // A file opened replaces what earlier files left unwritten: none of it is in view,
        // and the save of this file would hold values it never held.
        if (!keys.isEmpty())
            m_unwrittenLoaded.clear();
        QSet<quint8> writtenIds;
        for (const OrqParam &p : written)
            writtenIds.insert(p.param());
        // A file's entry is matched by its id, whatever language wrote its key; a file of
        // another layout or revision may give an id another meaning, which the page says.
        // Frames are this page's ids, and newer than a file's.
        for (int i = 0; i < loaded.size(); ++i) {
            const quint8 id = loaded.at(i).param();
            if (!writtenIds.contains(id) && m_paramNames.contains(id) && tookAsOwn(id, listRev)
                && !notTakenIds->contains(id))
                m_unwrittenLoaded.insert(id, loaded.at(i));
        }
        return -1;
    }
    QList<OrqParam> restored = before;
    setValues(restored);
    m_notTaken.clear();
    if (self && giveBack)
        giveBack();
    return refused;
}

std::function<void()> OrqObject::shownMemory()
{
    return {};
}

OrqParam OrqObject::asTaken(const OrqParam &read) const
{
    return read;
}

void OrqObject::showAcceptedWrite()
{
    QList<OrqParam> accepted = lastAcceptedWrite();
    if (!accepted.isEmpty())
        setValues(accepted);
}

QList<OrqParam> OrqObject::takenOnly(const QList<OrqParam> &loaded, const QSet<quint8> &notTakenIds,
                                     const QString &title, const QString &text)
{
    QList<OrqParam> taken;
    QList<quint8> left;
    for (const OrqParam &p : loaded) {
        if (!notTakenIds.contains(p.param()))
            taken.append(p);
        else if (!left.contains(p.param()))
            left.append(p.param());
    }
    for (quint8 id : notTakenIds) {
        if (!left.contains(id))
            left.append(id);
    }
    if (!left.isEmpty()) {
        qCDebug(lcProtocol) << "entries not taken by the page" << left;
        showWarning(title, text + listedParams(left));
    }
    return taken;
}

void OrqObject::loadDefaultConfig()
{
    const QString path = m_catalogue.defaultConfig;
    // Many catalogue rows name a default that is not among the resources: nothing to load.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QFile file(path);
    loadFromFile(&file, true);
}

QByteArray OrqObject::mergeBuffered(OrqParam whole, OrqParam chunk)
{
    QByteArray merged = whole.data();
    const int start = chunk.index();
    // Bytes between the end of the data and a chunk beyond it are zero.
    if (merged.size() < start)
        merged.append(QByteArray(start - merged.size(), '\0'));
    const QByteArray &bytes = chunk.data();
    for (int i = 0; i < bytes.size(); ++i) {
        if (start + i < merged.size())
            merged[start + i] = bytes[i];
        else
            merged.append(bytes[i]);
    }
    return merged;
}
