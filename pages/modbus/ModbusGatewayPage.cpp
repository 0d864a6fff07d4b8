/*
 * Ties a frame tree, a serial terminal and the serial combos, all reached through m_gateway, to
 * the page that shows them. setGateway() has to run before the slots that use these pointers, as
 * they are not checked for null. The tree's signals come back as slots: a test request goes on to
 * the terminal, a new frame count runs the statistics again. Polling is paused by prepareUpdate()
 * and resumed when cfgApplyToDeviceEnd arrives. The page may be destroyed while a message box is
 * open, so the code that opens one watches the page through a QPointer.
 */
#include "pages/modbus/ModbusGatewayPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include "link/LogCategories.h"
#include "pages/modbus/ModbusFrameTreeView.h"
#include "tools/WdgUartTerm.h"
#include "widgets/ItemCodes.h"

OrqPage::Setup ModbusGatewayPage::setGateway(const Gateway &gateway)
{
    m_gateway = gateway;
    gateway.terminal->setSkipWhileDeviceBusy(true);
    connect(gateway.tree, &ModbusFrameTreeView::testModbusFrame, this,
            &ModbusGatewayPage::onTreeView_Mm_testMmFrame);
    connect(gateway.tree, &ModbusFrameTreeView::nbFramChanged, this,
            &ModbusGatewayPage::onTreeView_Mm_nbFrameChanged);
    connect(this, &OrqObject::cfgApplyToDeviceEnd, this, &ModbusGatewayPage::on_cfgApplyToDeviceEnd);

    Setup s;
    // LoRaWAN class C only; no local, repeater or LTE-M mode, no technology switch offer.
    s.classChoice = 32;
    s.loRaSigfoxSwitch = false;
    // The gateway takes a new technology without a restart from the page.
    s.technologySlots = false;
    s.restartOnTechnologyChange = false;
    return s;
}

void ModbusGatewayPage::defineGatewayParams(quint8 firstFrame, int frames)
{
    defineParam(KeepAliveId, tr("Keep alive"), tr("Can't set keep alive"), false);
    defineParam(RsParamsId, tr("RS parameters"), tr("One or several serial parameters are bad"),
                false);
    defineParam(MasterTimeoutId, tr("Modbus master timeout"), QString(), false);
    // Ids start at firstFrame while the texts count from 1: with firstFrame 15, id 15 is frame 1
    // and id 16 is frame 2. The id is cut to a byte, so firstFrame + frames - 1 must not pass 255.
    for (int k = 0; k < frames; ++k)
        defineParam(quint8(firstFrame + k), tr("Modbus master frame %1").arg(k + 1),
                    tr("Bad configuration of frame %1").arg(k + 1), true);
}

void ModbusGatewayPage::decodeValue(const OrqParam &param)
{
    if (param.param() == RadioConfigurationId) {
        decodeRadioConfig(param);
        return;
    }
    qCDebug(lcModbus) << "parameter" << param.param() << "of" << param.size() << "bytes not shown";
}

OrqParam ModbusGatewayPage::keepAliveCode() const
{
    return bound(KeepAliveId);
}

OrqParam ModbusGatewayPage::radioConfigurationParam() const
{
    // setup().radio is used unchecked and must be set by the time this is called.
    return OrqParam(RadioConfigurationId, setup().radio->radioConfigBytes(), quint8(0));
}

QString ModbusGatewayPage::framesText(quint32 frames, quint32 maxFrames) const
{
    return tr(" Modbus Frames: ") + QString::number(frames) + QLatin1Char('/')
           + QString::number(maxFrames) + QStringLiteral(", ");
}

bool ModbusGatewayPage::showFrames(const QList<OrqParam> &frames)
{
    // Must be taken before the warning opens, since a destroyed page could not be asked
    // afterwards. A caller that gets false must not touch the page again.
    QPointer<ModbusGatewayPage> self(this);
    m_gateway.tree->fromParams(frames);
    const QStringList problems = m_gateway.tree->lastProblems();
    if (problems.isEmpty())
        return true;
    showWarning(tr("Modbus frames"),
                tr("Some frame parameters do not fit the frame records; what did not fit was "
                   "ignored:\n\n")
                    + problems.join(QLatin1Char('\n')));
    return !self.isNull();
}

void ModbusGatewayPage::prepareUpdate()
{
    m_gateway.terminal->pausePolling();
}

// Runs after a change of parity or of data bits and looks at both, so the order of the changes
// does not matter. No parity with data bits index 0 forces stop bits index 1; parity with data
// bits index 1 forces index 0. Other pairs leave the choice to the user, starting from the index
// already there.
void ModbusGatewayPage::coupleStopBits(const QComboBox *parity)
{
    QComboBox *stop = m_gateway.serial.stopBits;
    // Unlocked first, or the lock of an earlier pair would outlast it.
    stop->setEnabled(true);
    const int dataBits = m_gateway.serial.dataBits->currentIndex();
    // Parity "None" carries the code 0.
    const bool none = ItemCodes::current(parity) == 0;
    if (none && dataBits == 0) {
        stop->setCurrentIndex(1);
        stop->setEnabled(false);
    } else if (!none && dataBits == 1) {
        stop->setCurrentIndex(0);
        stop->setEnabled(false);
    }
}

void ModbusGatewayPage::stopGateway()
{
    stopPoll();
    m_gateway.terminal->pausePolling();
    // Drops the connections made in setGateway(), so a late nbFramChanged cannot end in
    // updateStatistics(), which is pure virtual in this class, once the derived page is gone.
    m_gateway.tree->disconnect(this);
}

void ModbusGatewayPage::on_comboBox_RsParity_currentTextChanged(const QString &)
{
    coupleStopBits(m_gateway.serial.parity);
}

void ModbusGatewayPage::on_comboBox_RsDatabit_currentTextChanged(const QString &)
{
    coupleStopBits(m_gateway.serial.parity);
}

void ModbusGatewayPage::on_pushButton_MmDeleteFrameP1_clicked()
{
    if (m_gateway.tree->frameCount() <= 0)
        return;
    QPointer<ModbusGatewayPage> self(this);
    QMessageBox::StandardButton answer = QMessageBox::No;
    {
        // The guard covers the box only; it is released before clearFrames() changes the rows.
        const BusyGuard busy(this);
        answer = QMessageBox::question(this, tr("Delete all frames"),
                                       tr("Are you sure to delete all frames ?"),
                                       QMessageBox::Yes | QMessageBox::No);
    }
    // The page is tested first because m_gateway goes with it.
    if (self && answer != QMessageBox::No)
        m_gateway.tree->clearFrames();
}

void ModbusGatewayPage::on_pushButton_MmAddFrameP1_clicked()
{
    m_gateway.tree->addRadioFrame();
}

void ModbusGatewayPage::onTreeView_Mm_testMmFrame(const QByteArray &frame)
{
    if (isOffline()) {
        showStatus(tr("No device connected: the Modbus request was not sent."));
        return;
    }
    const BusyGuard busy(this);
    m_gateway.terminal->sendModbus(frame);
}

void ModbusGatewayPage::onTreeView_Mm_nbFrameChanged(int)
{
    updateStatistics();
}

void ModbusGatewayPage::on_doubleSpinBox_TimeoutMaster_valueChanged(double arg1)
{
    // Scaled by 1000 and rounded, so 0.25 gives 250; a negative value becomes 0 instead of
    // wrapping to a huge unsigned number.
    m_gateway.terminal->setTimeout(quint32(qMax(0LL, qRound64(arg1 * 1000.0))));
}

void ModbusGatewayPage::on_cfgApplyToDeviceEnd()
{
    m_gateway.terminal->resumePolling();
}
