/*
 * Runs a Bluetooth LE search that lasts until stop(), passing on found devices and reducing Qt's
 * errors to three kinds of failure. start() builds the agent on its first call and reuses it
 * afterwards; errors from the agent's signal and from a start that did not take both go through
 * onError.
 */
#include "link/QtBleScanner.h"

#include "link/LogCategories.h"

QtBleScanner::QtBleScanner(QObject *parent) : BleScanner(parent)
{
}

QtBleScanner::~QtBleScanner()
{
    stop();
}

void QtBleScanner::start()
{
    // The signals are connected once, along with the agent: connecting on every start would report
    // each device several times.
    if (!m_agent) {
        m_agent = new QBluetoothDeviceDiscoveryAgent(this);
        // Discovery runs until it is stopped.
        m_agent->setLowEnergyDiscoveryTimeout(0);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                &BleScanner::deviceDiscovered);
        connect(m_agent,
                QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(
                    &QBluetoothDeviceDiscoveryAgent::error),
                this, &QtBleScanner::onError);
    }
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // Without an adapter the agent refuses to start without a word.
    if (!m_agent->isActive())
        onError(m_agent->error());
}

void QtBleScanner::stop()
{
    if (m_agent)
        m_agent->stop();
}

void QtBleScanner::onError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    qCDebug(lcLink) << "Bluetooth LE discovery failed:" << error
                    << (m_agent ? m_agent->errorString() : QString());
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
        emit failed(Failure::NoAdapter);
        break;
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        emit failed(Failure::AdapterOff);
        break;
    // An agent left inactive with NoError also ends up here.
    default:
        emit failed(Failure::Failed);
        break;
    }
}
