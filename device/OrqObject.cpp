#include "device/OrqObject.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include "catalogue/OrqList.h"
#include "link/Comm.h"

OrqObject::OrqObject(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                     QWidget *parent)
    : QWidget(parent),
      m_orqType(int(orqType)),
      m_orqSubType(int(orqSubType)),
      m_orqRev(int(orqRev)),
      m_nebType(int(nebType))
{
    m_title = buildTitle(orqType, orqSubType, int(orqRev), nebType, -1, QByteArray());
    m_statusBar = new QStatusBar(this);
    auto *titleLabel = new QLabel(m_title, m_statusBar);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusBar->addWidget(titleLabel);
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
      m_comm(comm)
{
}

OrqObject::OrqObject(Comm *comm, QWidget *parent, bool showErrors)
    : QWidget(parent), m_comm(comm)
{
    Q_UNUSED(showErrors)
}

OrqObject::~OrqObject()
{
    if (m_ownsComm)
        delete m_comm;
    m_comm = nullptr;
    delete m_statusBar;
    m_statusBar = nullptr;
}

int OrqObject::sendCommand(quint8 command, const QByteArray &payload)
{
    return sendCommand(command, payload.constData(), quint32(payload.size()));
}

int OrqObject::sendCommand(quint8 command, const char *payload, quint32 length)
{
    if (!m_comm)
        return 0;
    QByteArray frame;
    frame.reserve(int(length) + 4);
    frame.append(char(m_comm->linkType()));
    frame.append(char(command));
    frame.append(char(length & 0xFF));
    frame.append(char((length >> 8) & 0xFF));
    if (length)
        frame.append(payload, int(length));
    const int written = m_comm->write(reinterpret_cast<const quint8 *>(frame.constData()),
                                      frame.size());
    if (written != frame.size())
        return -1;
    return int(length);
}

int OrqObject::receiveRaw(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                          bool dropLinkOnTimeout)
{
    if (!m_comm)
        return 0;
    *status = 0;
    quint8 header[4];
    const int got = m_comm->read(header, 4, int(timeoutMs), dropLinkOnTimeout);
    if (got == 0)
        return 0;
    if (got != 4)
        return -1;
    const quint32 length = quint32(header[2]) | (quint32(header[3]) << 8);
    if (length > maxLength)
        return -1;
    if (!m_comm || header[0] != m_comm->linkType())
        return -1;
    *status = header[1];
    if (length == 0)
        return 0;
    const int payload = m_comm->read(reinterpret_cast<quint8 *>(buffer), int(length),
                                     int(timeoutMs), dropLinkOnTimeout);
    if (payload != int(length)) {
        // A truncated answer must not look like a valid one to callers that read the status.
        *status = 0;
        return -1;
    }
    return int(length);
}

OrqResponse OrqObject::receive(quint32 timeoutMs, bool dropLinkOnTimeout)
{
    OrqResponse response;
    char buffer[OrqResponse::MaxData];
    const int n = receiveRaw(&response.status, buffer, OrqResponse::MaxData, timeoutMs,
                             dropLinkOnTimeout);
    if (n > 0)
        response.data = QByteArray(buffer, n);
    return response;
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

// ---- Catalogue texts ---------------------------------------------------------------

QString OrqObject::description() const
{
    return OrqList::instance()->description(quint32(m_orqType), m_orqRev, quint32(m_nebType));
}

QString OrqObject::imagePath() const
{
    return OrqList::instance()->image(quint32(m_orqType), m_orqRev, quint32(m_nebType));
}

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
    // Filled in with the exchange.
    return 0;
}

QByteArray OrqObject::exchange(QByteArray *sentIds, quint32 timeoutMs, bool showErrors,
                               bool dropLinkOnTimeout)
{
    // Filled in with the exchange.
    Q_UNUSED(sentIds) Q_UNUSED(timeoutMs) Q_UNUSED(showErrors) Q_UNUSED(dropLinkOnTimeout)
    return QByteArray();
}

void OrqObject::showDeviceError(quint8 code)
{
    Q_UNUSED(code)
}

void OrqObject::setValues(QList<OrqParam> &) {}

void OrqObject::getValues() {}

void OrqObject::prepareUpdate() {}

void OrqObject::updateValues() {}

// ---- Device operations (placeholders) --------------------------------------------

int OrqObject::apply()
{
    return -1;
}

void OrqObject::restoreDefaults() {}

int OrqObject::reload()
{
    return -1;
}
