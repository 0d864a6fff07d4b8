#include "catalogue/OrqFactory.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include <type_traits>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "link/CommBle.h"
#include "link/CommSerial.h"
#include "link/CommUsbHid.h"
#include "link/DeviceWatch.h"
#include "link/LogCategories.h"
#include "pages/climate/OrqGREX.h"
#include "pages/climate/OrqTherv.h"
#include "pages/climate/OrqZENTAB.h"
#include "pages/climate/OrqZenta.h"
#include "pages/climate/OrqZentaAir.h"
#include "pages/climate/OrqZentaX.h"
#include "pages/counter/OrqNudra1.h"
#include "pages/counter/OrqNudra4.h"
#include "pages/counter/OrqOmnix.h"
#include "pages/modbus/OrqHopr.h"
#include "pages/modbus/OrqRailHub.h"
#include "pages/modbus/OrqRailMod.h"
#include "pages/modbus/OrqRailModV2.h"
#include "pages/probe/OrqBaryx.h"
#include "pages/probe/OrqBativ.h"
#include "pages/probe/OrqKrion.h"
#include "pages/probe/OrqMano.h"
#include "pages/probe/OrqNivo.h"
#include "pages/probe/OrqPyraxD.h"
#include "pages/probe/OrqPyraxP.h"
#include "pages/rail/OrqAgrel.h"
#include "pages/rail/OrqHUMO.h"
#include "pages/rail/OrqQuiro.h"
#include "pages/rail/OrqRailDio16.h"
#include "pages/rail/OrqVIZO.h"

namespace {

// ---- Page classes ----------------------------------------------------------------

using LiveMaker = OrqObject *(*)(Comm *link);
using OfflineMaker = OrqObject *(*)(quint32 orqType, quint32 orqSubType, quint32 orqRev,
                                    quint32 nebType, QWidget *parent);

// A page gets what the catalogue says of its device when it is made.
OrqObject *described(OrqObject *page)
{
    OrqList::instance()->describe(page);
    return page;
}

template <class Page, class... Args>
OrqObject *make(Args... args)
{
    if constexpr (std::is_base_of<OrqPage, Page>::value)
        return described(OrqPage::create<Page>(args...).release());
    else
        return described(new Page(args...));
}

template <class Page>
OrqObject *makeLive(Comm *link)
{
    return make<Page>(link, static_cast<QWidget *>(nullptr));
}

template <class Page>
OrqObject *makeOffline(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                       QWidget *parent)
{
    return make<Page>(orqType, orqSubType, orqRev, nebType, parent);
}

struct PageClass
{
    quint32 orqType;
    LiveMaker live;
    OfflineMaker offline;
};

template <class Page>
constexpr PageClass pageClass(quint32 orqType)
{
    return {orqType, &makeLive<Page>, &makeOffline<Page>};
}

// The page class of each model number that the catalogue names.
const PageClass pageClasses[] = {
    pageClass<OrqPyraxD>(3),
    pageClass<OrqRailMod>(6),
    pageClass<OrqZenta>(8),
    pageClass<OrqRailDio16>(9),
    pageClass<OrqRailDio16>(11),
    pageClass<OrqRailDio16>(12),
    pageClass<OrqRailDio16>(13),
    pageClass<OrqRailDio16>(14),
    pageClass<OrqRailDio16>(15),
    pageClass<OrqRailDio16>(17),
    pageClass<OrqNivo>(16),
    pageClass<OrqPyraxP>(18),
    pageClass<OrqNudra4>(19),
    pageClass<OrqKrion>(21),
    pageClass<OrqZentaAir>(22),
    pageClass<OrqHUMO>(24),
    pageClass<OrqZentaX>(25),
    pageClass<OrqBaryx>(26),
    pageClass<OrqGREX>(28),
    pageClass<OrqMano>(29),
    pageClass<OrqRailHub>(30),
    pageClass<OrqNudra1>(31),
    pageClass<OrqOmnix>(32),
    pageClass<OrqOmnix>(96),
    pageClass<OrqRailModV2>(33),
    pageClass<OrqTherv>(34),
    pageClass<OrqZENTAB>(35),
    pageClass<OrqBativ>(37),
    pageClass<OrqHopr>(38),
    pageClass<OrqVIZO>(39),
    pageClass<OrqQuiro>(40),
    pageClass<OrqAgrel>(41),
};

const PageClass *pageClassOf(quint32 orqType)
{
    for (const PageClass &c : pageClasses) {
        if (c.orqType == orqType)
            return &c;
    }
    return nullptr;
}

// The class of the first catalogue row that accepts the identity: same model,
// sub-type and radio module, and a lowest revision not above the device's. Offline
// pages read the rows of model 96 as rows of model 32.
const PageClass *selectPageClass(quint32 orqType, quint32 orqSubType, qint32 orqRev,
                                 quint32 nebType, bool offline)
{
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        quint32 rowType = list->orqTypeAt(i);
        if (offline && rowType == 96)
            rowType = 32;
        if (rowType == orqType && list->orqSubTypeAt(i) == orqSubType
            && list->nebTypeAt(i) == nebType && list->minRevAt(i) <= orqRev)
            return pageClassOf(rowType);
    }
    return nullptr;
}

// ---- Identification --------------------------------------------------------------

struct Probed
{
    int orqType = 0;
    int orqSubType = 0;
    int orqRev = -1;
    int nebType = 0;
};

bool isIdentified(const OrqObject *object)
{
    return object->orqRev() != -1 && object->nebRev() != -1;
}

bool isSameDevice(const OrqObject *page, const Probed &probed)
{
    return page->orqType() == probed.orqType && page->orqSubType() == probed.orqSubType
        && page->orqRev() == probed.orqRev && page->nebType() == probed.nebType;
}

enum class Outcome { Incomplete, Unknown, Page };

// Identifies the device behind an open link with a temporary object, then builds
// the page of its model on the same link. Only a page that identified the device
// again, as the same device, is handed out; it owns the link. On every other
// outcome the link stays open and belongs to the caller.
Outcome identify(Comm *link, bool showErrors, OrqObject **page, QString *title)
{
    auto *probe = new OrqObject(link, nullptr, showErrors);
    probe->setOwnsComm(false);
    const bool complete = isIdentified(probe);
    Probed probed;
    probed.orqType = probe->orqType();
    probed.orqSubType = probe->orqSubType();
    probed.orqRev = probe->orqRev();
    probed.nebType = probe->nebType();
    *title = probe->title();
    delete probe;
    if (!complete)
        return Outcome::Incomplete;

    const PageClass *pageClass = selectPageClass(quint32(probed.orqType),
                                                 quint32(probed.orqSubType), probed.orqRev,
                                                 quint32(probed.nebType), false);
    if (!pageClass) {
        qCDebug(lcShell) << "No catalogue row for" << *title;
        return Outcome::Unknown;
    }

    OrqObject *built = pageClass->live(link);
    if (!isIdentified(built) || !isSameDevice(built, probed)) {
        // A page that could not identify its device would show and apply nothing true.
        qCDebug(lcShell) << "The page did not identify the device again:" << *title;
        built->setOwnsComm(false);
        delete built;
        return Outcome::Incomplete;
    }
    *page = built;
    return Outcome::Page;
}

// ---- Messages --------------------------------------------------------------------

QString trObject(const char *text)
{
    return QCoreApplication::translate("OrqObject", text);
}

void showDeviceUnknown(QWidget *parent, const QString &text)
{
    // The box runs an event loop: its parent may go meanwhile, and the box with it.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Information, trObject(QT_TRANSLATE_NOOP("OrqObject", "Device unknown")),
                        text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    box->exec();
    delete box;
}

void showUsbDeviceUnknown(QWidget *parent, const QString &title)
{
    const QString text =
        trObject(QT_TRANSLATE_NOOP("OrqObject", "The device connected is no recognized of '"))
        + QCoreApplication::applicationName() + QLatin1String("' ")
        + trObject(QT_TRANSLATE_NOOP("OrqObject", "in version "))
        + QCoreApplication::applicationVersion() + QLatin1String(". ")
        + trObject(QT_TRANSLATE_NOOP("OrqObject", "There is probably a newer version."))
        + QLatin1Char('\n')
        + trObject(QT_TRANSLATE_NOOP("OrqObject",
                                     "Please, disconnect your ORQ and upgrade you version!"))
        + QLatin1String("\n\n") + title;
    showDeviceUnknown(parent, text);
}

void showBleDeviceUnknown(QWidget *parent, const QString &title)
{
    const QString text =
        trObject(QT_TRANSLATE_NOOP("OrqObject",
                                   "The device connected is not recognized in the current version "
                                   "of this software (version %1). There is probably a newer "
                                   "version available.\nPlease, disconnect your ORQ and update "
                                   "this software!\n\n%2"))
            .arg(QCoreApplication::applicationVersion(), title);
    showDeviceUnknown(parent, text);
}

// ---- State -----------------------------------------------------------------------

struct HidPair
{
    quint16 vendorId;
    quint16 productId;
};
const HidPair hidPairs[] = {{0x04D8, 0x0240}, {0x0483, 0xA236}, {0x0403, 0x6015}};

// Only every ninth probe of a device that keeps failing its identification shows
// the identification's error boxes.
constexpr int HidErrorProbe = 8;
int hidProbeCount = 0;

SerialPortNameProvider serialPortName;
BleBackendMaker bleBackend;

// One device exchange at a time: the poll, a Bluetooth LE pick or the
// auto-configuration timer may call a factory again from the event loop that an
// identification or a "Device unknown" box runs. Such a call finds no device.
bool factoryRunning = false;

class RunningFactory
{
public:
    RunningFactory() : m_entered(!factoryRunning) { factoryRunning = true; }
    ~RunningFactory()
    {
        if (m_entered)
            factoryRunning = false;
    }
    RunningFactory(const RunningFactory &) = delete;
    RunningFactory &operator=(const RunningFactory &) = delete;
    bool entered() const { return m_entered; }

private:
    const bool m_entered;
};

// Identifies the device behind an opened USB link. The link goes to the page, or is
// deleted; a device that answers without completing its identification sets the flag,
// an unknown one gets its box and sets *unknown.
OrqObject *pageOnUsbLink(Comm *link, bool showErrors, bool *flag,
                         const QPointer<QWidget> &boxParent, bool *unknown)
{
    OrqObject *page = nullptr;
    QString title;
    switch (identify(link, showErrors, &page, &title)) {
    case Outcome::Page:
        return page;
    case Outcome::Incomplete:
        if (flag)
            *flag = true;
        delete link;
        return nullptr;
    case Outcome::Unknown:
        break;
    }
    showUsbDeviceUnknown(boxParent, title);
    if (unknown)
        *unknown = true;
    delete link;
    return nullptr;
}

} // namespace

void setSerialPortNameProvider(SerialPortNameProvider provider)
{
    serialPortName = std::move(provider);
}

void setBleBackendMaker(BleBackendMaker maker)
{
    bleBackend = std::move(maker);
}

OrqObject *connectUsbHid(QWidget *parent, bool *flag)
{
    if (flag)
        *flag = false;
    RunningFactory running;
    if (!running.entered())
        return nullptr;
    QPointer<QWidget> boxParent(parent);

    auto *link = new CommUsbHid;
    bool opened = false;
    const DeviceWatch::Round round;
    for (const HidPair &pair : hidPairs) {
        if (link->open(pair.vendorId, pair.productId)) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        hidProbeCount = 0;
        delete link;
        return nullptr;
    }

    const bool showErrors = hidProbeCount == HidErrorProbe;
    hidProbeCount = hidProbeCount + 1 > HidErrorProbe ? 0 : hidProbeCount + 1;

    bool unknown = false;
    OrqObject *page = pageOnUsbLink(link, showErrors, flag, boxParent, &unknown);
    if (unknown)
        hidProbeCount = 0;
    return page;
}

OrqObject *connectSerial(QWidget *parent, bool *flag)
{
    RunningFactory running;
    if (!running.entered())
        return nullptr;
    QPointer<QWidget> boxParent(parent);

    CommSerial *link = nullptr;
    if (serialPortName) {
        const QString name = serialPortName();
        if (name.isEmpty())
            return nullptr;
        link = new CommSerial(name);
    } else {
        link = new CommSerial;
    }
    if (!link->open()) {
        delete link;
        return nullptr;
    }

    // The poll passes the flag of the HID factory on: only ever set it here.
    return pageOnUsbLink(link, false, flag, boxParent, nullptr);
}

OrqObject *connectBle(const QString &address, bool *flag, QWidget *parent)
{
    RunningFactory running;
    if (!running.entered()) {
        // Nothing was connected: the caller must not take it for a device in its
        // bootloader.
        if (flag)
            *flag = true;
        return nullptr;
    }
    QPointer<QWidget> boxParent(parent);

    auto *link = bleBackend ? new CommBle(address, bleBackend()) : new CommBle(address);
    if (!link->open()) {
        if (flag)
            *flag = true;
        delete link;
        return nullptr;
    }
    if (flag)
        *flag = false;

    constexpr int Attempts = 3;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        OrqObject *page = nullptr;
        QString title;
        const Outcome outcome = identify(link, attempt == Attempts - 1, &page, &title);
        if (outcome == Outcome::Page)
            return page;
        if (outcome == Outcome::Unknown)
            showBleDeviceUnknown(boxParent, title);
    }
    delete link;
    return nullptr;
}

OrqObject *createOfflinePage(QWidget *parent, quint32 orqType, quint32 orqSubType,
                             quint32 orqRev, quint32 nebType)
{
    const PageClass *pageClass = selectPageClass(orqType, orqSubType, qint32(orqRev), nebType, true);
    if (!pageClass)
        return nullptr;
    return pageClass->offline(orqType, orqSubType, orqRev, nebType, parent);
}
