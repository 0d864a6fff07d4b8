#ifndef ORQRAILMOD_H
#define ORQRAILMOD_H

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

#include "pages/modbus/ModbusGatewayPage.h"

namespace Ui {
class OrqRailMod;
}

// Page of the first-generation DIN-rail Modbus master gateway (model 6): serial line,
// Modbus time-out, statement period, keep-alive, LoRaWAN pairing and (from 3.3.7) the
// radio settings; the table of Modbus reads grouped into radio frames with the frame
// counts and radio load the technology allows; and a terminal on the gateway's serial
// line ("Debug Rs") to try a read. No live values: the page poll never runs; the
// terminal polls the line between configuration exchanges.
class OrqRailMod : public ModbusGatewayPage
{
    Q_OBJECT
public:
    using ModbusGatewayPage::ModbusGatewayPage;

    static constexpr const char *Context = "OrqRailMod";

    ~OrqRailMod() override;

    void setValues(QList<OrqParam> &params) override;
    void getValues() override;
    bool tookAsOwn(quint8 id, quint32 listRev) const override;

    // Parameter 3 to the page's keep-alive combo (-1: not parameter 3).
    int setKeepAliveCode(const OrqParam &param);
    // Parameter 10 from the serial combos, and back (-1: not parameter 10).
    OrqParam encodeRsParameters() const;
    int decodeRsParameters(const OrqParam &param);

    void updateStatistics() override;

    quint32 maxFrames() const { return m_maxFrames; }
    quint32 maxRadioFramesPerHour() const { return m_maxRadioFramesPerHour; }
    quint32 minPeriod() const { return m_minPeriod; }
    quint8 frameIdOffset() const { return m_frameIdOffset; }
    // Radio frame payload of the module and firmware, 0 for a module without frames.
    int radioPayload() const;

public slots:
    void on_spinBox_MmSp1M_valueChanged(int arg1);
    void on_spinBox_MmSp1H_valueChanged(int arg1);

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    // A table of another layout is written from its rows, in this page's own.
    bool takesElsewhere(quint8 id) const override;

private:
    bool writesPairing() const;
    // The first id of the frame layout the frame parameters read were written in:
    // 15 from 3.3.5 on, 30 before.
    int layoutOf(const QList<OrqParam> &frames) const;
    // Shows the frame parameters read, at most the frames the page can write, and
    // says what it left out; false when the page went while a message was open.
    bool placeFrames(const QList<OrqParam> &frames);
    quint16 statementPeriod() const;

    Ui::OrqRailMod *ui = nullptr;
    std::unique_ptr<RsParameters> m_rs;
    quint32 m_maxFrames = 0;
    quint32 m_maxRadioFramesPerHour = 0;
    quint32 m_minPeriod = 10;
    quint8 m_frameIdOffset = 0;
    // The frame parameters of the table last shown when it came in another layout.
    QSet<quint8> m_otherLayoutIds;
};

#endif
