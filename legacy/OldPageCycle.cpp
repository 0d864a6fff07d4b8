#include "legacy/OldPageCycle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include <cstring>
#include <utility>
#include <optional>

#include "device/EditFreeze.h"
#include "device/EditInProgress.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldCutOutcome.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/OldRadioPanel.h"
#include "link/LogCategories.h"
#include "widgets/RangeKeeper.h"

OldPageCycle::OldPageCycle(MainWindowOld *window)
    : QObject(window), m_window(window), m_clock([] { return QDateTime::currentDateTime(); }),
      m_freeze(new EditFreeze(this)),
      m_cutOutcome(new OldCutOutcome(
          this, [window] { return window->isBusy(); }, [this] { concludeCut(true); },
          [this](const OldCutOutcome::Built &built) { return readBack(built); },
          [this](const QString &text) { showStatus(text); }))
{
}

void OldPageCycle::Page::place(QWidget *stackPage, int reportCount, const QList<QWidget *> &pageFrames,
                               QProgressBar *bar, QAbstractButton *button, QLabel *result)
{
    page = stackPage;
    reports = reportCount;
    frames = pageFrames;
    progressBar = bar;
    writeButton = button;
    resultLabel = result;
}

int OldPageCycle::complete() const
{
    return OldHidFrame::OutputReportSize * m_page.reports;
}

void OldPageCycle::refuseUnread(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, MainWindowOld::tr("Configuration not read"),
                    MainWindowOld::tr("The device's configuration could not be read: nothing is written to it until "
                                      "a read succeeds.\n\nUnplug the device and plug it in again."),
                    QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString OldPageCycle::pendingResult()
{
    return MainWindowOld::tr("Pending");
}

QString OldPageCycle::unknownResult()
{
    return MainWindowOld::tr("Unknown");
}

QString OldPageCycle::cutText(int taken, int reports)
{
    return MainWindowOld::tr("The device took %1 of the %2 reports of the request and takes no more for now: it has "
                             "not acted on it and holds what it held. The rest of the same request goes out as soon "
                             "as the device takes reports again; the device then acts on it.")
        .arg(taken)
        .arg(reports);
}

QString OldPageCycle::behindCutText()
{
    return MainWindowOld::tr("Not done, and nothing on the page changed for it: the device still waits for the rest "
                             "of an earlier request, which goes out first as soon as it takes reports again. Start it "
                             "again once that request is answered.");
}

QString OldPageCycle::cutAnsweredText(bool accepted, bool known)
{
    if (accepted)
        return MainWindowOld::tr("The rest of the cut request went out: the device took it whole and accepted it.");
    if (known)
        return MainWindowOld::tr("The rest of the cut request went out: the device refused it and holds what it held.");
    return MainWindowOld::tr("The rest of the cut request went out, but no answer tells whether the device accepted "
                             "it: it holds either what it held or what the request set.");
}

void OldPageCycle::showStatus(const QString &text)
{
    if (m_window->statusBar())
        m_window->statusBar()->showMessage(text);
}

void OldPageCycle::concludeCut(bool idle)
{
    m_cutOutcome->conclude(m_sent, m_shown, idle);
}

std::optional<QByteArray> OldPageCycle::readBack(const OldCutOutcome::Built &built)
{
    // A restore or a reset the device may or may not have made: the page shows what
    // the device holds.
    if (built.command != OldHidFrame::WriteConfiguration) {
        if (!readConfiguration())
            return std::nullopt;
        m_cutShownByRead = true;
        return m_configuration;
    }
    // A Write is told by what the device holds, read without showing it: the page
    // keeps what the user set for it, as after any Write the device refused.
    QPointer<OldPageCycle> alive(this);
    const bool read = !m_window->requestCut() && requestAgreed(OldHidFrame::ReadConfiguration);
    if (!alive)
        return std::nullopt;
    const int size = OldHidFrame::imageSize(m_page.reports);
    if (read && m_window->receiveImage()[1] == 0)
        return QByteArray(reinterpret_cast<const char *>(m_window->receiveImage()), size);
    // Neither what it held nor what the Write set is known: nothing is written until a
    // read succeeds.
    m_configuration.clear();
    m_unread = true;
    return std::nullopt;
}

bool OldPageCycle::refusedBehindCut()
{
    if (!m_window->requestCut())
        return false;
    qCDebug(lcLegacy) << "operation refused: the device still waits for the rest of a cut request";
    showStatus(behindCutText());
    return true;
}

void OldPageCycle::answered(const Sent &sent, bool accepted)
{
    // A restore ends what was read: the device no longer holds it, so no byte of
    // it may go back with a later write; the factory image it holds instead may.
    if (accepted && sent.command == OldHidFrame::RestoreDefaults)
        m_configuration = sent.factory;
    // An accepted write is what the device holds now: bytes a later write keeps
    // come from it, not from the image read before it.
    if (accepted && sent.command == OldHidFrame::WriteConfiguration) {
        m_configuration = sent.image;
        // A radio panel whose held values this write did not send (another tab's
        // panel wrote the bytes, or none did) holds nothing the device holds.
        if (sent.changes) {
            for (const auto &panel : sent.panels) {
                if (panel.first)
                    panel.first->written(panel.second);
            }
        }
    }
    if (sent.changes) {
        for (const auto &panel : sent.panels) {
            if (panel.first)
                panel.first->writeAnswered(accepted);
        }
    }
    // What the device took is the ground later edits start from: a value a range cut
    // before it, and the write sent cut, does not come back when the range widens.
    if (accepted && m_page.page)
        RangeKeeper::forgetWithin(m_page.page);
}

OldCutOutcome::Built OldPageCycle::builtForCut(const Command &command, const Sent &sent)
{
    OldCutOutcome::Built built;
    const quint8 code = command.command;
    built.command = code;
    built.expected = code == OldHidFrame::WriteConfiguration ? sent.image
                     : code == OldHidFrame::RestoreDefaults  ? command.factory
                                                             : QByteArray();
    // A restore's request has no clock, but the factory image's fields start where
    // the page's configuration does.
    built.from = code == OldHidFrame::RestoreDefaults ? (m_page.clock ? 10 : 2) : (command.withClock ? 10 : 2);
    built.result = m_page.resultLabel;
    built.failedResult = m_page.failedResult;
    built.after = [this, sent](bool accepted, bool, bool) { answered(sent, accepted); };
    // The page takes no edit until the rest went out and its outcome shows.
    built.hold = holdEdits();
    // Another operation's request went out since: the page's state after it is its own.
    m_cutShownByRead = false;
    built.then = [this, done = command.done](bool accepted, bool, bool last) {
        if (last && done && !std::exchange(m_cutShownByRead, false))
            done(accepted);
    };
    return built;
}

std::shared_ptr<EditFreeze::Hold> OldPageCycle::holdEdits()
{
    return std::make_shared<EditFreeze::Hold>(m_freeze, editAreas());
}

QList<QWidget *> OldPageCycle::editAreas() const
{
    if (!m_page.page)
        return {};
    QList<QWidget *> areas{m_page.page};
    for (QWidget *frame : qAsConst(m_page.frames)) {
        if (!m_page.page->isAncestorOf(frame))
            areas << frame;
    }
    return areas;
}

void OldPageCycle::fillCombo(QComboBox *combo, const QStringList &items, int visibleItems)
{
    combo->setMaxCount(items.size());
    if (visibleItems > 0)
        combo->setMaxVisibleItems(visibleItems);
    // Inserting in front of a full combo pushes the old items out at the end.
    for (int i = 0; i < items.size(); ++i)
        combo->insertItem(i, items.at(i));
    combo->setCurrentIndex(0);
}

void OldPageCycle::setStyleSheet(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void OldPageCycle::deleteTimers()
{
    // Deleted later: a timer's own slot may be what led here.
    for (QPointer<QTimer> *timer : {&m_progressTimer, &m_measurementTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
        }
        *timer = nullptr;
    }
}

bool OldPageCycle::request(quint8 command, bool pumpEvents)
{
    // Another exchange waits (a slot of its wait brought us here): its request
    // image is not ours to build.
    if (m_window->isBusy())
        return false;
    const OldHidFrame::Operation operation = m_window->operation();
    return exchange(command, pumpEvents);
}

bool OldPageCycle::requestAgreed(quint8 command, bool pumpEvents)
{
    QPointer<OldPageCycle> alive(this);
    if (!request(command, pumpEvents) || !alive)
        return false;
    if (m_window->linkInStep())
        return true;
    // Out of step, a whole reply may be an earlier request's: it counts only when
    // a second request gets it again.
    const int size = OldHidFrame::imageSize(m_page.reports);
    const QByteArray first(reinterpret_cast<const char *>(m_window->receiveImage()), size);
    return request(command, pumpEvents) && alive
           && memcmp(m_window->receiveImage(), first.constData(), size_t(size)) == 0;
}

bool OldPageCycle::exchange(quint8 command, bool pumpEvents)
{
    quint8 *transmit = m_window->transmitImage();
    // A request carries nothing from an earlier exchange.
    memset(transmit, 0, MainWindowOld::ImageSize);
    transmit[1] = command;
    const auto reports = quint8(m_page.reports);
    if (m_window->writeHidFrame(transmit, reports) != complete())
        return false;
    if (m_window->readHidFrame(m_window->receiveImage(), reports, pumpEvents ? 1 : 0) != complete())
        return false;
    // The identity block read while every reply answered its own request is
    // what later puts the handle back in step.
    if (command == OldHidFrame::ReadIdentity && m_window->linkInStep())
        m_window->keepIdentity(m_window->receiveImage(), m_page.reports);
    return true;
}

bool OldPageCycle::holdsOnDevice(const QByteArray &expected, int from)
{
    const int size = OldHidFrame::imageSize(m_page.reports);
    if (expected.size() != size || !exchange(OldHidFrame::ReadConfiguration, true))
        return false;
    const QByteArray read(reinterpret_cast<const char *>(m_window->receiveImage()), size);
    // A refusal's acknowledge may carry the very bytes expected (zeros): only a
    // read the device took tells what it holds.
    return read.at(1) == 0 && read.mid(from) == expected.mid(from);
}

void OldPageCycle::enable(const Page &page, bool on)
{
    Ui::MainWindowOld *form = m_window->form();
    // A cut request belongs to the device it was sent to.
    m_cutOutcome->forget();
    if (!on) {
        deleteTimers();
        for (QWidget *frame : qAsConst(m_page.frames))
            frame->hide();
        m_configuration.clear();
        return;
    }

    deleteTimers();
    m_page = page;
    for (QWidget *frame : qAsConst(m_page.frames))
        frame->hide();
    if (m_page.hidesLogo)
        form->label_Logo->hide();
    // Each device starts from the form: what a read does not load (another mode's
    // tab, a role, a panel) must not write an earlier device's values or edits.
    if (m_page.page) {
        OldStartingValues &starting = m_starting[m_page.page];
        if (!starting.isTaken())
            starting.take(QList<QWidget *>{m_page.page} + m_page.frames);
        else
            starting.restore();
    }
    if (m_page.setUp)
        m_page.setUp();
    if (m_page.resultLabel)
        m_page.resultLabel->clear();
    if (m_page.progressBar)
        m_page.progressBar->setValue(0);
    m_progressTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, &OldPageCycle::progress);
    if (m_page.showMeasurement && m_page.measurementIntervalMs > 0) {
        m_measurementTimer = new QTimer(this);
        connect(m_measurementTimer, &QTimer::timeout, this, &OldPageCycle::measure);
    }

    if (!readConfiguration()) {
        qCDebug(lcLegacy) << "configuration read failed; nothing is written until a read succeeds";
        if (m_window->statusBar())
            m_window->statusBar()->showMessage(MainWindowOld::tr(
                "The device's configuration could not be read: nothing is written to it until a read succeeds."));
    }

    for (QWidget *frame : qAsConst(m_page.frames))
        frame->show();
    if (m_page.hidesLogo)
        form->label_Logo->show();
    if (m_page.resultLabel)
        m_page.resultLabel->clear();
    if (m_measurementTimer)
        m_measurementTimer->start(m_page.measurementIntervalMs);
    form->stackedWidget->setCurrentWidget(m_page.page);
}

bool OldPageCycle::readConfiguration()
{
    // Nothing could go out: the page keeps what it holds, and so do its panels.
    if (refusedBehindCut())
        return false;
    // What the read shows replaces what the page shows: no edit meanwhile.
    const EditFreeze::Hold held(m_freeze, editAreas());
    if (m_page.beforeRead)
        m_page.beforeRead();
    // A radio panel holds device values only for the read that loaded it: a tab
    // this read does not load must not send what an earlier device held.
    if (m_page.page) {
        for (OldRadioPanel *panel : m_page.page->findChildren<OldRadioPanel *>())
            panel->dropHeld();
    }
    const int size = OldHidFrame::imageSize(m_page.reports);
    const auto received = [this, size] {
        return QByteArray(reinterpret_cast<const char *>(m_window->receiveImage()), size);
    };
    // An identity block is no configuration: the exchange takes it for no other reply.
    const bool read = requestAgreed(OldHidFrame::ReadConfiguration);
    const QByteArray image = received();
    if (!read) {
        // What the receive image holds is not this device's configuration, and
        // what the page shows may be an earlier device's.
        m_configuration.clear();
        m_unread = true;
        return false;
    }
    m_unread = false;
    m_configuration = image;
    memcpy(m_window->receiveImage(), image.constData(), size_t(size));
    if (m_page.decode)
        m_page.decode(m_window->receiveImage());
    // What this read shows is what later edits start from, whatever a range cut before.
    if (m_page.page)
        RangeKeeper::forgetWithin(m_page.page);
    return true;
}

void OldPageCycle::progress()
{
    QProgressBar *bar = m_page.progressBar;
    if (!bar)
        return;
    bar->setValue(bar->value() < 100 ? bar->value() + 1 : 0);
}

void OldPageCycle::measure()
{
    // One exchange at a time: a write, its box, a read or another request's wait
    // for a late reply is under way.
    if (m_window->isBusy() || !m_page.showMeasurement || m_window->requestCut())
        return;
    if (m_page.writeButton)
        m_page.writeButton->setEnabled(false);
    // While the last reply is still owed the request would wait for it: the
    // tick measures nothing.
    if (!m_window->replyOwed() && requestAgreed(OldHidFrame::ReadMeasurement))
        m_page.showMeasurement(m_window->receiveImage());
    if (m_page.writeButton)
        m_page.writeButton->setEnabled(true);
}

void OldPageCycle::write()
{
    Command command;
    command.command = OldHidFrame::WriteConfiguration;
    command.button = m_page.writeButton;
    command.progressIntervalMs = m_page.progressIntervalMs;
    command.withClock = m_page.clock;
    command.encode = m_page.encode;
    command.invalidTitle = m_page.invalidTitle;
    command.done = m_page.written;
    run(command);
}

void OldPageCycle::run(const Command &command)
{
    if (m_writing || m_window->isBusy() || !m_page.page)
        return;
    // What an earlier cut request came to counts first: this operation starts from it.
    QPointer<OldPageCycle> self(this);
    concludeCut(true);
    if (!self || m_window->isBusy())
        return;
    // The device still waits for the rest of a cut request: nothing of this
    // operation may go out, so nothing of the page moves for it.
    if (refusedBehindCut())
        return;
    if (command.encode)
        EditInProgress::finish(m_window);
    // Another exchange may have started while the edit ended.
    if (m_window->isBusy())
        return;
    m_writing = true;
    // No edit from here to the outcome (the box that refuses it, the answer, or
    // "Pending" and then the conclusion) and what follows it: what the page shows
    // then is what the device holds, or what the user set for a Write refused.
    const EditFreeze::Hold held(m_freeze, editAreas());
    // From building the request to its answer (or the box that refuses it).
    std::optional<OldHidFrame::Operation> operation;
    operation.emplace(m_window->operation());
    QPointer<OldPageCycle> alive(this);
    const QDateTime now = m_clock();
    quint8 *transmit = m_window->transmitImage();
    memset(transmit, 0, MainWindowOld::ImageSize);

    for (OldRadioPanel *panel : m_page.page->findChildren<OldRadioPanel *>())
        panel->beginWrite();
    // A configuration built from a page that could not read the device would
    // carry an earlier device's values, or none of this one's.
    const bool unread = command.encode && m_unread;
    const QString refusal = command.encode && !unread ? command.encode(transmit) : QString();
    if (unread || !refusal.isEmpty()) {
        m_shown = ++m_results;
        if (m_page.resultLabel)
            m_page.resultLabel->setText(m_page.invalidResult);
        if (unread) {
            refuseUnread(m_window);
        } else {
            QMessageBox box(QMessageBox::Warning, command.invalidTitle, refusal, QMessageBox::Ok, m_window);
            box.setDefaultButton(QMessageBox::Ok);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        if (!alive)
            return;
        if (m_page.resultLabel)
            m_page.resultLabel->clear();
        m_writing = false;
        return;
    }

    transmit[0] = 0;
    transmit[1] = command.command;
    if (command.withClock)
        OldHidFrame::putClock(transmit, now);
    QAbstractButton *button = command.button;
    if (button)
        button->setEnabled(false);
    ++m_sent;
    m_shown = ++m_results;
    if (m_page.resultLabel)
        m_page.resultLabel->setText(QStringLiteral("Configuration..."));
    if (m_measurementTimer)
        m_measurementTimer->stop();

    const auto reports = quint8(m_page.reports);
    const QByteArray image(reinterpret_cast<const char *>(transmit), OldHidFrame::imageSize(m_page.reports));
    // A write that sends the device's configuration back unchanged (a mode no tab
    // shows goes back as read) leaves it holding what the panels hold. The fields
    // follow the command byte, or the clock in bytes 2 to 9.
    const int fields = command.withClock ? 10 : 2;
    const bool unchanged = m_configuration.size() == image.size() && m_configuration.mid(fields) == image.mid(fields);
    Sent what;
    what.command = command.command;
    what.image = image;
    what.factory = command.factory;
    what.changes = command.command == OldHidFrame::WriteConfiguration && !unchanged;
    for (OldRadioPanel *panel : m_page.page->findChildren<OldRadioPanel *>()) {
        what.panels << qMakePair(QPointer<OldRadioPanel>(panel), panel->sentHeld());
        if (what.changes)
            panel->writeGoesOut();
    }
    // A reply an earlier exchange still owes is awaited before the request, the
    // window going on meanwhile as while the answer is awaited.
    if (m_progressTimer)
        m_progressTimer->start(command.progressIntervalMs);
    const int sent = m_window->writeHidFrame(transmit, reports, 1);
    // Only some reports of it went out: the device acts on it once its rest goes.
    const bool cut = alive && sent > 0 && sent < complete() && m_window->requestCut();
    // None went out: the device still waits for the rest of an earlier request.
    const bool behindCut = alive && sent == 0 && m_window->requestCut();
    if (behindCut) {
        // Nothing of it went out: the cut request's outcome is still the last one to
        // tell, on the page's result too.
        --m_sent;
        m_shown = --m_results;
    }
    int received = 0;
    if (alive && sent == complete())
        received = m_window->readHidFrame(m_window->receiveImage(), reports, 1);
    // The exchange processed events: the window may have gone meanwhile.
    if (!alive)
        return;
    // The rest of an earlier cut request went out before this one: what the
    // device made of it comes before what it makes of this one.
    concludeCut(false);
    bool accepted = received == complete() && m_window->receiveImage()[1] == 0;
    // Out of step, the acknowledge read may be an earlier request's: the device
    // itself must hold what the operation leaves, or it counts as failed.
    const bool checked = accepted && !m_window->linkInStep();
    const int strays = m_window->unreadReports();
    if (checked) {
        QByteArray expected;
        if (command.command == OldHidFrame::WriteConfiguration)
            expected = image;
        else if (command.command == OldHidFrame::RestoreDefaults)
            expected = command.factory;
        // A restore's request has no clock, but the factory image's fields start
        // where the page's configuration does.
        accepted = holdsOnDevice(expected, command.command == OldHidFrame::RestoreDefaults && m_page.clock ? 10 : fields);
        if (!alive)
            return;
        // A reply that came for nobody meanwhile may be the operation's own (a
        // refusal): what the device holds then does not tell it took the request.
        accepted = accepted && m_window->unreadReports() == strays;
        qCDebug(lcLegacy) << "command" << command.command << "checked on the device:" << accepted;
    }
    const bool unknown = checked && !accepted;
    if (m_progressTimer)
        m_progressTimer->stop();
    // Again with its previous interval: a page may have changed it.
    if (m_measurementTimer)
        m_measurementTimer->start();
    // The write button of a measuring page returns with the next measurement.
    if (button && (!m_measurementTimer || button != m_page.writeButton))
        button->setEnabled(true);
    if (m_page.progressBar)
        m_page.progressBar->setValue(0);

    // A cut request is answered once its rest went out.
    if (!cut)
        answered(what, accepted);
    if (m_page.resultLabel)
        m_page.resultLabel->setText(accepted ? QStringLiteral("OK") : cut ? pendingResult() : m_page.failedResult);
    if (cut) {
        m_cutOutcome->cut(m_shown, m_sent, builtForCut(command, what));
        m_window->whenCutAnswered(m_cutOutcome, [outcome = m_cutOutcome](bool known, const QByteArray &reply) {
            outcome->answered(known, reply);
        });
        showStatus(cutText(m_window->cutReportsTaken(), m_page.reports));
    } else if (behindCut) {
        showStatus(behindCutText());
    }
    m_writing = false;
    // What follows (a read-back) is an operation of its own.
    operation.reset();
    if (command.done)
        command.done(accepted);
    // A restore the device may or may not have made: the page shows what the
    // device holds, or knows nothing.
    if (alive && unknown && command.command == OldHidFrame::RestoreDefaults)
        readConfiguration();
}
