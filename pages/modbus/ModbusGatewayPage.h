#ifndef MODBUSGATEWAYPAGE_H
#define MODBUSGATEWAYPAGE_H

#include <QByteArray>
#include <QList>
#include <QString>

#include "pages/common/OrqPage.h"
#include "pages/modbus/RsParameters.h"

class ModbusFrameTreeView;
class WdgUartTerm;

// What the pages of both Modbus gateway generations share around their frame table:
// the stop bits that follow parity and data bits, the "Delete all" and "Add" buttons,
// the tree's test request sent through the terminal with the page's Modbus time-out,
// the statistics run again on every change of the frames, and the terminal, which
// never polls while the page is busy with the device. Also the
// parameters both have (keep alive, serial line, Modbus time-out, radio configuration,
// the frames) and their radio set-up: LoRaWAN class C only.
class ModbusGatewayPage : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    void prepareUpdate() override;
    // The frame counts and radio load line, and the limits it sets.
    virtual void updateStatistics() = 0;

    // Parameter 3 as the page's keep-alive binding writes it: a code the combo has no
    // item for goes back as it was read.
    OrqParam keepAliveCode() const;

public slots:
    void on_comboBox_RsParity_currentTextChanged(const QString &arg1);
    void on_comboBox_RsDatabit_currentTextChanged(const QString &arg1);
    void on_pushButton_MmDeleteFrameP1_clicked();
    void on_pushButton_MmAddFrameP1_clicked();
    void onTreeView_Mm_testMmFrame(const QByteArray &frame);
    void onTreeView_Mm_nbFrameChanged(int nbFrame);
    void on_doubleSpinBox_TimeoutMaster_valueChanged(double arg1);
    void on_cfgApplyToDeviceEnd();

protected:
    // Parameters both generations have at the same ids.
    enum GatewayParam : quint8 {
        KeepAliveId = 3,
        RadioConfigurationId = 4,
        RsParamsId = 10,
        MasterTimeoutId = 13,
        FirstFrameId = 15,
    };
    // The gateway's serial line: bytes to send, and the bytes it received.
    static constexpr quint8 SerialSendCommand = 10;
    static constexpr quint8 SerialReceiveCommand = 11;

    struct Gateway
    {
        ModbusFrameTreeView *tree = nullptr;
        WdgUartTerm *terminal = nullptr;
        RsParameters::Combos serial;
        // Translation context of the page's form.
        const char *context = nullptr;
    };
    // Called by setupForm() right after the form is built; connects the tree and gives
    // the radio set-up both generations share.
    Setup setGateway(const Gateway &gateway);
    // Keep alive, serial line, Modbus time-out and `frames` frame parameters from `firstFrame`.
    void defineGatewayParams(quint8 firstFrame, int frames);
    // The radio configuration; anything else is logged as not shown.
    void decodeValue(const OrqParam &param) override;
    OrqParam radioConfigurationParam() const;
    // The head of the statistics line: the frame count out of its maximum.
    QString framesText(quint32 frames, quint32 maxFrames) const;
    // Shows the frame parameters in the tree and tells what did not fit; false when the
    // page went while the message was open.
    bool showFrames(const QList<OrqParam> &frames);
    const RsParameters::Combos &serialCombos() const { return m_gateway.serial; }
    // First thing in a page's destructor, while the form is still there: no poll,
    // terminal read or tree signal reaches the page as it goes.
    void stopGateway();

private:
    void coupleStopBits(const QComboBox *parity);

    Gateway m_gateway;
};

#endif
