#ifndef ORQFACTORY_H
#define ORQFACTORY_H

#include <QString>
#include <functional>

class BleBackend;
class OrqObject;
class QWidget;

// Page factories: each returns the page of the connected (or described) device,
// owned by the caller, or null. The link factories build their page without a
// parent; `parent` only parents their message boxes.

// USB HID device under one of its three vendor/product pairs. `flag` (may be
// null) is set when a device answered but did not complete its identification.
OrqObject *connectUsbHid(QWidget *parent, bool *flag);
// Device behind the USB serial bridge. `flag` (may be null) is left as found and
// set when a device answered but did not complete its identification.
OrqObject *connectSerial(QWidget *parent, bool *flag);
// Bluetooth LE device at `address`. `flag` is set when the link did not open; null
// with the flag clear means the device connected but never became a page.
OrqObject *connectBle(const QString &address, bool *flag, QWidget *parent);
// Page opened without a device, for a catalogue identity.
OrqObject *createOfflinePage(QWidget *parent, quint32 orqType, quint32 orqSubType,
                             quint32 orqRev, quint32 nebType);

// Where the serial and Bluetooth LE factories reach their device. The program
// never sets these: the serial link finds its USB bridge by its identifiers and
// the Bluetooth LE link uses the system's controller. Tests point them at a
// pseudo-terminal and at a scripted peripheral; an empty function restores the
// default. A provider that returns no name means that no port is there.
using SerialPortNameProvider = std::function<QString()>;
using BleBackendMaker = std::function<BleBackend *()>;
void setSerialPortNameProvider(SerialPortNameProvider provider);
void setBleBackendMaker(BleBackendMaker maker);

#endif
