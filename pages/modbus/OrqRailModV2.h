#ifndef ORQRAILMODV2_H
#define ORQRAILMODV2_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

#include "pages/modbus/ModbusGatewayPage.h"
#include "pages/modbus/ModbusFrameV2.h"

namespace Ui {
class OrqRailModV2;
}

// Page of the second-generation DIN-rail Modbus master gateway (model 33): serial line,
// keep-alive, Modbus time-out, extended payload, radio settings, the table of Modbus
// reads grouped into radio frames with its radio load, and a terminal on the gateway's
// serial line ("Debug Rs") to try a read. No live values: the page poll never runs;
// the terminal polls the line between configuration exchanges.
class OrqRailModV2 : public ModbusGatewayPage
{
    Q_OBJECT
public:
    using ModbusGatewayPage::ModbusGatewayPage;

    using ModbusFrame = ModbusFrameV2;

    static constexpr int MaxFrames = 49;
    static constexpr int FrameIdOffset = 0;
    static constexpr const char *Context = "OrqRailModV2";

    ~OrqRailModV2() override;

    void setValues(QList<OrqParam> &params) override;
    void getValues() override;

    // Parameter 3 to the page's own keep-alive combo (-1: not parameter 3, or a code
    // without item, which shows no item).
    int setKeepAliveCode(const OrqParam &param);
    // Parameter 10 from the serial combos, and back (-1: not parameter 10).
    OrqParam encodeRsParameters() const;
    int decodeRsParameters(const OrqParam &param);

    void updateStatistics() override;
    int loadBudget() const { return m_loadBudget; }

public slots:
    void on_comboBox_ExtendedSize_currentIndexChanged(int index);
    void on_xevTypeChanged();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;

private:
    static bool isFrameId(quint8 id);
    // Radio payload of the tree: 12 under Sigfox, else 51, or 115 when the extended
    // size is not "Desactivated".
    void followRadioPayload();

    Ui::OrqRailModV2 *ui = nullptr;
    int m_loadBudget = 0;
    std::unique_ptr<RsParameters> m_rs;
};

#endif
