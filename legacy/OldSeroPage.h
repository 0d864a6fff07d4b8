#ifndef OLDSEROPAGE_H
#define OLDSEROPAGE_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "device/EditFreeze.h"
#include "legacy/OldModelPage.h"

class MainWindowOld;
class OldUnshownMode;

// The page of the old serial bridge (RS232/RS485 and an 868 MHz radio). Its image
// has no clock and starts with the operating mode, one tab per mode: Modbus
// slave, bridge and Modbus master with six read frames. The device has no live
// value; one firmware-information read after each enabling decides what the
// user may change (master mode, energy saving, serial format, Modbus function).
class OldSeroPage : public OldModelPage
{
    Q_OBJECT
public:
    static constexpr int Reports = 5;
    static constexpr int InformationIntervalMs = 3500;

    enum Mode : quint8 { Slave = 0, Bridge = 1, Master = 2 };

    explicit OldSeroPage(MainWindowOld *window);

    void enable(bool on) override;
    // One firmware-information read: the status bar and the version gates. Once
    // one has succeeded there is no other until the next enabling.
    void readInformation();
    // The "Write" and "Default" buttons.
    void write();
    void restoreDefaults();

    bool masterAllowed() const { return m_masterAllowed; }
    bool formatAllowed() const { return m_formatAllowed; }
    float version() const { return m_version; }
    // The timer of the information read; none once it succeeded or while disabled.
    QTimer *informationTimer() const { return m_infoTimer; }

private:
    // A field of the image behind controls: while they still show what the read
    // left there, the device's bytes go back as read, also those no control can
    // show (a byte no list entry selects, a value beyond a box's range).
    struct Field
    {
        int at = 0;
        int width = 1; // 2: 16 bits, low byte first
        std::function<int()> shows;
        std::function<int()> value;
        int shown = 0;
        bool held = false;
        // The last write built sent the bytes read, not the controls' value.
        bool sentHeld = false;
    };

    void showInformation(const quint8 *image);
    void setUp() override;
    void decode(const quint8 *image) override;
    // Shows the fields of one mode's layout of the image.
    void decodeLayout(int mode, const quint8 *image);
    QString encode(quint8 *image) override;
    void buildFields();
    void holdFields(int mode);

    void tabChanged(int index);
    void rs232BridgeToggled(bool checked);
    void dataBitsChanged(int index);
    void frameToggled(int frame, bool checked);
    void bridgeFormat(bool dataAndStop, bool parity);
    void fixBridgeFormat();

    QList<Field> m_fields[3];
    // The image the held fields were read from: a write from another tab since
    // does not change what they show.
    QByteArray m_read;
    // The mode of the last write built; -1: the device's image went back as kept.
    int m_builtMode = -1;
    QPointer<QTimer> m_infoTimer;
    bool m_masterAllowed = false;
    bool m_formatAllowed = false;
    int m_lastTab = 0;
    float m_version = 0;
    // The device's mode when no tab shows it.
    OldUnshownMode *m_unshownMode = nullptr;
    // The information read awaits its answer; the clicks that came meanwhile.
    bool m_informing = false;
    bool m_pendingWrite = false;
    bool m_pendingRestore = false;
    // The page takes no edit from such a click to its operation.
    std::shared_ptr<EditFreeze::Hold> m_clickedHold;
};

#endif
