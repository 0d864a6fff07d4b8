#ifndef SHELLRIG_H
#define SHELLRIG_H

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/MainWindow.h"
#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"

class QAction;

// A device page that records what the main window asks of it.
class RigPage : public OrqObject
{
    Q_OBJECT
public:
    RigPage(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true) { defineParams(); }
    RigPage(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType, QWidget *parent)
        : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
    {
        defineParams();
    }
    void defineParams()
    {
        defineParam(3, QStringLiteral("KeepAlive"), QStringLiteral("bad keep-alive"), false);
        defineParam(13, QStringLiteral("Repeat"), QString(), true);
    }
    void setValues(QList<OrqParam> &params) override
    {
        ++setValuesCalls;
        lastValues = params;
    }
    // What the page writes on Apply: nothing unless a test gives it values to show.
    void getValues() override { addParams(written); }
    void prepareUpdate() override { ++prepareUpdateCalls; }
    int pollInterval() const { return m_pollTimer.isActive() ? m_pollTimer.interval() : -1; }
    void startLivePoll(int ms) { startPoll(ms); }

    int setValuesCalls = 0;
    int prepareUpdateCalls = 0;
    QList<OrqParam> lastValues;
    QList<OrqParam> written;
};

// Emulated devices behind the main window's factories: one on USB HID, one on the
// USB serial port, one over Bluetooth LE. Plugging and unplugging is a flag and a
// dropped link.
class ShellRig
{
public:
    enum class Ble { Unreachable, Identifies, NeverIdentifies };

    ShellRig();

    MainWindow::Factories factories();

    void plugHid();
    void unplugHid();
    void plugSerial();
    void unplugSerial();

    EmulatedDevice hid{'u'};
    EmulatedDevice serial{'u'};
    EmulatedDevice ble{'b'};
    bool hidPlugged = false;
    bool serialPlugged = false;
    Ble bleMode = Ble::Unreachable;

    int hidCalls = 0;
    int serialCalls = 0;
    int bleCalls = 0;
    int offlineCalls = 0;
    // The addresses of the Bluetooth LE picks that reached the factory, and of the
    // links made for the updater.
    QStringList bleAddresses;
    QStringList bleLinkAddresses;
    // Runs on each live page once it identified its device, before the window reads it.
    std::function<void(RigPage *, EmulatedDevice &)> pageMade;
    // Every link the factories made, to check who closed and deleted it.
    QList<QPointer<EmulatorComm>> links;
};

// The form's action of that object name.
QAction *action(MainWindow &window, const char *name);
// Waits until the window's central widget is of that class.
bool waitCentral(MainWindow &window, const char *className, int timeoutMs = 3000);

#endif
