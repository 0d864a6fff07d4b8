#include "tools/WdgDeviceUpdater.h"
#include "ui_WdgDeviceUpdater.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTextCursor>
#include <QThread>

#include "app/LogCategories.h"
#include "device/OrqObject.h"
#include "link/Comm.h"
#include "tools/YmodemUpdate.h"
#include "tools/bootloader/Update.h"
#include "widgets/FileChooser.h"

namespace {
// Bootloader kinds the device reports: the name shown and the file filter of the
// row's select button. Any other kind, 0 included, is shown as the last row.
struct KindRow
{
    quint32 kind;
    const char *name;
    const char *filter;
};
const KindRow kindRows[] = {
    {WdgDeviceUpdater::KindDs30, "Zubo/DS30Secure", QT_TRANSLATE_NOOP("WdgDeviceUpdater", "Binaire DS30 (*.hex)")},
    {WdgDeviceUpdater::KindYmodem, "ST Ymodem", QT_TRANSLATE_NOOP("WdgDeviceUpdater", "ST Ymodem (*.sfb)")},
    {WdgDeviceUpdater::KindXcp, "BootVelto", QT_TRANSLATE_NOOP("WdgDeviceUpdater", "S-record (*.srec)")},
};
const KindRow unknownKind = {WdgDeviceUpdater::KindUnknown, "XXX",
                             QT_TRANSLATE_NOOP("WdgDeviceUpdater", "Firmware files (*.hex *.srec *.sfb)")};

const KindRow &kindRow(quint32 kind)
{
    for (const KindRow &row : kindRows) {
        if (row.kind == kind)
            return row;
    }
    return unknownKind;
}

// Suffixes that choose the road when the device reports no kind (case-sensitive).
quint32 kindOfSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("sfb"))
        return WdgDeviceUpdater::KindYmodem;
    if (suffix == QLatin1String("srec"))
        return WdgDeviceUpdater::KindXcp;
    if (suffix == QLatin1String("hex"))
        return WdgDeviceUpdater::KindDs30;
    return WdgDeviceUpdater::KindUnknown;
}

QIcon playIcon() { return QIcon(QStringLiteral(":/MainWindow/img/play.png")); }
QIcon stopIcon() { return QIcon(QStringLiteral(":/MainWindow/img/stop.png")); }

constexpr quint16 DisconnectWaitMs = 3000;
}

WdgDeviceUpdater::WdgDeviceUpdater(Comm *link, quint32 orqType, quint32 orqSubType,
                                   quint32 orqRev, quint32 nebType, qint32 nebRev,
                                   quint32 nebBleType, qint32 nebBleRev, QString *bleAddress,
                                   QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgDeviceUpdater)
{
    Q_UNUSED(bleAddress)
    setupForm();
    waitAfterEnter = orqType == 28;
    m_linkOwner = new OrqObject(link, orqType, orqSubType, orqRev, nebType, quint32(nebRev),
                                nebBleType, quint32(nebBleRev), this);
    m_linkOwner->hide();
    m_device = m_linkOwner;
    init();
}

WdgDeviceUpdater::WdgDeviceUpdater(Comm *link, QString *bleAddress, QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgDeviceUpdater)
{
    Q_UNUSED(bleAddress)
    setupForm();
    ui->verticalWidget_Orq->setEnabled(false);
    ui->verticalWidget_Neb->setEnabled(false);
    ui->verticalWidget_NebBle->setEnabled(false);
    descriptors.clear();
    m_linkOwner = new OrqObject(link, this, false);
    m_linkOwner->hide();
    m_device = m_linkOwner;
    showOrqTarget(KindUnknown);
}

WdgDeviceUpdater::~WdgDeviceUpdater()
{
    // Objects of later identifications share the link without owning it.
    if (m_device && m_device != m_linkOwner)
        delete m_device.data();
    delete ui;
}

void WdgDeviceUpdater::setupForm()
{
    ui->setupUi(this);
    QPixmap logo(QStringLiteral(":MainWindow/img/velto_icon"));
    if (logo.height() > 50)
        logo = logo.scaledToHeight(50, Qt::SmoothTransformation);
    ui->label_image->setPixmap(logo);

    connect(ui->FirmwarePB_Orq, SIGNAL(clicked()), this, SLOT(_selectFirmwareOrq()));
    connect(ui->FirmwarePB_Neb, SIGNAL(clicked()), this, SLOT(_selectFirmwareNeb()));
    connect(ui->FirmwarePB_NebBle, SIGNAL(clicked()), this, SLOT(_selectFirmwareNebBle()));
    connect(ui->StartPB_Orq, SIGNAL(clicked()), this, SLOT(_startUpdateOrq()));
    connect(ui->StartPB_Neb, SIGNAL(clicked()), this, SLOT(_startUpdateNeb()));
    connect(ui->StartPB_NebBle, SIGNAL(clicked()), this, SLOT(_startUpdateNebBle()));
}

Comm *WdgDeviceUpdater::link() const
{
    return m_device ? m_device->comm() : nullptr;
}

void WdgDeviceUpdater::log(const QString &text)
{
    // Job texts carry file names: plain text, a paragraph each.
    QTextCursor cursor(ui->UpdaterPrint->document());
    cursor.movePosition(QTextCursor::End);
    if (!ui->UpdaterPrint->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    ui->UpdaterPrint->ensureCursorVisible();
}

bool WdgDeviceUpdater::reopen()
{
    Comm *comm = link();
    if (!comm)
        return false;
    if (comm->linkType() == Comm::LinkBle && !m_device->isLinkOk())
        return comm->open();
    return true;
}

bool WdgDeviceUpdater::takeDeviceAddress()
{
    // The bootloader is reached over a Bluetooth LE connection of its own, to the
    // device this view is connected to, never to another device picked earlier.
    Comm *comm = link();
    const QString address = comm && comm->linkType() == Comm::LinkBle ? comm->bleAddress()
                                                                       : QString();
    if (address.isEmpty()) {
        log(tr("This bootloader is reached over Bluetooth LE only: connect to the device "
               "over Bluetooth LE to update it."));
        return false;
    }
    m_deviceAddress = address;
    return true;
}

void WdgDeviceUpdater::init()
{
    QPointer<WdgDeviceUpdater> self(this);
    if (!reopen())
        return;

    // Identify the device again on the same link. Only the first device object
    // owns the link; the one of the previous identification goes.
    auto *fresh = new OrqObject(link(), nullptr, false);
    fresh->setOwnsComm(false);
    if (!self) {
        delete fresh;
        return;
    }
    if (m_device && m_device != m_linkOwner)
        m_device->deleteLater();
    m_device = fresh;

    ui->label_OrqName->setText(m_device->fullName());
    ui->verticalWidget_Orq->setEnabled(false);
    ui->verticalWidget_Neb->setEnabled(false);
    ui->verticalWidget_NebBle->setEnabled(false);
    descriptors.clear();

    const int orqKind = m_device->orqBootloader();
    if (!self || !m_device)
        return;
    if (orqKind != -1)
        showOrqTarget(quint32(orqKind));
    const int nebKind = m_device->nebBootloader();
    if (!self || !m_device)
        return;
    if (nebKind != -1)
        showNebTarget(quint32(nebKind));
    const int nebBleKind = m_device->nebBleBootloader();
    if (!self || !m_device)
        return;
    if (nebBleKind != -1)
        showNebBleTarget(quint32(nebBleKind));
}

void WdgDeviceUpdater::showTarget(quint32 tag, quint32 kind, QWidget *row, QLabel *label,
                                  QPushButton *select, QPushButton *start, const QString &family,
                                  const QString &name, const QString &version)
{
    descriptors.append(qMakePair(tag, kind));
    const KindRow &k = kindRow(kind);
    label->setText(tr("Firmware : ") + family + QLatin1Char(' ') + name + QLatin1Char(' ')
                   + version + QLatin1Char('\n') + tr("Bootloader : ")
                   + QString::fromLatin1(k.name));
    select->setProperty("extensionFw", tr(k.filter));
    start->setEnabled(true);
    row->setEnabled(true);
    row->show();
}

void WdgDeviceUpdater::showOrqTarget(quint32 kind)
{
    showTarget(TargetOrq, kind, ui->verticalWidget_Orq, ui->label_OrqFw, ui->FirmwarePB_Orq,
               ui->StartPB_Orq, QStringLiteral("ORQ"), m_device->orqName(),
               m_device->orqVersion());
}

void WdgDeviceUpdater::showNebTarget(quint32 kind)
{
    showTarget(TargetNeb, kind, ui->verticalWidget_Neb, ui->label_NebFw, ui->FirmwarePB_Neb,
               ui->StartPB_Neb, QStringLiteral("NEB"), m_device->nebName(false),
               m_device->nebVersion());
}

void WdgDeviceUpdater::showNebBleTarget(quint32 kind)
{
    showTarget(TargetNebBle, kind, ui->verticalWidget_NebBle, ui->label_NebBleFw,
               ui->FirmwarePB_NebBle, ui->StartPB_NebBle, QStringLiteral("NEB"),
               m_device->nebBleName(false), m_device->nebBleVersion());
}

void WdgDeviceUpdater::selectFirmware(QLineEdit *path, QPushButton *select, QPushButton *start)
{
    const QString chosen = FileChooser::openFileName(
        this, tr("Select Firmware to load"), path->text(),
        select->property("extensionFw").toString());
    if (chosen.isNull())
        return;
    path->setText(chosen);
    start->setEnabled(true);
}

void WdgDeviceUpdater::_selectFirmwareOrq()
{
    selectFirmware(ui->lineEdit_Orq, ui->FirmwarePB_Orq, ui->StartPB_Orq);
}

void WdgDeviceUpdater::_selectFirmwareNeb()
{
    selectFirmware(ui->lineEdit_Neb, ui->FirmwarePB_Neb, ui->StartPB_Neb);
}

void WdgDeviceUpdater::_selectFirmwareNebBle()
{
    selectFirmware(ui->lineEdit_NebBle, ui->FirmwarePB_NebBle, ui->StartPB_NebBle);
}

void WdgDeviceUpdater::setRunning(QPushButton *start, bool running)
{
    start->setIcon(running ? stopIcon() : playIcon());
}

void WdgDeviceUpdater::connectJob(QObject *job, bool mainMicro)
{
    if (auto *x = qobject_cast<Update *>(job)) {
        connect(x, &Update::printDialog, this, &WdgDeviceUpdater::log);
        connect(x, &Update::updateProgressBar, ui->progressBar, &QProgressBar::setValue);
        connect(x, &Update::updateDone, this,
                mainMicro ? &WdgDeviceUpdater::_endUpdateOrq : &WdgDeviceUpdater::_endUpdateNebBle);
        connect(x, &Update::updateAbort, this,
                mainMicro ? &WdgDeviceUpdater::_abortUpdateOrq
                          : &WdgDeviceUpdater::_abortUpdateNebBle);
    } else if (auto *y = qobject_cast<YmodemUpdate *>(job)) {
        connect(y, &YmodemUpdate::printDialog, this, &WdgDeviceUpdater::log);
        connect(y, &YmodemUpdate::updateProgressBar, ui->progressBar, &QProgressBar::setValue);
        connect(y, &YmodemUpdate::updateDone, this, &WdgDeviceUpdater::_endUpdateOrq);
        connect(y, &YmodemUpdate::updateAbort, this, &WdgDeviceUpdater::_abortUpdateOrq);
    }
}

void WdgDeviceUpdater::runJob(QObject *job, bool force)
{
    QPointer<WdgDeviceUpdater> self(this);
    QPointer<QObject> guard(job);
    if (auto *x = qobject_cast<Update *>(job))
        x->run();
    else if (auto *y = qobject_cast<YmodemUpdate *>(job))
        y->run(force);
    if (!self) {
        // The view went while the job ran: nobody took the job's last signal.
        if (guard)
            guard->deleteLater();
        return;
    }
    m_jobRunning = false;
    if (m_closeRequested) {
        m_closeRequested = false;
        emit close();
    }
}

void WdgDeviceUpdater::releaseJobs()
{
    // The job's run is still on the stack: it goes once control is back in the event loop.
    if (xcpJob)
        xcpJob->deleteLater();
    if (ymodemJob)
        ymodemJob->deleteLater();
    xcpJob = nullptr;
    ymodemJob = nullptr;
}

void WdgDeviceUpdater::_startUpdateOrq()
{
    if (xcpJob || ymodemJob) {
        ui->StartPB_NebBle->setEnabled(true);
        ui->StartPB_Neb->setEnabled(true);
        setRunning(ui->StartPB_Orq, false);
        return;
    }
    quint32 kind = KindUnknown;
    for (const auto &d : descriptors) {
        if (d.first == TargetOrq) {
            kind = d.second;
            break;
        }
    }
    const QString path = ui->lineEdit_Orq->text();
    if (kind == KindUnknown)
        kind = kindOfSuffix(path);
    mainKind = kind;

    QPointer<WdgDeviceUpdater> self(this);
    const char target = char(TargetOrq);
    if (kind == KindXcp) {
        if (!takeDeviceAddress())
            return;
        if (!reopen()) {
            log(tr("Ble Connection failed. Please retry."));
            return;
        }
        auto *job = new Update(1, path, &m_deviceAddress, true);
        xcpJob = job;
        connectJob(job, true);
        // The file is read and checked before the device leaves its firmware.
        if (!job->prepare())
            return;
        m_jobRunning = true;
        ui->StartPB_NebBle->setEnabled(false);
        ui->StartPB_Neb->setEnabled(false);
        setRunning(ui->StartPB_Orq, true);
        qCDebug(lcTools) << "CommSend";
        m_device->sendCommand(8, &target, 1);
        qCDebug(lcTools) << "WaitDisconnectEvent";
        if (Comm *comm = link())
            comm->waitDisconnect(DisconnectWaitMs);
        if (!self) {
            delete job;
            return;
        }
        QThread::msleep(100);
        qCDebug(lcTools) << "StartUpdate";
        runJob(job, false);
        return;
    }
    if (kind == KindYmodem) {
        if (!reopen()) {
            log(tr("Ble Connection failed. Please retry."));
            return;
        }
        auto *job = new YmodemUpdate(link(), path);
        ymodemJob = job;
        connectJob(job, true);
        if (!job->prepare())
            return;
        m_jobRunning = true;
        ui->StartPB_NebBle->setEnabled(false);
        ui->StartPB_Neb->setEnabled(false);
        ui->StartPB_Orq->setEnabled(false);
        setRunning(ui->StartPB_Orq, true);
        qCDebug(lcTools) << "CommSend";
        m_device->sendCommand(8, &target, 1);
        if (waitAfterEnter) {
            qCDebug(lcTools) << "WaitDisconnectEvent";
            if (Comm *comm = link())
                comm->waitDisconnect(DisconnectWaitMs);
            if (!self) {
                delete job;
                return;
            }
        }
        qCDebug(lcTools) << "StartUpdate";
        const int type = m_device->orqType();
        runJob(job, type == 33 || type == 30);
        return;
    }
    log(tr("This kind of bootloader with ORQ is not supported"));
}

void WdgDeviceUpdater::_startUpdateNeb()
{
    // The radio module has no update road here.
}

void WdgDeviceUpdater::_startUpdateNebBle()
{
    if (xcpJob || ymodemJob) {
        setRunning(ui->StartPB_NebBle, false);
        ui->StartPB_Neb->setEnabled(true);
        ui->StartPB_Orq->setEnabled(true);
        return;
    }
    bool xcp = false;
    for (const auto &d : descriptors) {
        if (d.first == TargetNebBle) {
            xcp = d.second == KindXcp;
            break;
        }
    }
    if (!xcp) {
        log(tr("This kind of bootloader with NEB-BLE is not supported"));
        return;
    }
    if (!takeDeviceAddress())
        return;
    if (!reopen()) {
        log(tr("Ble Connection failed. Please retry."));
        return;
    }
    qCDebug(lcTools) << "New Update";
    auto *job = new Update(1, ui->lineEdit_NebBle->text(), &m_deviceAddress, true);
    xcpJob = job;
    connectJob(job, false);
    if (!job->prepare())
        return;
    m_jobRunning = true;
    setRunning(ui->StartPB_NebBle, true);
    ui->StartPB_Neb->setEnabled(false);
    ui->StartPB_Orq->setEnabled(false);

    QPointer<WdgDeviceUpdater> self(this);
    const char target = char(TargetNebBle);
    m_device->sendCommand(8, &target, 1);
    if (Comm *comm = link())
        comm->waitDisconnect(DisconnectWaitMs);
    if (!self) {
        delete job;
        return;
    }
    runJob(job, false);
}

void WdgDeviceUpdater::_stopUpdate(int microType)
{
    switch (microType) {
    case TargetOrq:
        setRunning(ui->StartPB_Orq, false);
        ui->StartPB_NebBle->setEnabled(true);
        ui->StartPB_Neb->setEnabled(true);
        break;
    case TargetNeb:
        setRunning(ui->StartPB_Neb, false);
        ui->StartPB_NebBle->setEnabled(true);
        ui->StartPB_Orq->setEnabled(true);
        break;
    case TargetNebBle:
        setRunning(ui->StartPB_NebBle, false);
        ui->StartPB_Neb->setEnabled(true);
        ui->StartPB_Orq->setEnabled(true);
        break;
    default:
        break;
    }
}

void WdgDeviceUpdater::_endUpdateOrq()
{
    QPointer<WdgDeviceUpdater> self(this);
    if (mainKind == KindYmodem && !waitAfterEnter) {
        QThread::msleep(5000);
    } else {
        qCDebug(lcTools) << "Wait Disconnect Signal";
        if (Comm *comm = link())
            comm->waitDisconnect(DisconnectWaitMs);
        if (!self)
            return;
        QThread::msleep(3000);
        qCDebug(lcTools) << "Try Reconnect ";
        const bool reopened = reopen();
        if (!self)
            return;
        if (!reopened) {
            log(tr("Ble Connection failed. Please retry."));
            // Let a new start retry, rather than keep a finished job for ever.
            _abortUpdateOrq();
            return;
        }
    }
    qCDebug(lcTools) << "Stop Update";
    ui->StartPB_NebBle->setEnabled(true);
    ui->StartPB_Neb->setEnabled(true);
    setRunning(ui->StartPB_Orq, false);
    qCDebug(lcTools) << "Init Widget";
    init();
    if (!self)
        return;
    releaseJobs();
}

void WdgDeviceUpdater::_endUpdateNebBle()
{
    QPointer<WdgDeviceUpdater> self(this);
    qCDebug(lcTools) << "Wait Disconnect Signal";
    if (Comm *comm = link())
        comm->waitDisconnect(DisconnectWaitMs);
    if (!self)
        return;
    QThread::msleep(100);
    qCDebug(lcTools) << "Try Reconnect";
    const bool reopened = reopen();
    if (!self)
        return;
    if (!reopened) {
        log(tr("Ble Connection failed. Please retry."));
        _abortUpdateNebBle();
        return;
    }
    qCDebug(lcTools) << "Restart ORQ";
    m_device->clearParams();
    m_device->addParam(quint8(1), quint8(1));
    m_device->exchange(nullptr, 10, false, false);
    if (!self)
        return;
    if (Comm *comm = link())
        comm->waitDisconnect(DisconnectWaitMs);
    if (!self)
        return;
    QThread::msleep(100);
    setRunning(ui->StartPB_NebBle, false);
    ui->StartPB_Neb->setEnabled(true);
    ui->StartPB_Orq->setEnabled(true);
    qCDebug(lcTools) << "ReInit Widget";
    init();
    if (!self)
        return;
    releaseJobs();
}

void WdgDeviceUpdater::_abortUpdateOrq()
{
    ui->StartPB_NebBle->setEnabled(true);
    ui->StartPB_Neb->setEnabled(true);
    setRunning(ui->StartPB_Orq, false);
    ui->StartPB_Orq->setEnabled(true);
    releaseJobs();
}

void WdgDeviceUpdater::_abortUpdateNebBle()
{
    setRunning(ui->StartPB_NebBle, false);
    ui->StartPB_NebBle->setEnabled(true);
    ui->StartPB_Neb->setEnabled(true);
    ui->StartPB_Orq->setEnabled(true);
    releaseJobs();
}

void WdgDeviceUpdater::on_pushButton_close_clicked()
{
    if (m_jobRunning) {
        // The job's run is on the stack: close once it has returned, and ask an
        // XCP job to stop at its next step.
        m_closeRequested = true;
        if (xcpJob)
            xcpJob->cancelRequested = 1;
        return;
    }
    emit close();
}
