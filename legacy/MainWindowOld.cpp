#include "legacy/MainWindowOld.h"

#include "link/DeviceWatch.h"
#include "link/HidDeviceList.h"

#include <QEventLoop>
#include <QHash>
#include <QStatusBar>
#include <QTimer>

#include <hidapi/hidapi.h>

#include "legacy/Hid.h"
#include "legacy/OldDigitalIoPage.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldPulsaPages.h"
#include "legacy/OldSeroPage.h"
#include "legacy/OldTenzoPage.h"
#include "legacy/OldZenta868Page.h"
#include "legacy/OldZentaR10Page.h"
#include "legacy/OldZentaR20Page.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "link/LogCategories.h"
#include "widgets/WheelGuard.h"

namespace {
// The rest of a cut request whose window went while its device stayed, by path.
struct KeptRest
{
    QByteArray cut;
    int reports = 0;
    int taken = 0;
    // The device lists as they stood then: a change since may be the device plugged again.
    quint64 listsSeen = 0;
};

QHash<QByteArray, KeptRest> &keptRests()
{
    static QHash<QByteArray, KeptRest> kept;
    return kept;
}
} // namespace

// Probe order: the first that opens is served, the others wait until it leaves.
const MainWindowOld::Model MainWindowOld::Models[] = {
    {0x0244, "page_ORQ_PYRA", &MainWindowOld::EnablePagePYRA},
    {0x0314, "page_ORQ_PYRA_r20", &MainWindowOld::EnablePagePYRA_r20},
    {0x02AE, "page_ORQ_PYRA_868", &MainWindowOld::EnablePagePYRA_868},
    {0x0324, "page_ORQ_PYRA2D_r10", &MainWindowOld::EnablePagePYRA2D_r10},
    {0x02A9, "page_ORQ_ZENTA_r10", &MainWindowOld::EnablePageZENTA_r10},
    {0x02AA, "page_ORQ_ZENTA_r20", &MainWindowOld::EnablePageZENTA_r20},
    {0x027C, "page_ORQ_ZENTA_868", &MainWindowOld::EnablePageZENTA_868},
    {0x01C7, "page_ORQ_PULSA", &MainWindowOld::EnablePagePULSA},
    {0x02E3, "page_ORQ_PULSA_r2x", &MainWindowOld::EnablePagePULSA_r2x},
    {0x0317, "page_ORQ_PULSA4_r2x", &MainWindowOld::EnablePagePULSA4_r2x},
    {0x0372, "page_PULSA2_868_r_10", &MainWindowOld::EnablePagePULSA2_868_r_10},
    {0x0222, "page_ORQ_TENZO", &MainWindowOld::EnablePageTENZO},
    {0x0235, "page_ORQ_TENZO", &MainWindowOld::EnablePageTENZO},
    {0x0390, "page_PULSX_PS_r20", &MainWindowOld::EnablePagePULSX_PS_r20},
    {0x0344, "page_ORQ_PULSIO_LoRa", &MainWindowOld::EnablePageORQ_PULSIO_LoRa},
    {0x02B1, "page_ORQ_SERO_r00", &MainWindowOld::EnablePageORQ_SERO_r00},
    {0x0302, "page_ORQ_HOPR_r00", &MainWindowOld::EnablePageORQ_HOPR_r00},
    {0x0354, "page_ORQ_SEROLW_r00", &MainWindowOld::EnablePageORQ_SEROLW_r00},
    {0x0293, "page_ORQ_TENZO_r20", &MainWindowOld::EnablePageTENZO_r20},
};

MainWindowOld::MainWindowOld(QWidget *parent)
    : QWidget(parent), m_timeoutTimer(new QTimer), ui(new Ui::MainWindowOld),
      m_statusBar(new QStatusBar(this))
{
    // The sliders and tab strips that choose a device's mode take no stray wheel turn.
    WheelGuard::install();
    ui->setupUi(this);
    // Shown by the main window that installs it; here it would lie over the page.
    m_statusBar->hide();
    // Outside the stack, it belongs to one page only, which shows it.
    ui->frame_Configurer_PULSX_PS_r20->hide();
    showConnectPage();
    connect(m_timeoutTimer, &QTimer::timeout, this, &MainWindowOld::InCaseOfTimeout);
    m_hid = new Hid(this, &m_device, &m_busy, &m_link, &m_operations);
    m_cycle = new OldPageCycle(this);
    connectPyraPages();
    m_tenzo = new OldTenzoPage(this, OldTenzoPage::Generation::Tenzo);
    m_tenzoR20 = new OldTenzoPage(this, OldTenzoPage::Generation::TenzoR20);
    m_zentaR10 = new OldZentaR10Page(this);
    m_zentaR20 = new OldZentaR20Page(this);
    m_zenta868 = new OldZenta868Page(this);
    m_sero = new OldSeroPage(this);
    m_pulsa = new OldPulsaPage(this, OldPulsaPage::Model::Pulsa);
    m_pulsaR2x = new OldPulsaPage(this, OldPulsaPage::Model::PulsaR2x);
    m_pulsa4 = new OldPulsa4Page(this);
    m_pulsa868 = new OldPulsa868Page(this);
    m_pulsx = new OldDigitalIoPage(this, OldDigitalIoPage::Radio::Mhz868);
    m_pulsio = new OldDigitalIoPage(this, OldDigitalIoPage::Radio::LoRa);
}

MainWindowOld::~MainWindowOld()
{
    // The device keeps the part it took of a cut request: left so, the next
    // connection's first request would complete it. Its rest goes if taken at once.
    if (m_device && m_link.cutPending()) {
        const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, m_writeTimeoutMs, &m_link};
        OldHidFrame::finishCut(exchange, false);
        keepRest();
    }
    delete m_hid;
    delete ui;
    delete m_timeoutTimer;
    delete m_statusBar;
    // The window goes away with its device still attached (quit, language change).
    if (m_device)
        hid_close(m_device);
}

void MainWindowOld::keepRest()
{
    if (!m_link.cutPending() || m_devicePath.isEmpty())
        return;
    // Only for a device surely still there: one plugged again dropped what it took.
    const DeviceWatch::Round round;
    if (!handleListed() || DeviceWatch::isStale(&m_listsSeen))
        return;
    keptRests().insert(m_devicePath, {m_link.cut, m_link.cutReports, m_link.cutTaken, m_listsSeen});
    qCDebug(lcLegacy) << "rest of cut request" << m_link.cutCommand() << "kept for" << m_devicePath;
}

void MainWindowOld::takeKeptRest()
{
    const auto kept = keptRests().find(m_devicePath);
    if (kept == keptRests().end())
        return;
    quint64 seen = kept->listsSeen;
    // Nothing came or went since: the device still holds the part it took.
    if (!DeviceWatch::isStale(&seen)) {
        m_link.cut = kept->cut;
        m_link.cutReports = kept->reports;
        m_link.cutTaken = kept->taken;
        qCDebug(lcLegacy) << "rest of cut request" << m_link.cutCommand() << "goes first on" << m_devicePath;
    }
    keptRests().erase(kept);
}

void MainWindowOld::showConnectPage()
{
    ui->label_Logo->hide();
    ui->stackedWidget->show();
    ui->stackedWidget->setCurrentWidget(ui->page_Connect);
}

bool MainWindowOld::devicePlugged()
{
    const DeviceWatch::Round round;
    if (hid_device *probe = openListed(ProbeOnlyProductId))
        hid_close(probe);
    for (const Model &model : Models) {
        if (!HidDeviceList::firstPath(OldHidFrame::VendorId, model.productId).isEmpty())
            return true;
    }
    return false;
}

bool MainWindowOld::isBusy() const
{
    return m_busy || m_operations > 0 || m_cycle->isBusy();
}

void MainWindowOld::Connexion()
{
    // An exchange is running (a page's write processes events), or a write
    // waits on its warning box: not now.
    if (isBusy())
        return;
    const quint32 previous = m_productId;
    const DeviceWatch::Round round;

    if (m_productId == 0) {
        // The device list is read again only when the system reports a change,
        // so a tick with nothing plugged opens no file.
        if (hid_device *probe = openListed(ProbeOnlyProductId))
            hid_close(probe);
        for (const Model &model : Models) {
            m_device = openListed(model.productId, &m_devicePath);
            if (m_device) {
                m_productId = model.productId;
                resetLink();
                // A window before this one may have left the device waiting for a rest:
                // it goes before any request of this connection.
                takeKeptRest();
                DeviceWatch::isStale(&m_listsSeen);
                qCDebug(lcLegacy) << "old device found, product" << Qt::hex << model.productId;
                break;
            }
        }
    }

    if (m_pageEnabled && !devicePresent()) {
        qCDebug(lcLegacy) << "old device gone, product" << Qt::hex << m_productId;
        forgetDevice();
    }

    if (m_productId != 0) {
        if (!m_pageEnabled) {
            m_pageEnabled = true;
            enableModel(m_productId, true);
        } else if (m_link.cutPending()) {
            // The rest of a cut request goes as soon as the device takes reports again,
            // whether or not the page has a request of its own to send.
            const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, m_writeTimeoutMs,
                                                 &m_link};
            OldHidFrame::finishCut(exchange, true);
        }
        return;
    }
    if (!m_pageEnabled)
        return;
    m_pageEnabled = false;
    if (m_statusBar)
        m_statusBar->clearMessage();
    enableModel(previous, false);
    showConnectPage();
}

bool MainWindowOld::handleListed() const
{
    wchar_t text[64];
    if (hid_get_manufacturer_string(m_device, text, 64) < 0)
        return false;
    // Some backends answer the strings from what they read at the open, so the
    // device list has the last word: the device at the path opened, not another
    // of the same model.
    return HidDeviceList::listed(m_devicePath);
}

bool MainWindowOld::devicePresent()
{
    if (!handleListed())
        return false;
    const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, 0, &m_link};
    const auto handleAnswers = [this, &exchange] {
        m_busy = true;
        const bool alive = OldHidFrame::drainIdle(exchange);
        m_busy = false;
        if (alive) {
            m_link.failed = false;
            m_failedTicks = 0;
        }
        return alive;
    };
    if (!DeviceWatch::isStale(&m_listsSeen)) {
        if (!m_link.failed)
            return true;
        // Still listed at its path and nothing came or went since: an exchange that
        // failed (a wait the system interrupted) is no departure, and the device
        // keeps what it took of a cut request. The handle is asked again at each
        // tick; only one plugged again unannounced fails every read.
        if (handleAnswers() || ++m_failedTicks < DeadHandleTicks)
            return true;
        // A fault that lasts fails a fresh handle too, while the device still holds
        // what it took: only a handle failing beside a fresh one that reads is dead.
        m_failedTicks = 0;
        return !freshHandleReads() || handleAnswers();
    }
    // Listed again at the same path: plugged out and in since, its handle is dead,
    // which only a read tells. Only asked when the lists changed.
    return handleAnswers();
}

bool MainWindowOld::freshHandleReads() const
{
    hid_device_ *fresh = hid_open_path(m_devicePath.constData());
    if (!fresh)
        return false;
    unsigned char report[OldHidFrame::OutputReportSize];
    const bool reads = hid_read_timeout(fresh, report, sizeof report, 0) >= 0;
    hid_close(fresh);
    return reads;
}

void MainWindowOld::forgetDevice()
{
    hid_close(m_device);
    m_device = nullptr;
    m_devicePath.clear();
    resetLink();
    m_productId = 0;
    m_timedOut = true;
}

hid_device_ *MainWindowOld::openListed(quint32 productId, QByteArray *openedPath)
{
    const QByteArray path = HidDeviceList::firstPath(OldHidFrame::VendorId, quint16(productId));
    hid_device_ *device = path.isEmpty() ? nullptr : hid_open_path(path.constData());
    if (device && openedPath)
        *openedPath = path;
    return device;
}

void MainWindowOld::enableModel(quint32 productId, bool enable)
{
    for (const Model &model : Models) {
        if (model.productId != productId)
            continue;
        if (model.enable) {
            (this->*model.enable)(enable);
        } else if (enable) {
            // A model whose page is not built yet shows its placeholder.
            ui->stackedWidget->setCurrentWidget(ui->stackedWidget->findChild<QWidget *>(
                QLatin1String(model.page), Qt::FindDirectChildrenOnly));
        }
        return;
    }
}

int MainWindowOld::writeHidFrame(quint8 *image, quint8 reportCount, int pumpEvents)
{
    const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, m_writeTimeoutMs, &m_link};
    return OldHidFrame::send(exchange, image, reportCount, pumpEvents == 1);
}

int MainWindowOld::readHidFrame(quint8 *image, quint8 reportCount, int pumpEvents)
{
    const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, m_readTimeoutMs, &m_link};
    return OldHidFrame::collect(exchange, image, reportCount, pumpEvents == 1);
}

bool MainWindowOld::replyOwed()
{
    if (!m_device || m_busy || !OldHidFrame::awaitsLateReply(m_link))
        return false;
    const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, 0, &m_link};
    m_busy = true;
    OldHidFrame::drainIdle(exchange);
    m_busy = false;
    return OldHidFrame::awaitsLateReply(m_link);
}

void MainWindowOld::resetLink()
{
    m_failedTicks = 0;
    m_link = OldHidFrame::Link();
    m_link.replyWaitMs = m_readTimeoutMs;
}

void MainWindowOld::keepIdentity(const quint8 *image, int reportCount)
{
    if (m_link.outOfStep || !m_link.identity.isEmpty())
        return;
    const QByteArray block(reinterpret_cast<const char *>(image) + 1, OldHidFrame::ReportData * reportCount);
    // A block with nothing past its acknowledge looks like any acknowledge: it
    // tells no reply from another.
    if (block.mid(1).count('\0') == block.size() - 1)
        return;
    m_link.identity = block;
}

void MainWindowOld::setExchangeTimeouts(int writeMs, int readMs)
{
    m_writeTimeoutMs = writeMs;
    m_readTimeoutMs = readMs;
    m_link.replyWaitMs = readMs;
    m_hid->setTimeouts(writeMs, readMs);
}

void MainWindowOld::InCaseOfTimeout()
{
    m_timedOut = true;
}

void MainWindowOld::EnablePageTENZO(bool enable)
{
    m_tenzo->enable(enable);
}

void MainWindowOld::EnablePageTENZO_r20(bool enable)
{
    m_tenzoR20->enable(enable);
}

void MainWindowOld::EnablePageZENTA_r10(bool enable)
{
    m_zentaR10->enable(enable);
}

void MainWindowOld::EnablePageZENTA_r20(bool enable)
{
    m_zentaR20->enable(enable);
}

void MainWindowOld::EnablePageZENTA_868(bool enable)
{
    m_zenta868->enable(enable);
}

void MainWindowOld::EnablePageORQ_SERO_r00(bool enable)
{
    m_sero->enable(enable);
}

void MainWindowOld::EnablePagePULSA(bool enable)
{
    m_pulsa->enable(enable);
}

void MainWindowOld::EnablePagePULSA_r2x(bool enable)
{
    m_pulsaR2x->enable(enable);
}

void MainWindowOld::EnablePagePULSA4_r2x(bool enable)
{
    m_pulsa4->enable(enable);
}

void MainWindowOld::EnablePagePULSA2_868_r_10(bool enable)
{
    m_pulsa868->enable(enable);
}

void MainWindowOld::EnablePagePULSX_PS_r20(bool enable)
{
    m_pulsx->enable(enable);
}

void MainWindowOld::EnablePageORQ_PULSIO_LoRa(bool enable)
{
    m_pulsio->enable(enable);
}

void MainWindowOld::EnablePageORQ_HOPR_r00(bool enable)
{
    enableEmbeddedPage(ui->widget_orq_hopr_r00, ui->page_ORQ_HOPR_r00, enable);
}

void MainWindowOld::EnablePageORQ_SEROLW_r00(bool enable)
{
    enableEmbeddedPage(ui->widget_orq_serolw_r00, ui->page_ORQ_SEROLW_r00, enable);
}

void MainWindowOld::enableEmbeddedPage(OldEmbeddedPage *widget, QWidget *stackPage, bool enable)
{
    if (!enable) {
        // Its timers must not reach for a device that left.
        widget->detachDevice();
        return;
    }
    ui->label_Logo->show();
    ui->stackedWidget->setCurrentWidget(stackPage);
    widget->attachDevice(m_hid, m_statusBar);
}

void MainWindowOld::delay(int millisecondsToWait)
{
    QEventLoop loop;
    QTimer::singleShot(qMax(0, millisecondsToWait), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
