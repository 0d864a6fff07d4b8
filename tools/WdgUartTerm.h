#ifndef WDGUARTTERM_H
#define WDGUARTTERM_H

#include <QPointer>
#include <QTimer>
#include <QWidget>

class OrqObject;

// Terminal to a UART behind the device, carried by two device commands
// (transmit, and a polled receive).
class WdgUartTerm : public QWidget
{
    Q_OBJECT
public:
    explicit WdgUartTerm(QWidget *parent = nullptr);

    void setDevice(OrqObject *device, quint8 txCmd, quint8 rxCmd, bool startPolling);

private:
    QPointer<OrqObject> m_device;
    quint8 m_txCmd = 0;
    quint8 m_rxCmd = 0;
    quint32 m_pollInterval = 500;
    QTimer m_pollTimer;
};

#endif
