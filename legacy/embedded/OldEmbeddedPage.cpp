#include "legacy/embedded/OldEmbeddedPage.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstring>

#include "app/LogCategories.h"

OldEmbeddedPage::OldEmbeddedPage(int reports, QWidget *parent)
    : QWidget(parent), m_reports(qBound(1, reports, int(OldHidFrame::MaxReports))), m_progressTimer(new QTimer)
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
}

bool OldEmbeddedPage::ask(quint8 command, quint8 *answer)
{
    if (!m_link)
        return false;
    // A request carries its command only: nothing of an earlier image goes out.
    quint8 request[ImageSize] = {};
    request[1] = command;
    memset(answer, 0, ImageSize);
    if (m_link->write(request, quint8(m_reports)) != exchangeBytes()) {
        qCDebug(lcLegacy) << "request" << command << "not sent whole";
        return false;
    }
    if (m_link->read(answer, quint8(m_reports), 0) != exchangeBytes()) {
        qCDebug(lcLegacy) << "answer to request" << command << "incomplete";
        return false;
    }
    return true;
}

OldEmbeddedPage::Outcome OldEmbeddedPage::writeAcknowledged(quint8 *image, QProgressBar *bar,
                                                            const QList<QPushButton *> &buttons)
{
    if (!m_link)
        return Outcome::Incomplete;
    m_operating = true;
    // A second click would start an exchange inside this one's wait.
    for (QPushButton *button : buttons)
        button->setEnabled(false);
    m_progressBar = bar;
    quint8 answer[ImageSize] = {};
    Outcome outcome = Outcome::Incomplete;
    const int written = m_link->write(image, quint8(m_reports));
    m_progressTimer->start(1);
    if (written == exchangeBytes() && m_link) {
        const int read = m_link->read(answer, quint8(m_reports), 1);
        if (read == exchangeBytes())
            outcome = answer[1] == 0 ? Outcome::Accepted : Outcome::Refused;
    }
    m_progressTimer->stop();
    if (bar)
        bar->setValue(0);
    for (QPushButton *button : buttons)
        button->setEnabled(true);
    m_operating = false;
    if (outcome != Outcome::Accepted)
        qCDebug(lcLegacy) << "configuration write" << (outcome == Outcome::Refused ? "refused" : "incomplete");
    operationEnded();
    return outcome;
}

void OldEmbeddedPage::SetprogressBarConfigurer()
{
    if (!m_progressBar)
        return;
    const int value = m_progressBar->value();
    m_progressBar->setValue(value < 100 ? value + 1 : 0);
}
