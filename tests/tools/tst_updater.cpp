#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "device/DeviceExchange.h"
#include "device/OrqObject.h"
#include "link/CommBle.h"
#include "link/CommSerial.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/EmulatorPty.h"
#include "support/FakeBleBackend.h"
#include "support/FileChooserStub.h"
#include "support/LoopGapMeter.h"
#include "support/ModalHelper.h"
#include "support/XcpBootloaderEmulator.h"
#include "support/YmodemReceiver.h"
#include "tools/WdgDeviceUpdater.h"
#include "tools/bootloader/Ble.h"
#include "tools/bootloader/BltSession.h"

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// The restarting device's pauses after an update, shortened; the YMODEM one on a
// wired link stays the longer.
constexpr unsigned long YmodemRestartMs = 1500;
constexpr unsigned long ReopenPauseMs = 300;

QImage iconImage(const QIcon &icon) { return icon.pixmap(16, 16).toImage(); }
const QImage &playImage()
{
    static const QImage i = iconImage(QIcon(":/MainWindow/img/play.png"));
    return i;
}
const QImage &stopImage()
{
    static const QImage i = iconImage(QIcon(":/MainWindow/img/stop.png"));
    return i;
}

QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + size) & 0xFF);
    return bytes;
}

// One S1 record a line, 16 data bytes each.
QByteArray srecord(quint16 base, const QByteArray &data)
{
    QByteArray text;
    for (int at = 0; at < data.size(); at += 16) {
        const QByteArray chunk = data.mid(at, 16);
        const quint16 address = quint16(base + at);
        QByteArray bytes;
        bytes.append(char(chunk.size() + 3)).append(char(address >> 8)).append(char(address));
        bytes.append(chunk);
        quint8 sum = 0;
        for (char b : qAsConst(bytes))
            sum = quint8(sum + quint8(b));
        bytes.append(char(quint8(~sum)));
        text += "S1" + bytes.toHex().toUpper() + "\n";
    }
    return text + "S9030000FC\n";
}

// The device side of the view's link: the emulated device, and from the
// bootloader command on the YMODEM receiver until rb is done.
struct Rig : QObject
{
    EmulatedDevice dev;
    EmulatorComm *comm = nullptr;
    QScopedPointer<EmulatorPty> pty;
    YmodemReceiver rb;
    bool dropOnBootloader = false;
    // The device last picked in the main window's scan: another device than the
    // one this view's link reaches.
    QString address = QStringLiteral("C0:FF:EE:00:00:02");
    // The address of the device at the other end of a Bluetooth LE link.
    QString deviceAddress = QStringLiteral("C0:FF:EE:00:00:0B");
    QScopedPointer<WdgDeviceUpdater> view;
    QList<QByteArray> bootloaderQueries; // command 8 without data, when asked

    explicit Rig(quint8 linkType = 'u', bool serial = false) : dev(linkType)
    {
        dev.setIdentity(25, 0x100, 14, 0x100, hex("0102030405060708"));
        dev.setBootloaders(hex("42"));
        Comm *link = nullptr;
        if (serial) {
            pty.reset(new EmulatorPty(nullptr));
            auto *port = new CommSerial(pty->slaveName());
            port->open();
            link = port;
            connect(pty.data(), &EmulatorPty::bytesFromTool, this, &Rig::fromTool);
            connect(&dev, &DeviceEmulator::bytesReady, pty.data(), &EmulatorPty::writeToTool);
            connect(&rb, &YmodemReceiver::toSender, pty.data(), &EmulatorPty::writeToTool);
        } else {
            comm = new EmulatorComm(nullptr, linkType);
            if (linkType == 'b')
                comm->setBleAddress(deviceAddress);
            comm->open();
            link = comm;
            connect(comm, &EmulatorComm::written, this, &Rig::fromTool);
            connect(&dev, &DeviceEmulator::bytesReady, comm, &EmulatorComm::inject);
            connect(&rb, &YmodemReceiver::toSender, comm, &EmulatorComm::inject);
        }
        m_link = link;
        dev.setHandler(8, [this](const DeviceEmulator::Request &r) {
            if (r.payload.isEmpty()) {
                bootloaderQueries << r.payload;
                return QList<DeviceEmulator::Frame>{{1, m_descriptors}};
            }
            bootloaderRequests << r.payload;
            if (withRb && r.payload == hex("40")) {
                if (onHandOver)
                    onHandOver();
                rb.handOver();
                // Once the sender has switched the line's speed.
                QTimer::singleShot(300, this, [this]() { rb.start(); });
            }
            if (dropOnBootloader && comm)
                QTimer::singleShot(0, comm, [this]() { comm->close(); });
            return QList<DeviceEmulator::Frame>{};
        });
    }
    ~Rig() override
    {
        view.reset();
        if (!viewOwnsLink)
            delete m_link;
    }
    void setDescriptors(const QByteArray &d) { m_descriptors = d; }

    void fromTool(const QByteArray &bytes) { rb.route(bytes, &dev); }

    void build(quint32 orqType = 25)
    {
        view.reset(new WdgDeviceUpdater(m_link, orqType, 0, 0x100, 14, 0x100, 0, 0, &address));
        view->setRestartPauses(YmodemRestartMs, ReopenPauseMs);
        viewOwnsLink = true;
    }
    // The view of a device that drops the link when it enters its bootloader.
    void buildDroppingOnBootloader(const QByteArray &descriptors)
    {
        dropOnBootloader = true;
        setDescriptors(descriptors);
        build();
    }
    void buildFromScan()
    {
        view.reset(new WdgDeviceUpdater(m_link, &address));
        view->setRestartPauses(YmodemRestartMs, ReopenPauseMs);
        viewOwnsLink = true;
    }

    template<typename T> T *child(const QString &name) const { return view->findChild<T *>(name); }
    QPushButton *start(const QString &row) const { return child<QPushButton>("StartPB_" + row); }
    QLineEdit *path(const QString &row) const { return child<QLineEdit>("lineEdit_" + row); }
    QStringList log() const
    {
        QStringList lines;
        const QTextDocument *doc = child<QTextEdit>("UpdaterPrint")->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            lines << b.text();
        if (lines == QStringList{QString()})
            lines.clear();
        return lines;
    }
    // "E" enabled, "-" disabled, "p" play icon, "s" stop icon, for NebBle, Neb, Orq.
    QString buttons() const
    {
        QString s;
        for (const char *row : {"NebBle", "Neb", "Orq"}) {
            QPushButton *b = start(row);
            s += b->isEnabled() ? "E" : "-";
            const QImage i = iconImage(b->icon());
            s += i == playImage() ? "p" : i == stopImage() ? "s" : "?";
            s += " ";
        }
        return s.trimmed();
    }

    QList<QByteArray> bootloaderRequests;
    bool withRb = false;
    // What the device becomes with the firmware being sent.
    std::function<void()> onHandOver;
    bool viewOwnsLink = false;

private:
    Comm *m_link = nullptr;
    QByteArray m_descriptors = hex("42");
};

// Every Bluetooth LE connection of a bootloader session reaches the emulated
// bootloader. Undone on destruction.
struct XcpBootloader
{
    XcpBootloaderEmulator boot;
    QStringList addresses; // of every connection the sessions made
    XcpBootloader()
    {
        FakeBleBackend::Behaviour behaviour;
        behaviour.services = {QBluetoothUuid(QBluetoothUuid::GenericAccess),
                              QBluetoothUuid(QString::fromLatin1(bleServiceUuid))};
        behaviour.eventDelayMs = 1;
        Ble::setBackendFactory([this, behaviour](const QBluetoothDeviceInfo &info) {
            addresses << info.address().toString();
            auto *f = new FakeBleBackend;
            f->behaviour() = behaviour;
            boot.attach(f);
            return f;
        }, 10);
    }
    ~XcpBootloader()
    {
        BltSessionTerminate();
        Ble::setBackendFactory({});
    }
};
}

// The firmware updater view: its rows, its roads to the YMODEM and XCP jobs, and
// what it does when they end.
class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void fromBluetoothScan();
    void selectFirmware();
    void roads_data();
    void roads();
    void nebBleRow_data();
    void nebBleRow();
    void stopUpdate_data();
    void stopUpdate();
    void ymodemUpdate_data();
    void ymodemUpdate();
    void receiverWaitingBeforeTheSender();
    void handOverThatCannotGo();
    void xcpUpdate();
    void xcpAnswerTwiceThenFault_data();
    void xcpAnswerTwiceThenFault();
    void bleMicroUpdate();
    void xcpReconnectFails();
    void closeWhileRunning_data();
    void closeWhileRunning();
    void closeWhileYmodemRuns();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

QString TestUpdater::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestUpdater::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestUpdater::rows_data()
{
    QTest::addColumn<QByteArray>("descriptors");
    QTest::addColumn<QStringList>("bootloaders"); // NebBle, Neb, Orq; empty: row disabled
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("main micro, ST Ymodem")
        << hex("42") << QStringList{"", "", "ST Ymodem"} << QStringList{"", "", "ST Ymodem (*.sfb)"};
    QTest::newRow("three targets")
        << hex("412363") << QStringList{"BootVelto", "BootVelto", "Zubo/DS30Secure"}
        << QStringList{"S-record (*.srec)", "S-record (*.srec)", "Binaire DS30 (*.hex)"};
    QTest::newRow("unknown kind")
        << hex("4a") << QStringList{"", "", "XXX"}
        << QStringList{"", "", "Firmware files (*.hex *.srec *.sfb)"};
    QTest::newRow("no bootloader") << QByteArray() << QStringList{"", "", ""} << QStringList{"", "", ""};
}

void TestUpdater::rows()
{
    QFETCH(QByteArray, descriptors);
    QFETCH(QStringList, bootloaders);
    QFETCH(QStringList, filters);
    Rig rig;
    rig.setDescriptors(descriptors);
    rig.build();
    OrqObject *device = rig.view->device();
    QCOMPARE(device->orqType(), 25);
    QCOMPARE(rig.child<QLabel>("label_OrqName")->text(), device->fullName());
    QCOMPARE(rig.bootloaderQueries.size(), 3);
    QCOMPARE(rig.child<QLabel>("label_3")->text(), QStringLiteral("Updater Tool"));
    QCOMPARE(rig.child<QLabel>("label_image")->pixmap(Qt::ReturnByValue).height(), 50);

    const QStringList rows{"NebBle", "Neb", "Orq"};
    const QStringList firmware{
        "NEB " + device->nebBleName(false) + " " + device->nebBleVersion(),
        "NEB " + device->nebName(false) + " " + device->nebVersion(),
        "ORQ " + device->orqName() + " " + device->orqVersion()};
    for (int i = 0; i < 3; ++i) {
        QWidget *row = rig.child<QWidget>("verticalWidget_" + rows[i]);
        const QString label = rig.child<QLabel>("label_" + rows[i] + "Fw")->text();
        QCOMPARE(row->isEnabled(), !bootloaders[i].isEmpty());
        QCOMPARE(rig.start(rows[i])->isEnabled(), !bootloaders[i].isEmpty());
        if (bootloaders[i].isEmpty()) {
            QCOMPARE(label, rows[i]);
            continue;
        }
        QCOMPARE(label, "Firmware : " + firmware[i] + "\nBootloader : " + bootloaders[i]);
        QCOMPARE(rig.child<QPushButton>("FirmwarePB_" + rows[i])->property("extensionFw").toString(),
                 filters[i]);
    }
}

void TestUpdater::fromBluetoothScan()
{
    // A device in its bootloader does not identify: the main row offers every file kind.
    Rig rig('b');
    rig.comm->close();
    rig.buildFromScan();
    QCOMPARE(rig.child<QLabel>("label_OrqName")->text(), QStringLiteral("ORQ-Device"));
    QVERIFY(rig.child<QWidget>("verticalWidget_Orq")->isEnabled());
    QVERIFY(!rig.child<QWidget>("verticalWidget_Neb")->isEnabled());
    QVERIFY(!rig.child<QWidget>("verticalWidget_NebBle")->isEnabled());
    QVERIFY(rig.start("Orq")->isEnabled());
    QVERIFY(rig.child<QLabel>("label_OrqFw")->text().endsWith("\nBootloader : XXX"));
    QCOMPARE(rig.child<QPushButton>("FirmwarePB_Orq")->property("extensionFw").toString(),
             QStringLiteral("Firmware files (*.hex *.srec *.sfb)"));
    QCOMPARE(rig.view->device()->comm(), rig.comm);
}

void TestUpdater::selectFirmware()
{
    Rig rig;
    rig.setDescriptors(hex("62"));
    rig.build();
    const QString file = write("ble.sfb", "x");
    ModalHelper modal;
    FileChooserStub files;
    files.answer(file);
    rig.child<QPushButton>("FirmwarePB_NebBle")->click();
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.last().mode, FileChooser::Mode::Open);
    QCOMPARE(files.last().caption, QStringLiteral("Select Firmware to load"));
    QCOMPARE(files.last().filter, QStringLiteral("ST Ymodem (*.sfb)"));
    QCOMPARE(files.last().suggested, QString());
    QCOMPARE(rig.path("NebBle")->text(), file);

    // A cancelled choice changes nothing; the dialog starts at the file chosen before.
    rig.child<QPushButton>("FirmwarePB_NebBle")->click();
    QCOMPARE(files.count(), 2);
    QCOMPARE(files.last().suggested, file);
    QCOMPARE(modal.count(), 0);
    QCOMPARE(rig.path("NebBle")->text(), file);
}

void TestUpdater::roads_data()
{
    QTest::addColumn<QByteArray>("descriptors");
    QTest::addColumn<char>("linkType");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // null: no such file
    QTest::addColumn<QString>("log");        // the last line
    QTest::addColumn<bool>("bootloader");    // whether command 8 went out

    const QByteArray none;
    const QString usbOnly = QStringLiteral("This bootloader is reached over Bluetooth LE only: "
                                           "connect to the device over Bluetooth LE to update it.");
    const QString unsupported = QStringLiteral("This kind of bootloader with ORQ is not supported");
    QTest::newRow("no kind, sfb") << hex("40") << 'u' << "fw.sfb" << none
                                  << "Error: file %1 not found" << false;
    QTest::newRow("no kind, srec") << hex("40") << 'b' << "fw.srec" << none
                                   << "[ERROR] The firmware file cannot be read." << false;
    QTest::newRow("no kind, hex") << hex("40") << 'u' << "fw.hex" << none << unsupported << false;
    QTest::newRow("no kind, SFB") << hex("40") << 'u' << "fw.SFB" << none << unsupported << false;
    QTest::newRow("no kind, no suffix") << hex("40") << 'u' << "firmware" << none << unsupported
                                        << false;
    QTest::newRow("reported kind wins") << hex("42") << 'u' << "fw.srec" << none
                                        << "Error: file %1 not found" << false;
    QTest::newRow("BootVelto") << hex("43") << 'b' << "fw.sfb" << none
                               << "[ERROR] The firmware file cannot be read." << false;
    QTest::newRow("Zubo") << hex("41") << 'u' << "fw.sfb" << none << unsupported << false;
    QTest::newRow("file name shown as text") << hex("42") << 'u' << "<b>fw</b>.sfb" << none
                                             << "Error: file %1 not found" << false;
    // The file is checked before the device is sent to its bootloader.
    QTest::newRow("empty YMODEM file") << hex("42") << 'u' << "empty.sfb" << QByteArray("")
                                       << "Error: empty file" << false;
    QTest::newRow("damaged S-record file")
        << hex("43") << 'b' << "damaged.srec" << QByteArray("Q1130100000102030405060708090A0B0C0D0E0FCA\n")
        << "[ERROR] Damaged record on line 1 of the firmware file." << false;
    QTest::newRow("S-record file cut short")
        << hex("43") << 'b' << "cut.srec"
        << QByteArray("S1130100000102030405060708090A0B0C0D0E0F73\n")
        << "[ERROR] The firmware file has no end record after its data: it is cut short."
        << false;
    // A YMODEM bootloader takes the file as its image: record text is refused.
    const QByteArray srec("S1130100000102030405060708090A0B0C0D0E0F63\nS9030000FC\n");
    const QByteArray ihex(":10000000000102030405060708090A0B0C0D0E0F78\n:00000001FF\n");
    QTest::newRow("S-record on the YMODEM road")
        << hex("42") << 'u' << "fw.srec" << srec
        << "Error: %1 is an S-record file, not an .sfb image" << false;
    QTest::newRow("Intel hex on the YMODEM road")
        << hex("42") << 'u' << "fw.hex" << ihex
        << "Error: %1 is an Intel hex file, not an .sfb image" << false;
    QTest::newRow("Intel hex on the YMODEM road over Bluetooth LE")
        << hex("42") << 'b' << "fw.hex" << ihex
        << "Error: %1 is an Intel hex file, not an .sfb image" << false;
    QTest::newRow("no kind, S-record named sfb")
        << hex("40") << 'u' << "fw.sfb" << srec
        << "Error: %1 is an S-record file, not an .sfb image" << false;
    // The XCP road reaches the device of this view's link only.
    QTest::newRow("BootVelto over USB, another device picked earlier")
        << hex("43") << 'u' << "fw.srec" << QByteArray("S9030000FC\n") << usbOnly << false;
    QTest::newRow("no kind, srec over USB") << hex("40") << 'u' << "fw.srec"
                                            << QByteArray("S9030000FC\n") << usbOnly << false;
    QTest::newRow("Bluetooth LE link without an address")
        << hex("43") << 'n' << "fw.srec" << QByteArray("S9030000FC\n") << usbOnly << false;
}

void TestUpdater::roads()
{
    QFETCH(QByteArray, descriptors);
    QFETCH(char, linkType);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, log);
    QFETCH(bool, bootloader);
    XcpBootloader boot;
    Rig rig(linkType == 'u' ? 'u' : 'b');
    if (linkType == 'n')
        rig.comm->setBleAddress(QString());
    rig.setDescriptors(descriptors);
    rig.build(25);
    const QString path = content.isNull() ? m_dir.filePath(file) : write(file, content);
    rig.path("Orq")->setText(path);
    QVERIFY(rig.start("Orq")->isEnabled());
    rig.start("Orq")->click();

    QCOMPARE(rig.log().last(), log.contains("%1") ? log.arg(path) : log);
    QCOMPARE(rig.bootloaderRequests, bootloader ? QList<QByteArray>{hex("40")}
                                                : QList<QByteArray>{});
    QVERIFY(boot.addresses.isEmpty());
    // A failed job gives the buttons back; the device is not identified again.
    QCOMPARE(rig.buttons(), QStringLiteral("-p -p Ep"));
    QCOMPARE(rig.bootloaderQueries.size(), 3);
    QCOMPARE(rig.child<QProgressBar>("progressBar")->value(), 0);
}

void TestUpdater::nebBleRow_data()
{
    QTest::addColumn<QByteArray>("descriptors");
    QTest::addColumn<char>("linkType");
    QTest::addColumn<QString>("message");
    QTest::newRow("ST Ymodem") << hex("4262") << 'b'
                               << "This kind of bootloader with NEB-BLE is not supported";
    QTest::newRow("BootVelto over USB") << hex("4263") << 'u'
                                        << "This bootloader is reached over Bluetooth LE only";
    QTest::newRow("BootVelto, missing file") << hex("4263") << 'b'
                                             << "[ERROR] The firmware file cannot be read.";
}

void TestUpdater::nebBleRow()
{
    QFETCH(QByteArray, descriptors);
    QFETCH(char, linkType);
    QFETCH(QString, message);
    Rig rig{quint8(linkType)};
    rig.setDescriptors(descriptors);
    rig.build(25);
    rig.path("NebBle")->setText(m_dir.filePath("none.srec"));
    rig.start("NebBle")->click();
    QVERIFY2(rig.log().last().startsWith(message), qPrintable(rig.log().join('|')));
    // The device never leaves its firmware for an update that cannot run.
    QVERIFY(rig.bootloaderRequests.isEmpty());
    QCOMPARE(rig.buttons(), QStringLiteral("Ep -p Ep"));
    QCOMPARE(rig.bootloaderQueries.size(), 3);
}

void TestUpdater::stopUpdate_data()
{
    QTest::addColumn<int>("microType");
    QTest::addColumn<QString>("buttons"); // NebBle, Neb, Orq, as Rig::buttons

    QTest::newRow("main micro") << 0x40 << "Es Es -p";
    QTest::newRow("radio module") << 0x20 << "Es -p Es";
    QTest::newRow("Bluetooth LE micro") << 0x60 << "-p Es Es";
    QTest::newRow("no row") << 0x41 << "-s -s -s";
}

void TestUpdater::stopUpdate()
{
    QFETCH(int, microType);
    QFETCH(QString, buttons);
    Rig rig;
    rig.setDescriptors(hex("422263"));
    rig.build(25);
    // Every row running, as far as its start button shows.
    for (const char *row : {"NebBle", "Neb", "Orq"}) {
        rig.start(row)->setEnabled(false);
        rig.start(row)->setIcon(QIcon(QStringLiteral(":/MainWindow/img/stop.png")));
    }
    QCOMPARE(rig.buttons(), QStringLiteral("-s -s -s"));
    QVERIFY(QMetaObject::invokeMethod(rig.view.data(), "_stopUpdate", Q_ARG(int, microType)));
    QCOMPARE(rig.buttons(), buttons);
}

void TestUpdater::ymodemUpdate_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("orqType");
    // The firmware revision the device has after the update.
    QTest::addColumn<int>("newRev");
    // After the transfer: the YMODEM restart pause, or for orqType 28 the wait for
    // the disconnection, the shorter reopen pause and the reopen check.
    QTest::newRow("serial link") << true << 25 << 0x100;
    QTest::newRow("Bluetooth LE link, orqType 28") << false << 28 << 0x100;
    // Its identity record changed: it is identified anew all the same.
    QTest::newRow("serial link, new revision") << true << 25 << 0x101;
    QTest::newRow("Bluetooth LE link, orqType 28, new revision") << false << 28 << 0x101;
}

void TestUpdater::ymodemUpdate()
{
    QFETCH(bool, serial);
    QFETCH(int, orqType);
    QFETCH(int, newRev);
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    Rig rig(serial ? 'u' : 'b', serial);
    rig.withRb = true;
    rig.dev.setIdentity(orqType, 0x100, 14, 0x100, hex("0102030405060708"));
    rig.onHandOver = [&]() {
        rig.dev.setIdentity(orqType, newRev, 14, 0x100, hex("0102030405060708"));
    };
    rig.build(quint32(orqType));
    const QByteArray content = image(3000);
    rig.path("Orq")->setText(write("update.sfb", content));

    QStringList during;
    QList<int> speeds;
    connect(rig.view->findChild<QProgressBar *>("progressBar"), &QProgressBar::valueChanged,
            [&](int) {
                during << rig.buttons();
                if (rig.pty)
                    speeds << rig.pty->lineSpeed();
            });
    QElapsedTimer clock;
    LoopGapMeter gaps;
    QTimer::singleShot(0, [&]() {
        // The closing block went: from here on the end of the update.
        connect(&rig.rb, &YmodemReceiver::toSender, [&]() {
            clock.restart();
            gaps.start();
        });
    });
    clock.start();
    rig.start("Orq")->click();
    const qint64 endMs = clock.elapsed();

    QCOMPARE(rig.rb.exitCode(), 0);
    QVERIFY(rig.rb.file() == content);
    QCOMPARE(rig.bootloaderRequests, QList<QByteArray>{hex("40")});
    QCOMPARE(rig.log(), (QStringList{"Waiting for bootloader detection...", "Bootloader detected",
                                     "Sending firmware...", "Firmware sent"}));
    QVERIFY(!during.isEmpty());
    QCOMPARE(during.first(), QStringLiteral("-p -p -s"));
    // Blocks of 1024 bytes on the wired link, 128 on Bluetooth LE.
    QCOMPARE(rig.rb.fromSender().at(133), serial ? char(0x02) : char(0x01));
    if (serial) {
        QCOMPARE(speeds.first(), 115200);
        QCOMPARE(rig.pty->lineSpeed(), CommSerial::DefaultBaud);
        QVERIFY2(endMs >= qint64(YmodemRestartMs), qPrintable(QString::number(endMs)));
        // The device's restart is waited out with the window alive.
        QVERIFY2(gaps.longestGapMs() < qint64(YmodemRestartMs) * 2 / 3,
                 qPrintable(QString::number(gaps.longestGapMs())));
    } else {
        QVERIFY2(endMs >= qint64(ReopenPauseMs), qPrintable(QString::number(endMs)));
        QVERIFY2(endMs < qint64(YmodemRestartMs), qPrintable(QString::number(endMs)));
    }
    // The device was identified again and its rows refreshed.
    QCOMPARE(rig.bootloaderQueries.size(), 6);
    QCOMPARE(rig.buttons(), QStringLiteral("-p -p Ep"));
    QCOMPARE(rig.view->device()->comm(), rig.view->findChild<OrqObject *>()->comm());
    QCOMPARE(rig.view->device()->orqRev(), newRev);
    QCOMPARE(rig.child<QProgressBar>("progressBar")->value(), 0);
}

void TestUpdater::handOverThatCannotGo()
{
    // A lost answer left the link out of step, and the device then stopped answering:
    // the bootloader command cannot go, and no job waits for a bootloader.
    Rig rig;
    rig.build(25);
    rig.path("Orq")->setText(write("update.sfb", image(300)));
    rig.view->device()->comm()->pairing().answerLost(100, false);
    rig.dev.faults().silent = true;
    rig.start("Orq")->click();
    QVERIFY(rig.bootloaderRequests.isEmpty());
    QCOMPARE(rig.log(), QStringList{DeviceExchange::outOfStepText()});
    QTRY_COMPARE(rig.buttons(), QStringLiteral("-p -p Ep"));
}

void TestUpdater::receiverWaitingBeforeTheSender()
{
    // A receiver that has been waiting sends its 'C' only once per retry interval
    // (11 s for rb); the 'C' it sent before is gone with the bootloader command and
    // the speed switch. The sender must wait for the next, nearly a whole interval.
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    Rig rig('u', true);
    rig.build(25);
    const QByteArray content = image(2000);
    rig.path("Orq")->setText(write("early.sfb", content));
    connect(&rig.dev, &DeviceEmulator::requestReceived, [&](quint8 command) {
        if (command == 8)
            rig.rb.handOver();
    });
    int readyCount = 0;
    connect(&rig.rb, &YmodemReceiver::toSender,
            [&](const QByteArray &bytes) { readyCount += bytes.count('C'); });
    QVERIFY(rig.rb.start());
    // Its first 'C' at once, the next one a retry interval later.
    QTRY_VERIFY_WITH_TIMEOUT(readyCount >= 1, 10000);
    QTest::qWait(300);
    rig.start("Orq")->click();

    QCOMPARE(rig.bootloaderRequests, QList<QByteArray>{hex("40")});
    QCOMPARE(rig.log(), (QStringList{"Waiting for bootloader detection...", "Bootloader detected",
                                     "Sending firmware...", "Firmware sent"}));
    QVERIFY(rig.rb.waitFinished(5000));
    QCOMPARE(rig.rb.exitCode(), 0);
    QVERIFY(rig.rb.file() == content);
}

void TestUpdater::xcpUpdate()
{
    // Over a Bluetooth LE link that the device drops when it enters its bootloader.
    XcpBootloader boot;
    Rig rig('b');
    rig.buildDroppingOnBootloader(hex("4363"));
    const QByteArray data = image(100);
    rig.path("Orq")->setText(write("update.srec", srecord(0x100, data)));

    QStringList during;
    bool clickedAgain = false;
    connect(rig.view->findChild<QProgressBar *>("progressBar"), &QProgressBar::valueChanged,
            [&](int v) {
                during << rig.buttons();
                if (v > 0 && !clickedAgain) {
                    // A second click starts nothing; the update goes on.
                    clickedAgain = true;
                    rig.start("Orq")->click();
                    during << rig.buttons();
                }
            });
    rig.start("Orq")->click();

    QCOMPARE(rig.bootloaderRequests, QList<QByteArray>{hex("40")});
    // The bootloader of the link's own device, not of the device picked earlier.
    QVERIFY(!boot.addresses.isEmpty());
    QCOMPARE(boot.addresses.filter(rig.deviceAddress).size(), boot.addresses.size());
    QCOMPARE(boot.boot.memoryAt(0x100, data.size()), data);
    QVERIFY(boot.boot.programmingEnded);
    QCOMPARE(rig.log().last(), QStringLiteral("Finishing programming session...[OK]"));
    QCOMPARE(during.first(), QStringLiteral("-p -p Es"));
    QVERIFY(during.contains("Ep -p Ep"));
    // Reopened, identified again, rows refreshed.
    QVERIFY(rig.comm->isOpen());
    QCOMPARE(rig.bootloaderQueries.size(), 6);
    QCOMPARE(rig.buttons(), QStringLiteral("Ep -p Ep"));
}

void TestUpdater::xcpAnswerTwiceThenFault_data()
{
    using Boot = XcpBootloaderEmulator;
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("thenKind");
    QTest::addColumn<int>("thenAt"); // counted from the command after the doubled answer

    // Every answer of the programming is one byte: each command takes the answer of
    // the one before from the copy on, and the refusal is taken for another's.
    QTest::newRow("PROGRAM_MAX 1 answered twice, PROGRAM_MAX 3 refused")
        << int(Boot::ProgramMax) << 0 << int(Boot::ProgramMax) << 1;
    QTest::newRow("SET_MTA 1 answered twice, PROGRAM_CLEAR 1 refused")
        << int(Boot::SetMta) << 0 << int(Boot::ProgramClear) << 0;
    QTest::newRow("last PROGRAM_MAX answered twice, end of programming refused")
        << int(Boot::ProgramMax) << 19 << int(Boot::EndOfProgramming) << 0;
}

void TestUpdater::xcpAnswerTwiceThenFault()
{
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(int, thenKind);
    QFETCH(int, thenAt);

    XcpBootloader boot;
    boot.boot.fault = XcpBootloaderEmulator::Fault::Doubled;
    boot.boot.faultKind = kind;
    boot.boot.faultAt = at;
    boot.boot.then = XcpBootloaderEmulator::Fault::Refused;
    boot.boot.thenKind = thenKind;
    boot.boot.thenAt = thenAt;
    Rig rig('b');
    rig.buildDroppingOnBootloader(hex("4363"));
    // 20 packets of 5 bytes.
    const QByteArray data = image(100);
    rig.path("Orq")->setText(write("twice.srec", srecord(0x100, data)));
    rig.start("Orq")->click();

    QVERIFY(boot.boot.secondInjected);
    const QString log = rig.log().join(" | ");
    // Done, and the device holds the image, erased before it was programmed.
    QCOMPARE(rig.log().last(), QStringLiteral("Finishing programming session...[OK]"));
    QVERIFY2(!log.contains("[ERROR]"), qPrintable(log));
    QCOMPARE(boot.boot.memoryAt(0x100, data.size()).toHex(), data.toHex());
    QCOMPARE(boot.boot.memory.size(), data.size());
    QVERIFY(boot.boot.unerased.isEmpty());
    QVERIFY(boot.boot.programmingEnded);
    QCOMPARE(boot.boot.memoryAtEnd, boot.boot.memory);
    QVERIFY(boot.boot.resetReceived);
    QCOMPARE(rig.buttons(), QStringLiteral("Ep -p Ep"));
}

void TestUpdater::bleMicroUpdate()
{
    XcpBootloader boot;
    Rig rig('b');
    rig.buildDroppingOnBootloader(hex("4263"));
    const QByteArray data = image(64);
    rig.path("NebBle")->setText(write("ble.srec", srecord(0x200, data)));
    QStringList during;
    connect(rig.view->findChild<QProgressBar *>("progressBar"), &QProgressBar::valueChanged,
            [&](int) { during << rig.buttons(); });
    rig.start("NebBle")->click();

    QCOMPARE(rig.bootloaderRequests, QList<QByteArray>{hex("60")});
    QCOMPARE(boot.addresses.filter(rig.deviceAddress).size(), boot.addresses.size());
    QCOMPARE(boot.boot.memoryAt(0x200, data.size()), data);
    QCOMPARE(during.first(), QStringLiteral("Es -p -p"));
    // Reconnected, restarted, identified again.
    QVERIFY(rig.comm->isOpen());
    QCOMPARE(rig.dev.restartCount(), 1);
    QCOMPARE(rig.bootloaderQueries.size(), 6);
    QCOMPARE(rig.buttons(), QStringLiteral("Ep -p Ep"));
}

void TestUpdater::xcpReconnectFails()
{
    XcpBootloader boot;
    Rig rig('b');
    rig.buildDroppingOnBootloader(hex("43"));
    rig.path("Orq")->setText(write("update2.srec", srecord(0x100, image(40))));
    connect(&rig.dev, &DeviceEmulator::requestReceived, [&](quint8 command) {
        if (command == 8)
            rig.comm->setOpenFails(true);
    });
    rig.start("Orq")->click();
    QCOMPARE(rig.log().last(), QStringLiteral("Ble Connection failed. Please retry."));
    QCOMPARE(rig.bootloaderQueries.size(), 3);
    QCOMPARE(rig.buttons(), QStringLiteral("-p -p Ep"));
    // The finished job is gone: a new start tries the link again.
    const int before = rig.log().size();
    rig.start("Orq")->click();
    QCOMPARE(rig.log().size(), before + 1);
    QCOMPARE(rig.log().last(), QStringLiteral("Ble Connection failed. Please retry."));
}

void TestUpdater::closeWhileRunning_data()
{
    QTest::addColumn<int>("silent");

    QTest::newRow("CONNECT") << int(XcpBootloaderEmulator::Connect);
    // The job's own answer time-outs: 10 s for an erase or a data packet.
    QTest::newRow("PROGRAM_CLEAR") << int(XcpBootloaderEmulator::ProgramClear);
    QTest::newRow("PROGRAM_MAX") << int(XcpBootloaderEmulator::ProgramMax);
}

void TestUpdater::closeWhileRunning()
{
    QFETCH(int, silent);

    // The bootloader stops answering: closing stops the job within the try under way,
    // and the view asks to be closed once the job is over.
    XcpBootloader boot;
    boot.boot.silent = {quint8(silent)};
    Rig rig('b');
    rig.setDescriptors(hex("43"));
    rig.build();
    rig.path("Orq")->setText(write("update3.srec", srecord(0x100, image(40))));
    QSignalSpy closed(rig.view.data(), &WdgDeviceUpdater::close);
    bool closedDuringRun = true;
    QElapsedTimer sinceClose;
    int sentAtClose = -1;
    // Closed while the first unanswered command waits.
    boot.boot.script = [&](const QByteArray &command, QByteArray *) {
        if (quint8(command.at(0)) == silent && sentAtClose < 0) {
            sentAtClose = 0;
            QTimer::singleShot(200, rig.view.data(), [&]() {
                sinceClose.start();
                sentAtClose = boot.boot.commands.size();
                rig.child<QPushButton>("pushButton_close")->click();
                closedDuringRun = closed.count() > 0;
            });
        }
        return false;
    };
    rig.start("Orq")->click();
    QVERIFY(!closedDuringRun);
    QCOMPARE(closed.count(), 1);
    QVERIFY(sinceClose.isValid());
    // Well before the 10 s the try would wait for its answer.
    QVERIFY2(sinceClose.elapsed() < 3000, qPrintable(QString::number(sinceClose.elapsed())));
    QCOMPARE(boot.boot.commands.size(), sentAtClose);
    QCOMPARE(boot.boot.commandCodes().last(), quint8(silent));
    QCOMPARE(rig.buttons(), QStringLiteral("-p -p Ep"));
}

void TestUpdater::closeWhileYmodemRuns()
{
    // Closed while a data block waits for its answer: the transfer stops there, says so,
    // and the view asks to be closed once the job is over.
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    Rig rig;
    rig.withRb = true;
    rig.build(25);
    const QByteArray content = image(6000);
    rig.path("Orq")->setText(write("stopped.sfb", content));
    QSignalSpy closed(rig.view.data(), &WdgDeviceUpdater::close);
    bool closedDuringRun = true;
    QElapsedTimer sinceClose;
    QMetaObject::Connection first;
    first = connect(rig.view->findChild<QProgressBar *>("progressBar"), &QProgressBar::valueChanged,
                    [&](int value) {
                        if (value == 0 || sinceClose.isValid())
                            return;
                        disconnect(first);
                        // From inside the next block's wait.
                        QTimer::singleShot(0, rig.view.data(), [&]() {
                            sinceClose.start();
                            rig.child<QPushButton>("pushButton_close")->click();
                            closedDuringRun = closed.count() > 0;
                        });
                    });
    rig.start("Orq")->click();
    const qint64 stopMs = sinceClose.elapsed();
    QVERIFY(sinceClose.isValid());
    QVERIFY(!closedDuringRun);
    QCOMPARE(closed.count(), 1);
    QVERIFY2(stopMs < 1000, qPrintable(QString::number(stopMs)));
    QCOMPARE(rig.log().last(), QStringLiteral("Error: update stopped"));
    QVERIFY(!rig.log().contains("Firmware sent"));
    QCOMPARE(rig.buttons(), QStringLiteral("-p -p Ep"));
    // The receiver was told to give up.
    QVERIFY(rig.rb.waitFinished(5000));
    QVERIFY(rig.rb.exitCode() != 0);
    QVERIFY(rig.rb.fromSender().endsWith("\x18\x18"));
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
