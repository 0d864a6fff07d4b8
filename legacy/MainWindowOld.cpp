#include "legacy/MainWindowOld.h"

#include <QStatusBar>
#include <QTimer>

#include <hidapi/hidapi.h>

#include "legacy/Hid.h"

MainWindowOld::MainWindowOld(QWidget *parent)
    : QWidget(parent), m_timeoutTimer(new QTimer), m_statusBar(new QStatusBar(this))
{
    connect(m_timeoutTimer, &QTimer::timeout, this, &MainWindowOld::InCaseOfTimeout);
    m_hid = new Hid(this, &m_device, &m_busy);
}

MainWindowOld::~MainWindowOld()
{
    delete m_hid;
    delete m_timeoutTimer;
    delete m_statusBar;
    // The window goes away with its device still attached (quit, language change).
    if (m_device)
        hid_close(m_device);
}

void MainWindowOld::Connexion()
{
    // Old devices are not probed yet: nothing is ever latched.
}

int MainWindowOld::writeHidFrame(quint8 *image, quint8 reportCount)
{
    const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, WriteTimeoutMs};
    return OldHidFrame::send(exchange, image, reportCount, OldHidFrame::FailedWrite::Stop);
}

int MainWindowOld::readHidFrame(quint8 *image, quint8 reportCount, int pumpEvents)
{
    const OldHidFrame::Exchange exchange{m_device, &m_busy, &m_timedOut, m_timeoutTimer, ReadTimeoutMs};
    return OldHidFrame::collect(exchange, image, reportCount, pumpEvents == 1);
}

void MainWindowOld::InCaseOfTimeout()
{
    m_timedOut = true;
}
