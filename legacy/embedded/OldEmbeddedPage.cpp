#include "legacy/embedded/OldEmbeddedPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <optional>

#include "device/EditFreeze.h"
#include "legacy/OldCutOutcome.h"
#include "legacy/OldPageCycle.h"
#include "legacy/radio/OldRadioPanel.h"
#include "link/LogCategories.h"

OldEmbeddedPage::OldEmbeddedPage(int reports, QWidget *parent)
    : QWidget(parent), m_reports(qBound(1, reports, int(OldHidFrame::MaxReports))), m_progressTimer(new QTimer),
      m_freeze(new EditFreeze(this)),
      m_cutOutcome(new OldCutOutcome(
          this, [this] { return m_link && (m_operating || m_link->isBusy()); }, [this] { concludeCut(true); },
          [this](const OldCutOutcome::Built &built) -> std::optional<QByteArray> {
              // Told by what the device holds: a read it took, of whole images that agree.
              quint8 held[ImageSize];
              if (!m_link || built.expected.isEmpty())
                  return std::nullopt;
              if (!askAgreed(OldHidFrame::ReadConfiguration, held) || held[1] != 0) {
                  // Neither what it held nor what the Write set is known: nothing is
                  // written until a read succeeds.
                  m_unread = true;
                  return std::nullopt;
              }
              return QByteArray(reinterpret_cast<const char *>(held), imageBytes());
          },
          [this](const QString &text) { showStatus(text); }))
{
    connect(m_progressTimer, &QTimer::timeout, this, &OldEmbeddedPage::SetprogressBarConfigurer);
}

OldEmbeddedPage::~OldEmbeddedPage()
{
    delete m_progressTimer;
}

void OldEmbeddedPage::setLink(Hid *link, QStatusBar *bar)
{
    m_link = link;
    m_statusBar = bar;
    // A cut request belongs to the device it was sent to.
    m_cutOutcome->forget();
    if (!link)
        m_kept.forget();
}

void OldEmbeddedPage::attachDevice(Hid *link, QStatusBar *bar)
{
    setLink(link, bar);
    resultLabel()->clear();
    readConfiguration();
    attached();
}

void OldEmbeddedPage::detachDevice()
{
    setLink(nullptr, nullptr);
    detached();
}

bool OldEmbeddedPage::ask(quint8 command, quint8 *answer)
{
    // Another exchange waits: a slot of its wait brought us here.
    if (!m_link || m_link->isBusy())
        return false;
    const OldHidFrame::Operation operation = m_link->operation();
    return exchange(command, answer, false);
}

bool OldEmbeddedPage::exchange(quint8 command, quint8 *answer, bool pumpEvents, int *written)
{
    // A request carries its command only: nothing of an earlier image goes out.
    quint8 request[ImageSize] = {};
    request[1] = command;
    memset(answer, 0, ImageSize);
    const int sent = m_link->write(request, quint8(m_reports));
    if (written)
        *written = sent;
    if (sent != exchangeBytes()) {
        qCDebug(lcLegacy) << "request" << command << "not sent whole";
        return false;
    }
    if (m_link->read(answer, quint8(m_reports), pumpEvents ? 1 : 0) != exchangeBytes()) {
        qCDebug(lcLegacy) << "answer to request" << command << "incomplete";
        return false;
    }
    return true;
}

bool OldEmbeddedPage::askAgreed(quint8 command, quint8 *answer)
{
    if (!ask(command, answer))
        return false;
    if (!m_link || m_link->inStep())
        return true;
    // Out of step, a whole reply may be an earlier request's: it counts only when
    // a second request gets it again.
    quint8 again[ImageSize];
    return ask(command, again) && memcmp(answer, again, size_t(imageBytes())) == 0;
}

bool OldEmbeddedPage::readImage(quint8 *answer)
{
    m_unread = !(askAgreed(OldHidFrame::ReadConfiguration, answer) && answer[1] == 0);
    return !m_unread;
}

bool OldEmbeddedPage::writeConfiguration(const quint8 *image, QLabel *result, QProgressBar *bar,
                                         const QList<QPushButton *> &buttons)
{
    if (!m_link || m_operating || m_link->isBusy())
        return false;
    // What an earlier cut request came to counts first: this write starts from it.
    QPointer<OldEmbeddedPage> self(this);
    concludeCut(true);
    if (!self || !m_link || m_operating || m_link->isBusy() || refusedBehindCut())
        return false;
    // No edit from the click to the outcome (the box that refuses it, the answer, or
    // "Pending" and then the conclusion).
    const EditFreeze::Hold held(m_freeze, {this});
    if (refusedUnread())
        return false;
    m_operating = true;
    std::optional<OldHidFrame::Operation> operation;
    operation.emplace(m_link->operation());
    // A second click would start an exchange inside this one's wait.
    for (QPushButton *button : buttons)
        button->setEnabled(false);
    ++m_sent;
    m_shown = ++m_results;
    result->setText(QStringLiteral("Configuration..."));
    m_progressBar = bar;
    quint8 built[ImageSize];
    memcpy(built, image, ImageSize);
    m_kept.restoreUntouched(built);
    // What the controls show as the image goes out: the user may edit while the
    // acknowledgement is awaited, and those edits are not in what was sent.
    const QVector<QVariant> shown = m_kept.shownNow();
    built[0] = 0;
    built[1] = OldHidFrame::WriteConfiguration;
    quint8 answer[ImageSize] = {};
    bool whole = false;
    // Sending sets each report's number slot to 0 in what it sends: what is kept
    // is the image as built.
    quint8 wire[ImageSize];
    memcpy(wire, built, ImageSize);
    // Keys pressed while the answer is awaited start from the radio sent.
    for (OldRadioPanel *panel : findChildren<OldRadioPanel *>())
        panel->writeGoesOut();
    m_progressTimer->start(1);
    // A reply still owed is awaited before the request, events going on.
    const int written = m_link->write(wire, quint8(m_reports), 1);
    if (written == exchangeBytes() && m_link)
        whole = m_link->read(answer, quint8(m_reports), 1) == exchangeBytes();
    // The rest of an earlier cut request went out before this one.
    concludeCut(false);
    m_progressTimer->stop();
    if (bar)
        bar->setValue(0);
    bool accepted = whole && answer[1] == 0;
    // Out of step, the acknowledge may be an earlier request's: the device itself
    // must hold what was sent, or the write counts as failed.
    if (accepted && m_link && !m_link->inStep()) {
        quint8 held[ImageSize];
        const int unread = m_link->unreadReports();
        // A refusal's acknowledge may carry the very bytes sent (zeros): only a
        // read the device took tells what it holds. A reply that came for nobody
        // before that read may be the write's own refusal.
        accepted = exchange(OldHidFrame::ReadConfiguration, held, true) && m_link && held[1] == 0
                   && m_link->unreadReports() == unread && memcmp(held + 2, built + 2, size_t(imageBytes() - 2)) == 0;
        qCDebug(lcLegacy) << "configuration write checked on the device:" << accepted;
    }
    if (!accepted)
        qCDebug(lcLegacy) << "configuration write" << (whole ? "refused" : "incomplete");
    OldCutOutcome::Built sent;
    sent.command = OldHidFrame::WriteConfiguration;
    sent.expected = QByteArray(reinterpret_cast<const char *>(built), imageBytes());
    QList<QPointer<OldRadioPanel>> panels;
    for (OldRadioPanel *panel : findChildren<OldRadioPanel *>())
        panels << panel;
    sent.after = [this, image = sent.expected, shown, panels](bool accepted, bool, bool) {
        writeAnswered(image, shown, panels, accepted);
    };
    // A cut request is answered once its rest went out.
    if (!isCut(written))
        sent.after(accepted, true, true);
    showSent(result, accepted, written, sent);
    for (QPushButton *button : buttons)
        button->setEnabled(true);
    m_operating = false;
    operation.reset();
    operationEnded();
    return accepted;
}

bool OldEmbeddedPage::refusedUnread()
{
    if (!m_unread)
        return false;
    OldPageCycle::refuseUnread(this);
    return true;
}

void OldEmbeddedPage::restoreDefaults(QLabel *result)
{
    if (!m_link || m_operating || m_link->isBusy())
        return;
    QPointer<OldEmbeddedPage> self(this);
    concludeCut(true);
    if (!self || !m_link || m_operating || m_link->isBusy() || refusedBehindCut())
        return;
    // No edit until what the device holds after it shows.
    const EditFreeze::Hold held(m_freeze, {this});
    quint8 answer[ImageSize];
    ++m_sent;
    m_shown = ++m_results;
    int written = 0;
    bool answered = false;
    {
        const OldHidFrame::Operation operation = m_link->operation();
        // The acknowledgement is looked at: a refusal is no restore.
        answered = exchange(OldHidFrame::RestoreDefaults, answer, false, &written) && answer[1] == 0;
    }
    if (!self)
        return;
    concludeCut(false);
    // Out of step, the acknowledge may be an earlier request's, and the page does
    // not know the defaults to find them on the device: no restore is claimed.
    const bool sure = m_link && m_link->inStep();
    const bool accepted = answered && sure;
    OldCutOutcome::Built sent;
    sent.command = OldHidFrame::RestoreDefaults;
    // What the device holds after a restore, or not known, is shown.
    sent.then = [this](bool accepted, bool known, bool last) {
        if ((accepted || !known) && last && m_link)
            readConfiguration();
    };
    showSent(result, accepted, written, sent);
    // What the device holds now is shown, or the page writes nothing until a read succeeds.
    if (answered && m_link)
        readConfiguration();
    // A page's timer that gave way to the restore or its read starts again.
    operationEnded();
}

void OldEmbeddedPage::writeAnswered(const QByteArray &image, const QVector<QVariant> &shown,
                                    const QList<QPointer<OldRadioPanel>> &panels, bool accepted)
{
    // A page detached during the wait has no device to keep anything of.
    if (accepted && m_link)
        m_kept.keep(reinterpret_cast<const quint8 *>(image.constData()), imageBytes(), shown);
    for (const QPointer<OldRadioPanel> &panel : panels) {
        if (panel)
            panel->writeAnswered(accepted);
    }
}

bool OldEmbeddedPage::isCut(int written) const
{
    // Only some reports of the request went out: the device acts on it once its rest goes.
    return m_link && written > 0 && written < exchangeBytes() && m_link->requestCut();
}

void OldEmbeddedPage::showSent(QLabel *result, bool accepted, int written, OldCutOutcome::Built cut)
{
    const bool cutNow = isCut(written);
    result->setText(accepted ? QStringLiteral("OK") : cutNow ? OldPageCycle::pendingResult() : QStringLiteral("Echec"));
    if (cutNow) {
        cut.result = result;
        cut.failedResult = QStringLiteral("Echec");
        // The page takes no edit until the rest went out and its outcome shows.
        cut.hold = std::make_shared<EditFreeze::Hold>(m_freeze, QList<QWidget *>{this});
        m_cutOutcome->cut(m_shown, m_sent, std::move(cut));
        m_link->whenCutAnswered(m_cutOutcome, [outcome = m_cutOutcome](bool known, const QByteArray &reply) {
            outcome->answered(known, reply);
        });
        showStatus(OldPageCycle::cutText(m_link->cutReportsTaken(), m_reports));
    } else if (m_link && written == 0 && m_link->requestCut()) {
        // None went out: the device still waits for the rest of an earlier request,
        // whose outcome is still the last one to tell, on its result too.
        --m_sent;
        m_shown = --m_results;
        showStatus(OldPageCycle::behindCutText());
    }
}

void OldEmbeddedPage::showStatus(const QString &text)
{
    if (m_statusBar)
        m_statusBar->showMessage(text);
}

void OldEmbeddedPage::concludeCut(bool idle)
{
    m_cutOutcome->conclude(m_sent, m_shown, idle);
}

bool OldEmbeddedPage::refusedBehindCut()
{
    if (!m_link || !m_link->requestCut())
        return false;
    qCDebug(lcLegacy) << "operation refused: the device still waits for the rest of a cut request";
    showStatus(OldPageCycle::behindCutText());
    return true;
}

void OldEmbeddedPage::SetprogressBarConfigurer()
{
    if (!m_progressBar)
        return;
    const int value = m_progressBar->value();
    m_progressBar->setValue(value < 100 ? value + 1 : 0);
}
