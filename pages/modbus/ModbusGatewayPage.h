#ifndef MODBUSGATEWAYPAGE_H
#define MODBUSGATEWAYPAGE_H

#include <QByteArray>
#include <QList>
#include <QString>

#include "pages/common/OrqPage.h"

class QComboBox;
class ModbusFrameTreeView;
class WdgUartTerm;

// What the pages of both Modbus gateway generations share around their frame table:
// the stop bits that follow parity and data bits, the "Delete all" and "Add" buttons,
// the tree's test request sent through the terminal with the page's Modbus time-out,
// the statistics run again on every change of the frames, and the terminal's polling,
// paused while the page exchanges its configuration with the device.
class ModbusGatewayPage : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    void prepareUpdate() override;
    // The frame counts and radio load line, and the limits it sets.
    virtual void updateStatistics() = 0;

public slots:
    void on_comboBox_RsParity_currentTextChanged(const QString &arg1);
    void on_comboBox_RsDatabit_currentTextChanged(const QString &arg1);
    void on_pushButton_MmDeleteFrameP1_clicked();
    void on_pushButton_MmAddFrameP1_clicked();
    void onTreeView_Mm_testMmFrame(const QByteArray &frame);
    void onTreeView_Mm_nbFrameChanged(int nbFrame);
    void on_doubleSpinBox_TimeoutMaster_valueChanged(double arg1);
    void on_cfgApplyToDeviceEnd();
    void on_cfgLoadFromDevice();

protected:
    struct Gateway
    {
        ModbusFrameTreeView *tree = nullptr;
        WdgUartTerm *terminal = nullptr;
        QComboBox *parity = nullptr;
        QComboBox *dataBits = nullptr;
        QComboBox *stopBits = nullptr;
        // Translation context of the page's form.
        const char *context = nullptr;
    };
    // Called by setupForm() right after the form is built; connects the tree.
    void setGateway(const Gateway &gateway);
    // Shows the frame parameters in the tree and tells what did not fit; false when the
    // page went while the message was open.
    bool showFrames(const QList<OrqParam> &frames);
    // First thing in a page's destructor, while the form is still there: no poll,
    // terminal read or tree signal reaches the page as it goes.
    void stopGateway();

private:
    void coupleStopBits(const QString &parity);

    Gateway m_gateway;
};

#endif
