#ifndef WDGRADIOCFG_H
#define WDGRADIOCFG_H

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class OrqObject;
class DlgConfigMQTT;

namespace Ui {
class WdgRadioCfg;
}

// Radio technology of types 13 and 14 (parameter 5).
enum WdgRadioXevType_t : quint8 {
    XEV_TYPE_SIGFOX = 0,
    XEV_TYPE_LORAWAN = 1,
    XEV_TYPE_LTEM = 2,
    XEV_TYPE_OFF = 3
};
Q_DECLARE_METATYPE(WdgRadioXevType_t)

// Radio panel of the device pages: radio mode, class / zone / spreading factor,
// local channel, GPS and the cellular modem's MQTT files. Converts between its
// widgets and the radio configuration record (parameter 4).
class WdgRadioCfg : public QWidget
{
    Q_OBJECT
public:
    // Results of the modem tunnel operations.
    static constexpr int ModemOk = 0;
    static constexpr int ModemBadAnswer = -1;
    static constexpr int ModemLinkError = -2;
    static constexpr int ModemNoFile = -3;

    explicit WdgRadioCfg(QWidget *parent = nullptr);
    ~WdgRadioCfg() override;

    void setDevice(OrqObject *device, quint32 classChoice, bool localMode, bool compatRepeater,
                   bool lteAllowed, bool allowLteSwitch, bool allowLoRaSigfoxSwitch);

    QByteArray radioConfigBytes() const;
    int setRadioConfigBytes(QByteArray record);
    quint8 radioTechnology() const;
    void setRadioTechnology(quint8 technology);
    bool isLtemSelected() const;
    void setGpsActivated(bool activated);
    bool isGpsActivated() const;
    // For a device without the GPS setting: the box stays hidden under LTE-M too.
    void setGpsOffered(bool offered);

    // MQTT files of the cellular modem: device.conf as UTF-8 text, the certificates
    // and the key as the bytes they are. A null argument leaves that file untouched.
    int pullMqttConfig();
    int pushMqttConfig(QString deviceConfiguration, QByteArray authorityCertificate,
                       QByteArray deviceCertificate, QByteArray deviceKey);

    // Cellular modem file tunnel over device commands 0xF2, 6 and 7.
    int modemEnter();
    int modemSend(quint8 command, QByteArray data, quint32 timeoutMs);
    int modemRead(char *buffer, size_t capacity, quint32 timeoutMs);
    int modemPing(bool *ok);
    int modemFsInit();
    int modemFsTerminate();
    int modemFileExists(const char *name, bool *exists);
    int modemReadFile(const char *name, QByteArray *data);
    int modemWriteFile(const char *name, QByteArray data);

    // Waits of the modem transfers: a device or modem answer (2000 ms), the
    // modem preparation (15000 ms) and the install request (10000 ms).
    void setModemWaits(quint32 answerMs, quint32 enterMs, quint32 installMs);

signals:
    void wdgRadioXevTypeChanged();
    void wdgRadioModeChange();
    void confSet(QString deviceConfiguration, QByteArray authorityCertificate,
                 QByteArray deviceCertificate, QByteArray deviceKey);
    void LTEMSelected(bool isSelected);
    void ProgressBarUpdate(int percent);
    void preventOrqCommunications(bool prevent);
    void radioChange(WdgRadioXevType_t techno);

public slots:
    void on_comboBoxRadioMode_currentIndexChanged(int index);
    void on_pushButton_MQTTConfig_clicked();
    void on_confTerminated(QString deviceConfig, QByteArray authorityCertificate,
                           QByteArray deviceCertificate, QByteArray deviceKey);

private:
    int currentModeItem() const;
    int findModeItem(int item) const;
    void addModeItem(int item);
    void removeModeItem(int item);
    void setModeRowVisible(bool visible);
    void setSecondRowVisible(bool visible);
    void setChannelRowVisible(bool visible);
    void fillSecondList(int kind, quint32 classChoice);
    void selectSecondItem(int kind, int code);
    void fillPlan(bool loRa);
    void showModeRows(int item, bool rules);
    bool secondListWritten(int item) const;
    void lookUpChannel(const QByteArray &record);
    void selectModeSilently(int index);
    QByteArray builtRecord() const;
    void forgetReadRecord();
    // One AT command and its whole answer, read until `complete` holds for it.
    int modemCommand(const QByteArray &text, QByteArray *answer,
                     bool (*complete)(const QByteArray &));
    int modemAnswer(QByteArray *answer, bool (*complete)(const QByteArray &));
    int modemDrain();
    // One command-7 poll: the count of bytes it brought (at most `room`), or -2.
    int modemPoll(char *buffer, size_t room);
    // Presence and size of a file: a clear answer, or -1.
    int modemFileSize(const char *name, bool *exists, quint32 *size);
    // One AT+CFSRFILE: `chunk` bytes of the file from `offset`.
    int modemReadChunk(const char *name, quint32 offset, quint32 chunk, QByteArray *data);

    Ui::WdgRadioCfg *ui;
    QPointer<OrqObject> m_device;
    int m_radioFamily = 0;
    QList<quint16> m_channelNumbers;
    int m_defaultChannelIndex = -1;
    quint8 m_technology = 1;
    bool m_gpsOffered = true;
    bool m_classSelectable = true;
    bool m_carriedBit2 = false;
    quint32 m_classChoice = 16;
    QPointer<DlgConfigMQTT> m_mqttDialog;
    bool m_allowLteSwitch = false;
    bool m_setUp = false;
    bool m_allowLoRaSigfoxSwitch = false;

    // The record last read and the technology it was read with: written back as read
    // until the user edits a control that shows part of it, so that a read followed by
    // an apply changes nothing, whatever the record holds. An edit of the mode rebuilds
    // the whole record; an edit of the second list byte 0, of the channel bytes 1-2.
    bool m_hasRead = false;
    QByteArray m_readRecord;
    bool m_modeEdited = false;
    bool m_secondEdited = false;
    bool m_channelEdited = false;
    // Set while the panel fills or selects its own lists: those changes are no edits.
    bool m_filling = false;
    // Channel of the last record read; written back when the plan has no item for it.
    quint16 m_readChannel = 0;
    // The technology last given or read with a record: reported until the user picks a
    // mode, also when no record came with it (the mode list then shows no sign of it).
    bool m_technologyHeld = false;
    quint8 m_heldTechnology = XEV_TYPE_LORAWAN;
    bool m_modePicked = false;
    // The mode items of the set-up, in order.
    QList<int> m_offeredItems;
    // The mode item the last record was read with; -1 when it showed none.
    int m_readItem = -1;

    quint32 m_answerWaitMs = 2000;
    quint32 m_enterWaitMs = 15000;
    quint32 m_installWaitMs = 10000;
};

#endif
