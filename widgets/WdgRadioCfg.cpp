#include "widgets/WdgRadioCfg.h"
#include "ui_WdgRadioCfg.h"

#include <QBrush>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "widgets/DlgConfigMQTT.h"
#include "widgets/WdgConfigMQTT.h"

#include <cstring>

namespace {

// ---- Mode list -------------------------------------------------------------------

enum ModeItem {
    ItemLoRaWAN,
    ItemSigfox,
    ItemLtem,
    ItemLocalLoRa,
    ItemLocalFsk,
    ItemCompatLoRa,
    ItemCompatFsk
};

// Each item carries its record mode and technology, so the codec never reads
// display texts. Rows in ModeItem order.
struct ModeItemRow
{
    ModeItem item;
    const char *text;
    quint8 mode;
    quint8 technology;
};
const ModeItemRow kModeItems[] = {
    {ItemLoRaWAN, QT_TRANSLATE_NOOP("WdgRadioCfg", "LoRaWAN"), 0, XEV_TYPE_LORAWAN},
    {ItemSigfox, QT_TRANSLATE_NOOP("WdgRadioCfg", "Sigfox"), 0, XEV_TYPE_SIGFOX},
    {ItemLtem, QT_TRANSLATE_NOOP("WdgRadioCfg", "LTEM / NB-IOT"), 0, XEV_TYPE_LTEM},
    {ItemLocalLoRa, QT_TRANSLATE_NOOP("WdgRadioCfg", "Mode Local (LoRa P2P)"), 1, XEV_TYPE_LORAWAN},
    {ItemLocalFsk, QT_TRANSLATE_NOOP("WdgRadioCfg", "Mode Local (Modulation FSK)"), 1, XEV_TYPE_LORAWAN},
    {ItemCompatLoRa, QT_TRANSLATE_NOOP("WdgRadioCfg", "Mode Compat Lora/LoraWan Repeater"), 2, XEV_TYPE_LORAWAN},
    {ItemCompatFsk, QT_TRANSLATE_NOOP("WdgRadioCfg", "Mode Compat FSK/Sigfox Repeater"), 2, XEV_TYPE_LORAWAN},
};

bool isLocal(int item) { return item == ItemLocalLoRa || item == ItemLocalFsk; }
bool isCompat(int item) { return item == ItemCompatLoRa || item == ItemCompatFsk; }

enum Family { FamilyNone = 0, FamilySigfox = 1, FamilyLoRa = 2 };

enum Gate { Always, IfLocal, IfCompat, IfClassChoice };
enum SecondRow { SecondHidden, SecondClasses, SecondZones, SecondByRules };

struct ModeOffer
{
    ModeItem item;
    Gate gate;
};

// What each radio-module type offers.
struct TypeSetup
{
    quint8 types[4];
    Family family;
    ModeOffer offers[3];
    SecondRow second;
    bool channelOnlyWithLocal;
};
const TypeSetup kTypeSetups[] = {
    {{3, 4, 9, 10}, FamilySigfox, {{ItemSigfox, Always}, {ItemLocalFsk, IfLocal}, {ItemCompatFsk, IfCompat}}, SecondHidden, true},
    {{5, 0, 0, 0}, FamilyLoRa, {{ItemLoRaWAN, Always}, {ItemLocalLoRa, IfLocal}, {ItemCompatLoRa, IfCompat}}, SecondClasses, true},
    {{11, 0, 0, 0}, FamilySigfox, {{ItemSigfox, Always}, {ItemLocalFsk, IfLocal}, {ItemCompatFsk, IfCompat}}, SecondZones, true},
    {{13, 14, 0, 0}, FamilyLoRa, {{ItemLoRaWAN, IfClassChoice}, {ItemSigfox, IfClassChoice}, {ItemLocalLoRa, IfLocal}}, SecondByRules, false},
};

// Modules without a choice of radio mode.
bool isRadioLess(int type) { return type == 1 || type == 2 || type == 6 || type == 7 || type == 8; }

// Fixed channel of the compatibility repeater mode, by radio-module type.
const quint16 kCompatChannel[] = {0, 28, 28, 28, 28, 19, 19, 28, 28, 28, 28, 28, 0, 0, 0};

quint16 compatChannel(int type)
{
    const int n = int(sizeof(kCompatChannel) / sizeof(kCompatChannel[0]));
    return type >= 0 && type < n ? kCompatChannel[type] : 0;
}

// ---- Second list (class, zone or spreading factor) ----------------------------------

enum SecondKind { KindClass = 1, KindZone = 2, KindSf = 3 };
const int KindRole = Qt::UserRole + 1;

struct CodeRow
{
    SecondKind kind;
    quint8 code;
    const char *text;
    quint32 classChoice; // classes: offered when the page's choice is 0 or this value
};
const CodeRow kSecondItems[] = {
    {KindClass, 0x10, QT_TRANSLATE_NOOP("WdgRadioCfg", "Class A"), 16},
    {KindClass, 0x20, QT_TRANSLATE_NOOP("WdgRadioCfg", "Class C"), 32},
    {KindZone, 0x10, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ1"), 0},
    {KindZone, 0x20, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ2"), 0},
    {KindZone, 0x30, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ3A"), 0},
    {KindZone, 0x31, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ3C"), 0},
    {KindZone, 0x40, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ4"), 0},
    {KindZone, 0x50, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ5"), 0},
    {KindZone, 0x60, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ6"), 0},
    {KindZone, 0x70, QT_TRANSLATE_NOOP("WdgRadioCfg", "RCZ7"), 0},
    {KindZone, 0xFF, QT_TRANSLATE_NOOP("WdgRadioCfg", "Monarch"), 0},
    {KindSf, 0x70, QT_TRANSLATE_NOOP("WdgRadioCfg", "SF7"), 0},
    {KindSf, 0x80, QT_TRANSLATE_NOOP("WdgRadioCfg", "SF8"), 0},
    {KindSf, 0x90, QT_TRANSLATE_NOOP("WdgRadioCfg", "SF9"), 0},
    {KindSf, 0xA0, QT_TRANSLATE_NOOP("WdgRadioCfg", "SF10"), 0},
    {KindSf, 0xB0, QT_TRANSLATE_NOOP("WdgRadioCfg", "SF11"), 0},
    {KindSf, 0xC0, QT_TRANSLATE_NOOP("WdgRadioCfg", "SF12"), 0},
};
const quint8 kSf12 = 0xC0;

bool isKnownCode(SecondKind kind, quint8 code)
{
    for (const CodeRow &row : kSecondItems)
        if (row.kind == kind && row.code == code)
            return true;
    return false;
}

// ---- Channel plans -----------------------------------------------------------------

// LoRa local mode: frequency = base + (n - first) x step for channels first..last.
struct LoRaSegment
{
    quint16 first;
    quint16 last;
    double base;
    double step;
};
const LoRaSegment kLoRaPlan[] = {
    {1, 15, 863.125, 0.125},
    {16, 36, 865.1125, 0.1375},
    {37, 37, 868.1625, 0},
    {38, 38, 868.3, 0},
    {39, 39, 868.4375, 0},
    {40, 40, 868.8125, 0},
    {41, 41, 868.95, 0},
    {42, 42, 869.0875, 0},
    {43, 43, 869.525, 0},
    {44, 44, 869.85, 0},
};
const quint16 kLoRaDefaultChannel = 1;

// FSK local mode: channels first..last in steps, frequency 863 + n x 0.0125 MHz.
struct FskSegment
{
    quint16 first;
    quint16 last;
    quint16 step;
};
const FskSegment kFskPlan[] = {
    {4, 508, 3},
    {516, 528, 3},
    {536, 557, 3},
};
const quint16 kFskDefaultChannel = 28;

// ---- Modem files ------------------------------------------------------------------

struct MqttFile
{
    const char *name;
    const char *stagingName;
    quint8 installBit;
};
const MqttFile kMqttFiles[] = {
    {"device.conf", "bufferdevice.conf", 0x01},
    {"server.cer", "bufferserver.cer", 0x02},
    {"module.crt", "buffermodule.crt", 0x04},
    {"module.key", "buffermodule.key", 0x08},
};

const quint8 CmdModemEnter = 0xF2;
const quint8 CmdUartWrite = 6;
const quint8 CmdUartRead = 7;
const quint32 FramePayloadMax = 255;
const int AnswerCapacity = 255;
const int ReadChunk = 180;
const int WriteChunk = 10240;
const int WritePiece = 180;

// Polls of command 7 that clear what an earlier answer left, at most.
const int DrainRounds = 8;

// Reads the unsigned 32-bit decimal that follows `tag` (blanks allowed before it).
bool numberAfter(const QByteArray &answer, int tagPos, int tagLength, quint32 *value)
{
    int pos = tagPos + tagLength;
    while (pos < answer.size() && (answer[pos] == ' ' || answer[pos] == '\t' || answer[pos] == '\r'
                                   || answer[pos] == '\n'))
        ++pos;
    const int start = pos;
    quint64 v = 0;
    while (pos < answer.size() && answer[pos] >= '0' && answer[pos] <= '9') {
        v = v * 10 + quint64(answer[pos] - '0');
        if (v > 0xFFFFFFFFull)
            return false;
        ++pos;
    }
    if (pos == start)
        return false;
    *value = quint32(v);
    return true;
}

QByteArray fileCommand(const char *command, const char *name)
{
    return QByteArray(command) + "=3,\"" + name + '"';
}

// Final result of a modem answer: its last line, OK or an error.
enum class ModemResult { None, Ok, Error };

const QByteArray OkTail("\r\nOK\r\n");

QByteArray lastLine(const QByteArray &answer)
{
    if (!answer.endsWith("\r\n"))
        return QByteArray();
    const QByteArray body = answer.left(answer.size() - 2);
    return body.mid(body.lastIndexOf('\n') + 1);
}

bool isErrorLine(const QByteArray &line)
{
    return line == "ERROR" || line.startsWith("+CME ERROR") || line.startsWith("+CMS ERROR");
}

ModemResult resultOf(const QByteArray &answer)
{
    const QByteArray line = lastLine(answer);
    if (line == "OK")
        return ModemResult::Ok;
    if (isErrorLine(line))
        return ModemResult::Error;
    return ModemResult::None;
}

bool hasResult(const QByteArray &answer)
{
    return resultOf(answer) != ModemResult::None;
}

bool hasDownloadPrompt(const QByteArray &answer)
{
    return lastLine(answer) == "DOWNLOAD" || resultOf(answer) == ModemResult::Error;
}

// The lines of an answer that say something: blank ones and the echo of `command`
// left out.
QList<QByteArray> answerLines(const QByteArray &answer, QByteArray command)
{
    while (command.endsWith('\r'))
        command.chop(1);
    QList<QByteArray> lines;
    for (QByteArray line : answer.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && line != command)
            lines.append(line);
    }
    return lines;
}

// A presence answer: 1 and the size for a file that is there, 0 for one that is not,
// -1 for anything else. Bytes lost or foreign on the way make an answer neither, never
// "absent" or another size.
int presenceOf(const QByteArray &answer, const QByteArray &command, quint32 *size)
{
    const QList<QByteArray> lines = answerLines(answer, command);
    if (lines.size() == 1 && isErrorLine(lines[0]))
        return 0;
    static const QByteArray tag("+CFSGFIS:");
    if (lines.size() != 2 || lines[1] != "OK" || !lines[0].startsWith(tag))
        return -1;
    const QByteArray number = lines[0].mid(tag.size()).trimmed();
    if (number.isEmpty() || number.size() > 10)
        return -1;
    quint64 value = 0;
    for (char c : number) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + quint64(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        return -1;
    *size = quint32(value);
    return 1;
}

// A chunk answer is in once its announced bytes and the six bytes of "\r\nOK\r\n" after
// them came (the bytes themselves may hold anything, "OK" lines included), or on an
// error without data; whether those six bytes are the OK is the reader's check.
// `dataStart` is -1 for an answer without data.
bool chunkAnswered(const QByteArray &answer, int *dataStart, quint32 *length)
{
    *dataStart = -1;
    const int tag = answer.indexOf("+CFSRFILE:");
    if (tag < 0)
        return resultOf(answer) == ModemResult::Error;
    const int lineEnd = answer.indexOf('\n', tag);
    if (lineEnd < 0)
        return false;
    if (!numberAfter(answer, tag, 10, length) || *length > quint32(AnswerCapacity))
        return resultOf(answer) == ModemResult::Error;
    if (answer.size() < lineEnd + 1 + int(*length) + OkTail.size())
        return false;
    *dataStart = lineEnd + 1;
    return true;
}

bool hasChunkResult(const QByteArray &answer)
{
    int dataStart = 0;
    quint32 length = 0;
    return chunkAnswered(answer, &dataStart, &length);
}

struct FileWindow
{
    quint32 offset;
    quint32 length;
};

// The reads that confirm the chunk [offset, offset + length): each byte of it comes at
// another place of their answers than in the chunk's own, so that a foreign frame in
// place of the same poll garbles other bytes in each read. A window of 9 bytes has a
// shorter length line than a longer chunk's, and the rest starts 9 bytes later; a short
// chunk is read again from one byte before it. Only a file of at most 9 bytes has no
// other place for its bytes.
QList<FileWindow> confirmingWindows(quint32 offset, quint32 length)
{
    const quint32 head = 9;
    if (length > head)
        return {{offset, head}, {offset + head, length - head}};
    if (offset > 0)
        return {{offset - 1, length + 1}};
    return {{offset, length}};
}

} // namespace

WdgRadioCfg::WdgRadioCfg(QWidget *parent) : QWidget(parent), ui(new Ui::WdgRadioCfg)
{
    qRegisterMetaType<WdgRadioXevType_t>("WdgRadioXevType_t");
    ui->setupUi(this);
    connect(ui->comboBoxZone, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { m_secondEdited = m_secondEdited || !m_filling; });
    connect(ui->comboBoxRadioChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { m_channelEdited = m_channelEdited || !m_filling; });
}

WdgRadioCfg::~WdgRadioCfg()
{
    delete ui;
}

void WdgRadioCfg::setModemWaits(quint32 answerMs, quint32 enterMs, quint32 installMs)
{
    m_answerWaitMs = answerMs;
    m_enterWaitMs = enterMs;
    m_installWaitMs = installMs;
}

// ---- Set-up ------------------------------------------------------------------------

void WdgRadioCfg::setDevice(OrqObject *device, quint32 classChoice, bool localMode,
                            bool compatRepeater, bool lteAllowed, bool allowLteSwitch,
                            bool allowLoRaSigfoxSwitch)
{
    // Items added here must not run the mode rules.
    m_setUp = false;
    const QScopedValueRollback<bool> filling(m_filling, true);
    forgetReadRecord();
    ui->comboBoxRadioMode->clear();
    ui->comboBoxRadioChannel->clear();
    m_channelNumbers.clear();
    m_defaultChannelIndex = -1;
    ui->comboBoxZone->clear();
    ui->checkBox_GPS->hide();
    ui->pushButton_MQTTConfig->hide();
    ui->progressBar->hide();
    m_device = device;
    m_classChoice = classChoice;
    m_allowLteSwitch = allowLteSwitch;
    m_allowLoRaSigfoxSwitch = allowLoRaSigfoxSwitch;

    const int type = device ? device->nebType() : 0;
    if (isRadioLess(type)) {
        m_radioFamily = FamilyNone;
        setModeRowVisible(false);
        setSecondRowVisible(false);
        setChannelRowVisible(false);
        return;
    }

    const TypeSetup *setup = nullptr;
    for (const TypeSetup &row : kTypeSetups)
        for (quint8 t : row.types)
            if (t != 0 && t == type)
                setup = &row;

    setModeRowVisible(true);
    if (setup) {
        m_radioFamily = setup->family;
        for (const ModeOffer &offer : setup->offers) {
            const bool offered = offer.gate == Always || (offer.gate == IfLocal && localMode)
                || (offer.gate == IfCompat && compatRepeater)
                || (offer.gate == IfClassChoice && classChoice != 0);
            if (offered)
                addModeItem(offer.item);
        }
        switch (setup->second) {
        case SecondHidden:
            setSecondRowVisible(false);
            break;
        case SecondClasses:
            ui->labelZone->setText(tr("LoRaWAN Class"));
            fillSecondList(KindClass, classChoice);
            m_classSelectable = !(classChoice == 16 || classChoice == 32);
            setSecondRowVisible(true);
            break;
        case SecondZones:
            ui->labelZone->setText(tr("Sigfox Zone"));
            fillSecondList(KindZone, classChoice);
            setSecondRowVisible(true);
            break;
        case SecondByRules:
            setSecondRowVisible(true);
            break;
        }
        setChannelRowVisible(!(setup->channelOnlyWithLocal && !localMode));
    } else {
        m_radioFamily = FamilyNone;
        setSecondRowVisible(true);
        setChannelRowVisible(true);
    }

    if (lteAllowed)
        addModeItem(ItemLtem);
    m_offeredItems.clear();
    for (int i = 0; i < ui->comboBoxRadioMode->count(); ++i)
        m_offeredItems << ui->comboBoxRadioMode->itemData(i).toInt();
    if (ui->comboBoxRadioMode->count() > 0 && ui->comboBoxRadioMode->currentIndex() < 0)
        selectModeSilently(0);
    // The first item shows the rows it uses, filled, as when it is picked: no empty
    // list of another mode stays on view until a record is read.
    showModeRows(currentModeItem(), false);
    m_setUp = true;
}

void WdgRadioCfg::addModeItem(int item)
{
    ui->comboBoxRadioMode->addItem(tr(kModeItems[item].text), item);
}

void WdgRadioCfg::removeModeItem(int item)
{
    // The selected item is never among those removed; only its index moves.
    const int index = findModeItem(item);
    if (index < 0)
        return;
    const QSignalBlocker blocker(ui->comboBoxRadioMode);
    ui->comboBoxRadioMode->removeItem(index);
}

int WdgRadioCfg::findModeItem(int item) const
{
    if (item < 0)
        return -1;
    return ui->comboBoxRadioMode->findData(item);
}

int WdgRadioCfg::currentModeItem() const
{
    const int index = ui->comboBoxRadioMode->currentIndex();
    if (index < 0)
        return -1;
    return ui->comboBoxRadioMode->itemData(index).toInt();
}

void WdgRadioCfg::selectModeSilently(int index)
{
    const QSignalBlocker blocker(ui->comboBoxRadioMode);
    ui->comboBoxRadioMode->setCurrentIndex(index);
}

void WdgRadioCfg::setModeRowVisible(bool visible)
{
    ui->labelRadioMode->setVisible(visible);
    ui->comboBoxRadioMode->setVisible(visible);
}

void WdgRadioCfg::setSecondRowVisible(bool visible)
{
    ui->labelZone->setVisible(visible);
    ui->comboBoxZone->setVisible(visible);
}

void WdgRadioCfg::setChannelRowVisible(bool visible)
{
    ui->labelChannel->setVisible(visible);
    ui->comboBoxRadioChannel->setVisible(visible);
}

void WdgRadioCfg::fillSecondList(int kind, quint32 classChoice)
{
    ui->comboBoxZone->clear();
    for (const CodeRow &row : kSecondItems) {
        if (row.kind != kind)
            continue;
        if (kind == KindClass && classChoice != 0 && classChoice != row.classChoice)
            continue;
        ui->comboBoxZone->addItem(tr(row.text), row.code);
        ui->comboBoxZone->setItemData(ui->comboBoxZone->count() - 1, kind, KindRole);
    }
}

void WdgRadioCfg::selectSecondItem(int kind, int code)
{
    QComboBox *box = ui->comboBoxZone;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i, KindRole).toInt() == kind && box->itemData(i).toInt() == code) {
            box->setCurrentIndex(i);
            return;
        }
    }
    if (kind == KindSf) {
        // Any other spreading-factor code reads as SF12.
        if (code != kSf12)
            selectSecondItem(KindSf, kSf12);
        else
            box->setCurrentIndex(-1);
        return;
    }
    // A known code the list does not hold leaves it without selection; an unknown
    // code selects the first item.
    if (isKnownCode(SecondKind(kind), quint8(code)))
        box->setCurrentIndex(-1);
    else
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void WdgRadioCfg::fillPlan(bool loRa)
{
    QComboBox *box = ui->comboBoxRadioChannel;
    box->clear();
    m_channelNumbers.clear();
    m_defaultChannelIndex = -1;
    if (loRa) {
        for (const LoRaSegment &seg : kLoRaPlan) {
            for (quint16 n = seg.first; n <= seg.last; ++n) {
                const double mhz = seg.base + (n - seg.first) * seg.step;
                box->addItem(tr("Channel %1 (%2 Mhz) LoRa Modulation")
                                 .arg(n)
                                 .arg(QString::number(mhz, 'g', 6)));
                if (n == kLoRaDefaultChannel)
                    m_defaultChannelIndex = m_channelNumbers.size();
                m_channelNumbers.append(n);
            }
        }
    } else {
        for (const FskSegment &seg : kFskPlan) {
            for (quint16 n = seg.first; n <= seg.last; n = quint16(n + seg.step)) {
                const double mhz = 863 + n * 0.0125;
                box->addItem(tr("Channel %1 (%2 Mhz) FSK Modulation")
                                 .arg(n)
                                 .arg(QString::number(mhz, 'g', 8)));
                if (n == kFskDefaultChannel)
                    m_defaultChannelIndex = m_channelNumbers.size();
                m_channelNumbers.append(n);
            }
        }
    }
    if (m_defaultChannelIndex >= 0)
        box->setItemData(m_defaultChannelIndex, QBrush(Qt::green), Qt::BackgroundRole);
}

// ---- Mode rules --------------------------------------------------------------------

void WdgRadioCfg::on_comboBoxRadioMode_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    if (!m_setUp)
        return;
    // Picking again the mode a record was read with undoes the mode edits: the record,
    // its technology and what its lists showed come back as read.
    if (!m_filling && m_hasRead && m_readItem >= 0 && currentModeItem() == m_readItem
        && (m_modeEdited || m_modePicked)) {
        const QScopedValueRollback<bool> filling(m_filling, true);
        const quint8 held = m_heldTechnology;
        m_modeEdited = false;
        m_modePicked = false;
        showModeRows(m_readItem, true);
        m_technology = held;
        setRadioConfigBytes(m_readRecord);
        emit wdgRadioModeChange();
        return;
    }
    m_modeEdited = m_modeEdited || !m_filling;
    m_modePicked = m_modePicked || !m_filling;
    // The lists that a mode fills are part of this edit, not edits of their own.
    const QScopedValueRollback<bool> filling(m_filling, true);
    showModeRows(currentModeItem(), true);
    emit wdgRadioModeChange();
}

void WdgRadioCfg::showModeRows(int item, bool rules)
{
    // Without the rules (the set-up's first item) the rows and lists are shown
    // alone: no technology, class rule or signal changes with them.
    const int type = m_device ? m_device->nebType() : 0;
    if (item < 0 && !rules) {
        // Nothing to pick: no empty rows either.
        setSecondRowVisible(false);
        setChannelRowVisible(false);
        return;
    }

    if (type == 5 || type == 13 || type == 14) {
        setSecondRowVisible(true);
        setChannelRowVisible(true);
        ui->pushButton_MQTTConfig->hide();
        ui->progressBar->hide();
        ui->checkBox_GPS->hide();
        if (item == ItemLoRaWAN) {
            fillSecondList(KindClass, m_classChoice);
            ui->labelZone->setText(tr("LoRaWAN Class"));
            if (rules) {
                m_technology = XEV_TYPE_LORAWAN;
                if (m_classChoice == 16 || m_classChoice == 32)
                    m_classSelectable = false;
                emit LTEMSelected(false);
                emit radioChange(XEV_TYPE_LORAWAN);
            }
        } else if (item == ItemSigfox) {
            ui->comboBoxZone->clear();
            ui->comboBoxZone->addItem(tr("RCZ1"), 0x10);
            ui->comboBoxZone->setItemData(0, KindZone, KindRole);
            ui->labelZone->setText(tr("Sigfox Zone"));
            if (rules) {
                m_technology = XEV_TYPE_SIGFOX;
                emit LTEMSelected(false);
                emit radioChange(XEV_TYPE_SIGFOX);
            }
        } else if (item == ItemLtem) {
            setSecondRowVisible(false);
            setChannelRowVisible(false);
            ui->pushButton_MQTTConfig->show();
            ui->progressBar->setValue(0);
            ui->progressBar->show();
            ui->checkBox_GPS->setVisible(m_gpsOffered);
            if (rules) {
                m_technology = XEV_TYPE_LTEM;
                emit LTEMSelected(true);
                emit radioChange(XEV_TYPE_LTEM);
            }
        } else if (isLocal(item)) {
            fillSecondList(KindSf, m_classChoice);
            ui->labelZone->setText(tr("Spreading Factor"));
            if (rules)
                m_technology = XEV_TYPE_LORAWAN;
        }
        if (rules)
            emit wdgRadioXevTypeChanged();
        ui->comboBoxRadioChannel->setEnabled(false);
        ui->comboBoxZone->setEnabled(true);
    }

    if (item == ItemLoRaWAN || item == ItemSigfox) {
        setChannelRowVisible(false);
        ui->comboBoxRadioChannel->setEnabled(false);
        ui->comboBoxZone->setEnabled(true);
    } else if (isLocal(item)) {
        setChannelRowVisible(true);
        if (m_radioFamily == FamilyLoRa) {
            fillPlan(true);
            ui->comboBoxRadioChannel->setCurrentIndex(m_defaultChannelIndex);
            ui->comboBoxRadioChannel->setEnabled(true);
            ui->comboBoxZone->setEnabled(true);
        } else if (m_radioFamily == FamilySigfox) {
            fillPlan(false);
            ui->comboBoxRadioChannel->setCurrentIndex(m_defaultChannelIndex);
            ui->comboBoxRadioChannel->setEnabled(true);
            ui->comboBoxZone->setEnabled(false);
        }
    } else if (isCompat(item)) {
        m_channelNumbers.clear();
        ui->comboBoxRadioChannel->setEnabled(false);
        ui->comboBoxZone->setEnabled(true);
    }
    // A list the record never takes a code from is shown, not offered: a pick there
    // would be lost on the device.
    if (!secondListWritten(item))
        ui->comboBoxZone->setEnabled(false);
}

bool WdgRadioCfg::secondListWritten(int item) const
{
    // The Sigfox zone is the device's own (written as 0), the compatibility mode has no
    // code, and without a mode item the record is kept as read.
    return item == ItemLoRaWAN || (isLocal(item) && m_radioFamily == FamilyLoRa);
}

// ---- Record codec ------------------------------------------------------------------

void WdgRadioCfg::forgetReadRecord()
{
    m_hasRead = false;
    m_readRecord.clear();
    m_modeEdited = false;
    m_secondEdited = false;
    m_channelEdited = false;
    m_technologyHeld = false;
    m_modePicked = false;
    m_readItem = -1;
}

QByteArray WdgRadioCfg::radioConfigBytes() const
{
    const QByteArray built = builtRecord();
    if (!m_hasRead || m_modeEdited)
        return built;
    // A list the record takes no code from leaves it as read.
    const bool secondEdited = m_secondEdited && secondListWritten(currentModeItem());
    // Without a mode item the record cannot be built; without an edit it need not be.
    if (currentModeItem() < 0 || (!secondEdited && !m_channelEdited))
        return m_readRecord;
    // Only the edited part comes from the widgets: the list's code in bits 4-7, the
    // channel in bytes 1-2 (missing bytes as 0, in the length of the shown mode); the
    // mode and device bits and all else as read.
    QByteArray record = m_channelEdited ? built : m_readRecord;
    if (record.isEmpty())
        record.append('\0');
    const quint8 read = m_readRecord.isEmpty() ? 0 : quint8(m_readRecord[0]);
    record[0] = secondEdited ? char((read & 0x0F) | (quint8(built[0]) & 0xF0)) : char(read);
    return record;
}

QByteArray WdgRadioCfg::builtRecord() const
{
    const int item = currentModeItem();
    const QComboBox *second = ui->comboBoxZone;
    const int secondIndex = second->currentIndex();
    const int secondKind = secondIndex >= 0 ? second->itemData(secondIndex, KindRole).toInt() : 0;
    const int secondCode = secondIndex >= 0 ? second->itemData(secondIndex).toInt() : -1;

    QByteArray record;
    if (item == ItemLoRaWAN) {
        quint8 classCode = 0x00;
        if (m_classSelectable)
            classCode = (secondKind == KindClass && secondCode == 0x20) ? 0x20 : 0x10;
        record.append(char(classCode));
    } else if (isLocal(item)) {
        const quint8 sf = secondKind == KindSf ? quint8(secondCode) : kSf12;
        const int channelIndex = ui->comboBoxRadioChannel->currentIndex();
        const quint16 channel = (channelIndex >= 0 && channelIndex < m_channelNumbers.size())
            ? m_channelNumbers.at(channelIndex)
            : m_readChannel;
        record.append(char(0x01 | sf));
        record.append(char(channel & 0xFF));
        record.append(char(channel >> 8));
    } else if (isCompat(item)) {
        const quint16 channel = compatChannel(m_device ? m_device->nebType() : 0);
        record.append(char(0x02));
        record.append(char(channel & 0xFF));
        record.append(char(channel >> 8));
    } else {
        // Sigfox, LTE-M and no selection.
        record.append(char(0x00));
    }
    if (m_carriedBit2)
        record[0] = char(quint8(record[0]) | 0x04);
    return record;
}

void WdgRadioCfg::lookUpChannel(const QByteArray &record)
{
    const quint16 channel = quint16((record.size() > 1 ? quint8(record[1]) : 0)
                                    | (record.size() > 2 ? quint8(record[2]) << 8 : 0));
    m_readChannel = channel;
    ui->comboBoxRadioChannel->setCurrentIndex(m_channelNumbers.indexOf(channel));
}

int WdgRadioCfg::setRadioConfigBytes(QByteArray record)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    const int type = m_device ? m_device->nebType() : 0;
    // The technology the page holds, not the one a mode rule of the last record moved:
    // the same record decodes and goes back the same way each time.
    const quint8 held = (type == 13 || type == 14) ? radioTechnology() : m_technology;
    forgetReadRecord();
    m_hasRead = true;
    m_readRecord = record;
    m_technologyHeld = true;
    m_heldTechnology = held;
    m_technology = held;

    const quint8 b0 = record.isEmpty() ? 0 : quint8(record[0]);
    const int mode = b0 & 3;

    // The item that carries the record's mode; the first such item when several do.
    auto itemOfMode = [this](int recordMode) {
        for (int i = 0; i < ui->comboBoxRadioMode->count(); ++i) {
            const int item = ui->comboBoxRadioMode->itemData(i).toInt();
            if (kModeItems[item].mode == recordMode)
                return i;
        }
        return -1;
    };

    int selected = -1;
    switch (type) {
    case 3:
    case 4:
    case 9:
    case 10:
        selected = itemOfMode(mode);
        ui->comboBoxRadioMode->setCurrentIndex(selected);
        // The local channel is shown too, or an edit elsewhere would lose it.
        if (mode == 1)
            lookUpChannel(record);
        break;
    case 5:
        selected = itemOfMode(mode);
        ui->comboBoxRadioMode->setCurrentIndex(selected);
        selectSecondItem(KindClass, b0 & 0xF0);
        if (mode == 1) {
            selectSecondItem(KindSf, b0 & 0xF0);
            lookUpChannel(record);
        }
        break;
    case 11: {
        const bool wholeByte = b0 == 0xFF || b0 == 0x31;
        selected = itemOfMode(wholeByte ? 0 : mode);
        ui->comboBoxRadioMode->setCurrentIndex(selected);
        selectSecondItem(KindZone, wholeByte ? b0 : (b0 & 0xF0));
        lookUpChannel(record);
        break;
    }
    case 13:
    case 14: {
        // Each record read offers what its own technology allows: an item an earlier
        // read took away comes back, or a device now on it could not show its mode.
        if (ui->comboBoxRadioMode->count() != m_offeredItems.size()) {
            const QSignalBlocker blocker(ui->comboBoxRadioMode);
            ui->comboBoxRadioMode->clear();
            for (int item : qAsConst(m_offeredItems))
                addModeItem(item);
        }
        int wanted = -1;
        if (mode == 0) {
            if (m_technology == XEV_TYPE_SIGFOX)
                wanted = ItemSigfox;
            else if (m_technology == XEV_TYPE_LORAWAN)
                wanted = ItemLoRaWAN;
            else if (m_technology == XEV_TYPE_LTEM)
                wanted = ItemLtem;
        } else if (mode == 1) {
            wanted = ItemLocalLoRa;
        } else if (mode == 2) {
            wanted = m_radioFamily == FamilyLoRa ? ItemCompatLoRa : ItemCompatFsk;
        }
        // Technology "off" and mode 3 have no item: the record is kept as read.
        selected = findModeItem(wanted);
        selectModeSilently(selected);
        on_comboBoxRadioMode_currentIndexChanged(selected);
        m_carriedBit2 = (b0 & 0x04) != 0;
        if (m_technology == XEV_TYPE_LORAWAN) {
            if (!m_allowLteSwitch) {
                removeModeItem(ItemLtem);
                if (!m_allowLoRaSigfoxSwitch)
                    removeModeItem(ItemSigfox);
            }
            if (mode == 0) {
                selectSecondItem(KindClass, b0 & 0xF0);
            } else if (mode == 1) {
                selectSecondItem(KindSf, b0 & 0xF0);
                lookUpChannel(record);
            }
        } else if (m_technology == XEV_TYPE_SIGFOX) {
            if (!m_allowLteSwitch) {
                removeModeItem(ItemLtem);
                if (!m_allowLoRaSigfoxSwitch)
                    removeModeItem(ItemLoRaWAN);
            }
            selectSecondItem(KindZone, b0 & 0xF0);
        } else if (m_technology == XEV_TYPE_LTEM) {
            if (!m_allowLteSwitch) {
                removeModeItem(ItemSigfox);
                removeModeItem(ItemLoRaWAN);
            }
        }
        break;
    }
    default:
        return 0;
    }

    m_readItem = selected >= 0 ? currentModeItem() : -1;
    if (selected < 0)
        qCDebug(lcWidgets) << "radio record with mode" << mode << "kept as read on type" << type;
    return 0;
}

quint8 WdgRadioCfg::radioTechnology() const
{
    const int type = m_device ? m_device->nebType() : 0;
    // The technology goes as it was given or read with the record, until the user picks
    // a mode.
    if ((type == 13 || type == 14) && m_technologyHeld && !m_modePicked)
        return m_heldTechnology;
    const int item = currentModeItem();
    if (item < 0)
        return XEV_TYPE_LORAWAN;
    if (item == ItemLoRaWAN || item == ItemSigfox || item == ItemLtem)
        return kModeItems[item].technology;
    return XEV_TYPE_LORAWAN;
}

void WdgRadioCfg::setRadioTechnology(quint8 technology)
{
    m_technology = technology;
    // A technology given ends the user's pick of the last one, and the record read
    // before it is no longer the device's.
    m_technologyHeld = true;
    m_heldTechnology = technology;
    m_modePicked = false;
    m_readItem = -1;
    emit wdgRadioXevTypeChanged();
}

bool WdgRadioCfg::isLtemSelected() const
{
    return currentModeItem() == ItemLtem;
}

void WdgRadioCfg::setGpsActivated(bool activated)
{
    ui->checkBox_GPS->setChecked(activated);
}

bool WdgRadioCfg::isGpsActivated() const
{
    return ui->checkBox_GPS->isChecked();
}

void WdgRadioCfg::setGpsOffered(bool offered)
{
    m_gpsOffered = offered;
    if (!offered)
        ui->checkBox_GPS->hide();
}

// ---- MQTT settings -----------------------------------------------------------------

void WdgRadioCfg::on_pushButton_MQTTConfig_clicked()
{
    // One dialog at a time: a press that comes while the last dialog's pull or push
    // waits in a nested event loop would take the link from it, and the dialog from
    // under its own handler.
    if (m_mqttDialog || (m_device && !m_device->admitsAction()))
        return;
    // The page's polls wait, and nobody closes the page, until the dialog is done.
    const OrqObject::BusyGuard busy(m_device);
    const QPointer<DlgConfigMQTT> dialog = new DlgConfigMQTT(this);
    m_mqttDialog = dialog;
    WdgConfigMQTT *editor = dialog->widget();
    connect(editor, &WdgConfigMQTT::confTerminated, this, &WdgRadioCfg::on_confTerminated);
    connect(this, &WdgRadioCfg::confSet, editor, &WdgConfigMQTT::on_confSet);
    connect(this, &WdgRadioCfg::ProgressBarUpdate, editor, &WdgConfigMQTT::updateProgressBar);

    emit preventOrqCommunications(true);
    if (pullMqttConfig() < 0)
        QMessageBox::critical(this, tr("Communication error"), tr("Fail to load MQTT config."));
    emit preventOrqCommunications(false);

    ui->progressBar->setValue(0);
    ui->pushButton_MQTTConfig->setEnabled(true);
    if (dialog)
        dialog->exec();
    m_mqttDialog.clear();
    if (dialog)
        dialog->deleteLater();
}

void WdgRadioCfg::on_confTerminated(QString deviceConfig, QByteArray authorityCertificate,
                                    QByteArray deviceCertificate, QByteArray deviceKey)
{
    const OrqObject::BusyGuard busy(m_device);
    // The dialog may be closed meanwhile; no new one opens before the push is over.
    ui->pushButton_MQTTConfig->setEnabled(false);
    emit preventOrqCommunications(true);
    if (pushMqttConfig(deviceConfig, authorityCertificate, deviceCertificate, deviceKey) < 0)
        QMessageBox::critical(this, tr("Communication error"), tr("Fail to save MQTT config."));
    emit preventOrqCommunications(false);
    ui->pushButton_MQTTConfig->setEnabled(true);
}

int WdgRadioCfg::pullMqttConfig()
{
    ui->pushButton_MQTTConfig->setEnabled(false);
    ui->progressBar->setValue(25);

    bool ok = false;
    if (modemEnter() < 0 || modemPing(&ok) < 0 || !ok || modemFsInit() < 0) {
        qCDebug(lcWidgets) << "MQTT pull: modem not reached";
        return -1;
    }
    QByteArray files[4];
    for (int i = 0; i < 4; ++i) {
        QByteArray bytes;
        const int result = modemReadFile(kMqttFiles[i].name, &bytes);
        // Sizes and results only: the files hold credentials.
        qCDebug(lcWidgets) << "MQTT pull:" << kMqttFiles[i].name << "result" << result << "bytes"
                           << bytes.size();
        if (result < 0 && result != ModemNoFile) {
            modemFsTerminate();
            return -1;
        }
        if (result != ModemNoFile)
            files[i] = bytes;
        ui->progressBar->setValue(25 * (i + 1));
    }
    modemFsTerminate();
    // device.conf is text (up to a first zero byte); the certificates and the key go
    // on as the bytes they are, whatever they hold.
    emit confSet(QString::fromUtf8(files[0]), files[1], files[2], files[3]);
    return 0;
}

int WdgRadioCfg::pushMqttConfig(QString deviceConfiguration, QByteArray authorityCertificate,
                                QByteArray deviceCertificate, QByteArray deviceKey)
{
    QByteArray conf = deviceConfiguration.toUtf8();
    if (!deviceConfiguration.isNull() && conf.isNull())
        conf = QByteArray("");
    const QByteArray files[4] = {deviceConfiguration.isNull() ? QByteArray() : conf,
                                 authorityCertificate, deviceCertificate, deviceKey};
    bool any = false;
    for (const QByteArray &f : files)
        any = any || !f.isNull();
    if (!any)
        return 0;

    emit ProgressBarUpdate(0);
    bool ok = false;
    if (modemEnter() < 0 || modemPing(&ok) < 0 || !ok || modemFsInit() < 0) {
        qCDebug(lcWidgets) << "MQTT push: modem not reached";
        return -1;
    }
    quint8 mask = 0;
    for (int i = 0; i < 4; ++i) {
        if (!files[i].isNull()) {
            const int result = modemWriteFile(kMqttFiles[i].stagingName, files[i]);
            qCDebug(lcWidgets) << "MQTT push:" << kMqttFiles[i].stagingName << "result" << result;
            if (result < 0) {
                modemFsTerminate();
                return -1;
            }
            mask |= kMqttFiles[i].installBit;
        }
        emit ProgressBarUpdate(25 * (i + 1));
    }
    modemFsTerminate();

    if (!m_device)
        return -1;
    m_device->clearParams();
    QByteArray install;
    install.append(char(0xF0));
    install.append(char(mask));
    m_device->addParam(1, install);
    const QByteArray answer = m_device->exchange(nullptr, m_installWaitMs, false, false);
    qCDebug(lcWidgets) << "MQTT install mask" << mask << "answer" << answer.toHex();
    if (answer.size() != 1 || (quint8(answer[0]) & mask) != 0)
        return -1;
    return 0;
}

// ---- Modem tunnel ------------------------------------------------------------------

int WdgRadioCfg::modemEnter()
{
    if (!m_device)
        return ModemLinkError;
    if (m_device->deviceExchange()->sendCommand(CmdModemEnter, QByteArray()) != 0)
        return ModemLinkError;
    quint8 status = 0;
    char buffer[FramePayloadMax];
    const int n = m_device->deviceExchange()->receiveRaw(&status, buffer, FramePayloadMax, m_enterWaitMs, true);
    if (n < 0)
        return ModemLinkError;
    // No answer at all counts as done; an answer of another status is a refusal,
    // with or without payload.
    if (n == 0 && status == 0)
        return ModemOk;
    return (status == 1 || status == 2) ? ModemOk : ModemLinkError;
}

int WdgRadioCfg::modemSend(quint8 command, QByteArray data, quint32 timeoutMs)
{
    // A frame that the device's buffer or the link cannot take whole is not sent.
    if (!m_device || quint32(data.size()) > m_device->maxRequestPayload())
        return ModemLinkError;
    const int sent = m_device->deviceExchange()->sendCommand(command, data);
    if (sent < 0 || sent != data.size())
        return ModemLinkError;
    // An answer that does not come in time is awaited before the next request.
    const OrqResponse answer = m_device->deviceExchange()->receive(timeoutMs, true);
    // Only a frame without payload confirms: no frame is no confirmation, and one
    // with bytes answers a poll, not this request.
    if (!answer.data.isEmpty() || (answer.status != 1 && answer.status != 2))
        return ModemLinkError;
    return ModemOk;
}

int WdgRadioCfg::modemPoll(char *buffer, size_t room)
{
    if (!m_device || m_device->deviceExchange()->sendCommand(CmdUartRead, QByteArray()) < 0)
        return ModemLinkError;
    const OrqResponse answer = m_device->deviceExchange()->receive(m_answerWaitMs, true);
    // No frame is no answer, never an empty one: the modem's bytes it carried are lost.
    if ((answer.status != 1 && answer.status != 2) || quint64(answer.data.size()) > room)
        return ModemLinkError;
    memcpy(buffer, answer.data.constData(), size_t(answer.data.size()));
    return answer.data.size();
}

int WdgRadioCfg::modemRead(char *buffer, size_t capacity, quint32 timeoutMs)
{
    if (capacity == 0)
        return ModemLinkError;
    // Without a link nothing can ever arrive; do not spin until the time-out.
    if (!m_device || m_device->isOffline())
        return ModemLinkError;
    size_t count = 0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int n = modemPoll(buffer + count, capacity - count);
        if (n < 0)
            return ModemLinkError;
        if (n > 0) {
            count += size_t(n);
            if (count >= capacity)
                break;
            continue;
        }
        // Nothing new: the answer is complete, or the modem stayed silent too long.
        if (count > 0 || quint64(clock.elapsed()) > timeoutMs)
            break;
    }
    return int(count);
}

int WdgRadioCfg::modemAnswer(QByteArray *answer, bool (*complete)(const QByteArray &))
{
    // An answer may come with pauses in it: it is read until its final line, or
    // until the wait is over, so that no part of it is left for the next command.
    answer->clear();
    QElapsedTimer clock;
    clock.start();
    char buffer[AnswerCapacity];
    while (answer->size() < AnswerCapacity) {
        const qint64 left = qint64(m_answerWaitMs) - clock.elapsed();
        const int n = modemRead(buffer, size_t(AnswerCapacity - answer->size()),
                                quint32(qMax<qint64>(0, left)));
        if (n < 0)
            return ModemLinkError;
        answer->append(buffer, n);
        if (complete(*answer) || left <= 0)
            break;
    }
    return ModemOk;
}

int WdgRadioCfg::modemDrain()
{
    // Bytes an earlier answer left behind must not pass for the next command's answer.
    char buffer[AnswerCapacity];
    for (int round = 0; round < DrainRounds; ++round) {
        const int n = modemPoll(buffer, AnswerCapacity);
        if (n < 0)
            return ModemLinkError;
        if (n == 0)
            return ModemOk;
        qCDebug(lcWidgets) << "Modem: dropped" << n << "bytes of an earlier answer";
    }
    return ModemOk;
}

int WdgRadioCfg::modemCommand(const QByteArray &text, QByteArray *answer,
                              bool (*complete)(const QByteArray &))
{
    if (modemDrain() < 0 || modemSend(CmdUartWrite, text, m_answerWaitMs) < 0)
        return ModemLinkError;
    return modemAnswer(answer, complete);
}

int WdgRadioCfg::modemPing(bool *ok)
{
    *ok = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray answer;
        if (modemCommand("AT\r", &answer, hasResult) < 0)
            return ModemLinkError;
        if (resultOf(answer) == ModemResult::Ok) {
            *ok = true;
            return ModemOk;
        }
    }
    return ModemOk;
}

int WdgRadioCfg::modemFsInit()
{
    QByteArray answer;
    if (modemCommand("AT+CFSINIT\r", &answer, hasResult) < 0)
        return ModemLinkError;
    // An ERROR here only says that the file system was started already.
    return resultOf(answer) != ModemResult::None ? ModemOk : ModemBadAnswer;
}

int WdgRadioCfg::modemFsTerminate()
{
    QByteArray answer;
    if (modemCommand("AT+CFSTERM\r", &answer, hasResult) < 0)
        return ModemLinkError;
    return resultOf(answer) == ModemResult::Ok ? ModemOk : ModemBadAnswer;
}

int WdgRadioCfg::modemFileSize(const char *name, bool *exists, quint32 *size)
{
    const QByteArray command = fileCommand("AT+CFSGFIS", name) + '\r';
    QByteArray answer;
    if (modemCommand(command, &answer, hasResult) < 0)
        return ModemLinkError;
    const int presence = presenceOf(answer, command, size);
    if (presence < 0)
        return ModemBadAnswer;
    *exists = presence > 0;
    return ModemOk;
}

int WdgRadioCfg::modemFileExists(const char *name, bool *exists)
{
    quint32 size = 0;
    return modemFileSize(name, exists, &size);
}

int WdgRadioCfg::modemReadFile(const char *name, QByteArray *data)
{
    // Asked twice, the modem must say the same: one answer that lost bytes on the way,
    // or stands for another's, may still read as a size or as "absent"; two alike hardly.
    bool exists = false;
    bool again = false;
    quint32 size = 0;
    quint32 confirmed = 0;
    int result = modemFileSize(name, &exists, &size);
    if (result == ModemOk)
        result = modemFileSize(name, &again, &confirmed);
    if (result < 0)
        return result;
    if (again != exists || (exists && confirmed != size))
        return ModemBadAnswer;
    if (!exists)
        return ModemNoFile;

    data->clear();
    quint32 offset = 0;
    while (offset < size) {
        const quint32 chunk = qMin(quint32(ReadChunk), size - offset);
        // Each chunk is read again over other bounds and every byte read twice must
        // agree: the frame of another request in place of a poll's, as long as that
        // poll's, would otherwise pass unseen, even where it replaces the same poll.
        QByteArray first;
        int result = modemReadChunk(name, offset, chunk, &first);
        const QList<FileWindow> windows = confirmingWindows(offset, chunk);
        QByteArray again;
        for (const FileWindow &w : windows) {
            QByteArray part;
            if (result == ModemOk)
                result = modemReadChunk(name, w.offset, w.length, &part);
            again.append(part);
        }
        if (result < 0)
            return result;
        const int before = int(offset - windows.first().offset);
        if (again.mid(before) != first || again.left(before) != data->right(before))
            return ModemBadAnswer;
        data->append(first);
        offset += chunk;
    }
    return ModemOk;
}

int WdgRadioCfg::modemReadChunk(const char *name, quint32 offset, quint32 chunk, QByteArray *data)
{
    const QByteArray command = fileCommand("AT+CFSRFILE", name) + ",1,"
        + QByteArray::number(chunk) + ',' + QByteArray::number(offset) + '\r';
    QByteArray answer;
    if (modemCommand(command, &answer, hasChunkResult) < 0)
        return ModemLinkError;
    int dataStart = 0;
    quint32 length = 0;
    // The OK right after the bytes, or bytes are missing or foreign.
    if (!chunkAnswered(answer, &dataStart, &length) || dataStart < 0 || length != chunk
        || answer.mid(dataStart + int(chunk), OkTail.size()) != OkTail)
        return ModemBadAnswer;
    *data = answer.mid(dataStart, int(chunk));
    return ModemOk;
}

int WdgRadioCfg::modemWriteFile(const char *name, QByteArray data)
{
    bool exists = false;
    const int presence = modemFileExists(name, &exists);
    if (presence < 0)
        return presence;
    QByteArray answer;
    if (exists) {
        if (modemCommand(fileCommand("AT+CFSDFILE", name) + '\r', &answer, hasResult) < 0)
            return ModemLinkError;
        // A file that was not deleted would get the new bytes after its old ones.
        if (resultOf(answer) != ModemResult::Ok)
            return ModemBadAnswer;
    }

    // Each piece goes in one request frame that the device's buffer and the link take.
    const int pieceMax = m_device ? int(qMin(quint32(WritePiece), m_device->maxRequestPayload())) : 0;
    if (!data.isEmpty() && pieceMax <= 0)
        return ModemLinkError;
    int offset = 0;
    while (offset < data.size()) {
        const int chunk = qMin(WriteChunk, data.size() - offset);
        const QByteArray command = fileCommand("AT+CFSWFILE", name) + ",1,"
            + QByteArray::number(chunk) + ",10000\r";
        if (modemCommand(command, &answer, hasDownloadPrompt) < 0)
            return ModemLinkError;
        if (!answer.contains("DOWNLOAD") || resultOf(answer) == ModemResult::Error)
            return ModemBadAnswer;
        for (int sent = 0; sent < chunk;) {
            const int piece = qMin(pieceMax, chunk - sent);
            if (modemSend(CmdUartWrite, data.mid(offset + sent, piece), m_answerWaitMs) < 0)
                return ModemLinkError;
            sent += piece;
        }
        if (modemAnswer(&answer, hasResult) < 0)
            return ModemLinkError;
        if (resultOf(answer) != ModemResult::Ok)
            return ModemBadAnswer;
        offset += chunk;
    }

    // The file holds what was sent and nothing else: a presence answer taken for
    // "absent" may have hidden the bytes of an earlier write, which the appending
    // write keeps.
    bool present = false;
    quint32 size = 0;
    const int check = modemFileSize(name, &present, &size);
    if (check < 0)
        return check;
    if (data.isEmpty() ? present : (!present || size != quint32(data.size())))
        return ModemBadAnswer;
    return ModemOk;
}
