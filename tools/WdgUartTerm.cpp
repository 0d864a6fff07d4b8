#include "tools/WdgUartTerm.h"

#include "device/OrqObject.h"

WdgUartTerm::WdgUartTerm(QWidget *parent) : QWidget(parent) {}

void WdgUartTerm::setDevice(OrqObject *device, quint8 txCmd, quint8 rxCmd, bool startPolling)
{
    m_device = device;
    m_txCmd = txCmd;
    m_rxCmd = rxCmd;
    if (!startPolling)
        return;
    if (!device || rxCmd == 0)
        m_pollTimer.stop();
    else
        m_pollTimer.start(int(m_pollInterval));
}
