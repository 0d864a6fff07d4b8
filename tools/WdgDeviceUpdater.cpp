/*
 * Identifies the device on a link, shows a row for each part that reports a bootloader, and runs
 * firmware transfers. A start handler settles the bootloader kind, prepares a job, sends the
 * device to its bootloader and runs the job synchronously. The job's last signal calls an end or
 * abort handler, which releases it; the end handlers first wait, reconnect where needed and
 * identify the device again. While xcpJob or ymodemJob is set, no other start is accepted. Waits
 * let events through and the view can be deleted meanwhile, so code that continues after them
 * tests a QPointer first.
 */
#include "tools/WdgDeviceUpdater.h"
#include "ui_WdgDeviceUpdater.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTextCursor>

#include "device/DeviceExchange.h"
#include "device/OrqObject.h"
#include "link/Comm.h"
#include "link/LocalWait.h"
#include "link/LogCategories.h"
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
    // Only marked for translation here; showTarget() passes it to tr() when the row is filled.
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
    // Only what follows the last dot counts: "fw.v2.srec" gives KindXcp, while "fw.SREC" gives
    // KindUnknown.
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
    // For this type a Ymodem start waits for the link to drop after the bootloader command, and
    // _endUpdateOrq() reconnects instead of only pausing.
    waitAfterEnter = orqType == 28;
    m_linkOwner = new OrqObject(link, orqType, orqSubType, orqRev, nebType, quint32(nebRev),
                                nebBleType, quint32(nebBleRev), this);
    // It is a child widget used for its link and data, and would otherwise appear inside the view.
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
    // Nothing is identified here, so the main row is offered with an unknown kind and the suffix
    // of the chosen file decides the road.
    showOrqTarget(KindUnknown);
}

// m_linkOwner is a child and goes with the QWidget base, after this body. An object from init()
// has no parent, so it is deleted here, while the link's owner still exists.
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

// Null once the device object is gone, so callers test the result.
Comm *WdgDeviceUpdater::link() const
{
    return m_device ? m_device->comm() : nullptr;
}

void WdgDeviceUpdater::log(const QString &text)
{
    // Job texts carry file names: plain text, a paragraph each.
    QTextCursor cursor(ui->UpdaterPrint->document());
    cursor.movePosition(QTextCursor::End);
    // The break goes in front of a new text, not behind it, so the log has no empty paragraph at
    // either end.
    if (!ui->UpdaterPrint->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    ui->UpdaterPrint->ensureCursorVisible();
}

// Only a Bluetooth LE link that is down gets opened again; another kind of link counts as ready as
// soon as it exists. False means that there is no link or that opening failed.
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
    // Opening the link and querying the device can let events through, and the view may be deleted
    // by them.
    QPointer<WdgDeviceUpdater> self(this);
    if (!reopen())
        return;

    // Identify the device again on the same link. Only the first device object
    // owns the link; the one of the previous identification goes.
    auto *fresh = new OrqObject(link(), nullptr, false);
    // Deleting this object must leave the link to m_linkOwner, which later identifications still
    // use.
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
    // descriptorKind() takes the first match, so an entry left from the previous identification
    // would hide the new kind.
    descriptors.clear();

    // -1 means that this part gets no row, and the row stays disabled. Other values, 0 included,
    // are shown. The view and the device are tested before the answer is used, as they may have
    // gone during the query.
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

// Records the kind for descriptorKind() and fills the row. With family ORQ and KindXcp the label
// reads "Firmware : ORQ", the name and the version, then "Bootloader : BootVelto" on a second
// line.
void WdgDeviceUpdater::showTarget(quint32 tag, quint32 kind, QWidget *row, QLabel *label,
                                  QPushButton *select, QPushButton *start, const QString &family,
                                  const QString &name, const QString &version)
{
    descriptors.append(qMakePair(tag, kind));
    const KindRow &k = kindRow(kind);
    label->setText(tr("Firmware : ") + family + QLatin1Char(' ') + name + QLatin1Char(' ')
                   + version + QLatin1Char('\n') + tr("Bootloader : ")
                   + QString::fromLatin1(k.name));
    // Read back by selectFirmware() as the filter of the file dialog.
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
    // The dialog's own loop would hold a running transfer until it closes.
    if (isRunning())
        return;
    const QString chosen = FileChooser::openFileName(
        this, tr("Select Firmware to load"), path->text(),
        select->property("extensionFw").toString());
    // A null string means the dialog was cancelled, so the earlier path stays.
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

// The target's own start button changes only its icon; the other start buttons and all select
// buttons follow the running state. A caller that disables the target's own button has to see to
// its return.
void WdgDeviceUpdater::showRunning(quint32 target, bool running)
{
    const std::pair<quint32, QPushButton *> rows[] = {
        {TargetOrq, ui->StartPB_Orq}, {TargetNeb, ui->StartPB_Neb}, {TargetNebBle, ui->StartPB_NebBle}};
    for (const auto &row : rows) {
        if (row.first == target)
            row.second->setIcon(running ? stopIcon() : playIcon());
        else
            row.second->setEnabled(!running);
    }
    for (QPushButton *select : {ui->FirmwarePB_Orq, ui->FirmwarePB_Neb, ui->FirmwarePB_NebBle})
        select->setEnabled(!running);
}

// A target without a row gives KindUnknown, just as a row of unknown kind does.
quint32 WdgDeviceUpdater::descriptorKind(quint32 target) const
{
    for (const auto &d : descriptors) {
        if (d.first == target)
            return d.second;
    }
    return KindUnknown;
}

// Call this before prepare(), which already reports a bad file through updateAbort. mainMicro
// chooses between the ORQ and the NEB-BLE handlers, and the connections vanish with the view.
void WdgDeviceUpdater::connectJob(FirmwareJob *job, bool mainMicro)
{
    connect(job, &FirmwareJob::printDialog, this, &WdgDeviceUpdater::log);
    connect(job, &FirmwareJob::updateProgressBar, ui->progressBar, &QProgressBar::setValue);
    connect(job, &FirmwareJob::updateDone, this,
            mainMicro ? &WdgDeviceUpdater::_endUpdateOrq : &WdgDeviceUpdater::_endUpdateNebBle);
    connect(job, &FirmwareJob::updateAbort, this,
            mainMicro ? &WdgDeviceUpdater::_abortUpdateOrq : &WdgDeviceUpdater::_abortUpdateNebBle);
}

// Counts the start handlers on the stack. A handler can be entered while another waits in its
// event loop, so a flag would be cleared too early by the inner one.
WdgDeviceUpdater::Running::Running(WdgDeviceUpdater *view) : m_view(view)
{
    ++m_view->m_running;
}

WdgDeviceUpdater::Running::~Running()
{
    // The view is tested before its counter is touched, as it may have been deleted during the
    // start. Only the outermost handler passes on a pending close.
    if (!m_view || --m_view->m_running > 0 || !m_view->m_closeRequested)
        return;
    // Cleared before the signal, because a receiver may delete the view and nothing of it can be
    // used afterwards.
    m_view->m_closeRequested = false;
    emit m_view->close();
}

// Returns once the job has ended. If the view is still there, its end or abort handler took care
// of the job, so nothing is released here. The force flag matters to a Ymodem job only.
void WdgDeviceUpdater::runJob(QObject *job, bool force)
{
    QPointer<WdgDeviceUpdater> self(this);
    QPointer<QObject> guard(job);
    if (auto *x = qobject_cast<Update *>(job))
        x->run();
    else if (auto *y = qobject_cast<YmodemUpdate *>(job))
        y->run(force);
    // The view went while the job ran: nobody took the job's last signal.
    if (!self && guard)
        guard->deleteLater();
}

void WdgDeviceUpdater::releaseJobs()
{
    // The job's run is still on the stack: it goes once control is back in the event loop.
    if (xcpJob)
        xcpJob->deleteLater();
    if (ymodemJob)
        ymodemJob->deleteLater();
    // Cleared at once although the objects live a little longer, so that a new start is accepted.
    xcpJob = nullptr;
    ymodemJob = nullptr;
}

// False covers both a failed link and a view that is gone. A caller that wants to use members
// after a false has to tell the two apart with its own QPointer, as reconnectAfterUpdate() does.
bool WdgDeviceUpdater::reopenOrTell()
{
    QPointer<WdgDeviceUpdater> self(this);
    const bool reopened = reopen();
    if (!self)
        return false;
    if (!reopened)
        log(tr("Ble Connection failed. Please retry."));
    return reopened;
}

// True says that the view still exists, not that the link dropped: the result of the wait is not
// passed on. Without a link it returns at once.
bool WdgDeviceUpdater::waitLinkDrop()
{
    QPointer<WdgDeviceUpdater> self(this);
    if (Comm *comm = link())
        comm->waitDisconnect(DisconnectWaitMs);
    return self;
}

bool WdgDeviceUpdater::pause(unsigned long ms)
{
    QPointer<WdgDeviceUpdater> self(this);
    LocalWait wait;
    wait.endsWith(this);
    // The condition never holds, so the wait lasts for the given time unless the end of the view
    // cuts it short. Events keep running meanwhile, which a plain sleep would prevent.
    wait.until([]() { return false; }, int(ms));
    return self;
}

Update *WdgDeviceUpdater::prepareXcpJob(const QString &path, bool mainMicro)
{
    // The address is checked first, so a link of another kind is refused with its message before
    // anything is reopened.
    if (!takeDeviceAddress() || !reopenOrTell())
        return nullptr;
    if (!mainMicro)
        qCDebug(lcTools) << "New Update";
    // The address is a member, so the pointer handed over stays valid after this function returns.
    auto *job = new Update(1, path, &m_deviceAddress, true);
    // Stored before prepare() runs: if the file is refused, the abort handler finds the job
    // through this pointer and releases it. The null returned then needs no cleanup by the caller.
    xcpJob = job;
    connectJob(job, mainMicro);
    // The file is read and checked before the device leaves its firmware.
    if (!job->prepare())
        return nullptr;
    return job;
}

// Sends command 8 with the target as its single data byte. On false the job has already been
// released or deleted, and the caller must not touch it again.
bool WdgDeviceUpdater::enterBootloader(quint32 target, bool waitDrop, QObject *job)
{
    const bool mainMicro = target == TargetOrq;
    const char tag = char(target);
    if (mainMicro)
        qCDebug(lcTools) << "CommSend";
    DeviceExchange *exchange = m_device->deviceExchange();
    // A negative result leaves nothing to run, so the row goes back to idle and a new start is
    // possible.
    if (exchange->sendCommand(8, &tag, 1) < 0) {
        // The device stays in its firmware: no bootloader would answer the job.
        if (exchange->stepBackFailed())
            log(exchange->stepBackFailedText());
        abandon(target);
        return false;
    }
    if (Comm *comm = link())
        comm->pairing().forget();
    if (!waitDrop)
        return true;
    if (mainMicro)
        qCDebug(lcTools) << "WaitDisconnectEvent";
    if (waitLinkDrop())
        return true;
    // The view is gone, and its job pointers with it, so the job is deleted here directly; its run
    // has not begun.
    delete job;
    return false;
}

// Waits for the restarting device to drop the link, pauses, then opens the link again. On false
// the caller has nothing left to do: either the view is gone or the target is already back to
// idle.
bool WdgDeviceUpdater::reconnectAfterUpdate(unsigned long pauseMs, const char *retryLog,
                                            quint32 target)
{
    QPointer<WdgDeviceUpdater> self(this);
    qCDebug(lcTools) << "Wait Disconnect Signal";
    if (!waitLinkDrop() || !pause(pauseMs))
        return false;
    qCDebug(lcTools) << retryLog;
    if (reopenOrTell())
        return true;
    // Let a new start retry, rather than keep a finished job for ever.
    if (self)
        abandon(target);
    return false;
}

// Brings the row back to idle after a failure. The target's start button is enabled here because
// showRunning() leaves it alone; a target other than TargetOrq is taken as NEB-BLE.
void WdgDeviceUpdater::abandon(quint32 target)
{
    showRunning(target, false);
    if (target == TargetOrq)
        ui->StartPB_Orq->setEnabled(true);
    else
        ui->StartPB_NebBle->setEnabled(true);
    releaseJobs();
}

void WdgDeviceUpdater::_startUpdateOrq()
{
    // Declared first, so it is destroyed on whichever path returns and a close asked for meanwhile
    // goes out only after the handler's work.
    const Running running(this);
    if (xcpJob || ymodemJob) {
        showRunning(TargetOrq, false);
        return;
    }
    quint32 kind = descriptorKind(TargetOrq);
    const QString path = ui->lineEdit_Orq->text();
    // The kind reported by the device wins over the suffix. With an unknown kind, "fw.sfb" leads
    // to KindYmodem.
    if (kind == KindUnknown)
        kind = kindOfSuffix(path);
    // Kept for _endUpdateOrq(), which runs from the job's signal and needs the kind settled here,
    // suffix included.
    mainKind = kind;

    if (kind == KindXcp) {
        Update *job = prepareXcpJob(path, true);
        if (!job)
            return;
        showRunning(TargetOrq, true);
        // The order matters: when enterBootloader() fails the job is gone, and the pause is
        // skipped.
        if (!enterBootloader(TargetOrq, true, job) || !pause(100))
            return;
        qCDebug(lcTools) << "StartUpdate";
        runJob(job, false);
        return;
    }
    if (kind == KindYmodem) {
        if (!reopenOrTell())
            return;
        // Unlike the other job, this one works over the view's current link, so the link has to be
        // open first.
        auto *job = new YmodemUpdate(link(), path);
        ymodemJob = job;
        connectJob(job, true);
        if (!job->prepare())
            return;
        showRunning(TargetOrq, true);
        // showRunning() changed only the icon of this button. It is enabled again by abandon() on
        // failure, or by showTarget() when the device is identified afresh.
        ui->StartPB_Orq->setEnabled(false);
        if (!enterBootloader(TargetOrq, waitAfterEnter, job))
            return;
        qCDebug(lcTools) << "StartUpdate";
        const int type = m_device->orqType();
        // Only types 33 and 30 run with force set.
        runJob(job, type == 33 || type == 30);
        return;
    }
    // KindDs30 ends here too, whether the device reported it or a "hex" suffix led to it.
    log(tr("This kind of bootloader with ORQ is not supported"));
}

void WdgDeviceUpdater::_startUpdateNeb()
{
    // The radio module has no update road here.
}

void WdgDeviceUpdater::_startUpdateNebBle()
{
    const Running running(this);
    if (xcpJob || ymodemJob) {
        showRunning(TargetNebBle, false);
        return;
    }
    // There is no fallback to the file suffix here: a NEB-BLE part of unknown kind is refused.
    if (descriptorKind(TargetNebBle) != KindXcp) {
        log(tr("This kind of bootloader with NEB-BLE is not supported"));
        return;
    }
    Update *job = prepareXcpJob(ui->lineEdit_NebBle->text(), false);
    if (!job)
        return;
    showRunning(TargetNebBle, true);
    if (enterBootloader(TargetNebBle, true, job))
        runJob(job, false);
}

void WdgDeviceUpdater::_stopUpdate(int microType)
{
    // Other values are ignored, and the test comes before the cast to unsigned.
    if (microType == TargetOrq || microType == TargetNeb || microType == TargetNebBle)
        showRunning(quint32(microType), false);
}

void WdgDeviceUpdater::finishUpdate(quint32 target, const char *initLog)
{
    QPointer<WdgDeviceUpdater> self(this);
    showRunning(target, false);
    qCDebug(lcTools) << initLog;
    init();
    // The job pointers are kept until init() has returned, so a click during the identification
    // starts nothing.
    if (self)
        releaseJobs();
}

void WdgDeviceUpdater::_endUpdateOrq()
{
    // This road kept its link while entering the bootloader, so a pause for the restart is enough.
    // With waitAfterEnter set, or with the other kind, the link dropped and has to be opened
    // again.
    if (mainKind == KindYmodem && !waitAfterEnter) {
        if (!pause(m_ymodemRestartMs))
            return;
    } else if (!reconnectAfterUpdate(m_reopenPauseMs, "Try Reconnect ", TargetOrq))
        return;
    qCDebug(lcTools) << "Stop Update";
    finishUpdate(TargetOrq, "Init Widget");
}

void WdgDeviceUpdater::_endUpdateNebBle()
{
    QPointer<WdgDeviceUpdater> self(this);
    if (!reconnectAfterUpdate(100, "Try Reconnect", TargetNebBle))
        return;
    qCDebug(lcTools) << "Restart ORQ";
    // Emptied first, so that the exchange carries only the parameter added next.
    m_device->clearParams();
    m_device->addParam(quint8(1), quint8(1));
    m_device->exchange(nullptr, 10, false, false);
    // The view is tested before waitLinkDrop(), a member call, since it may have gone during the
    // exchange.
    if (!self || !waitLinkDrop() || !pause(100))
        return;
    finishUpdate(TargetNebBle, "ReInit Widget");
}

// Also reached from a failed prepare(), before the running state was shown; abandon() then sets
// the idle state once more.
void WdgDeviceUpdater::_abortUpdateOrq()
{
    abandon(TargetOrq);
}

void WdgDeviceUpdater::_abortUpdateNebBle()
{
    abandon(TargetNebBle);
}

void WdgDeviceUpdater::on_pushButton_close_clicked()
{
    if (isRunning()) {
        // A start is on the stack: close once it has returned, and ask the job to stop
        // at its next step.
        m_closeRequested = true;
        if (xcpJob)
            xcpJob->cancelRequested = 1;
        if (ymodemJob)
            ymodemJob->requestStop();
        return;
    }
    emit close();
}
