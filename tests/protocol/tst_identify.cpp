/*
 * Runs the OrqObject constructor against an emulated device and checks what it stores, displays
 * and asks for over the link. init() gives each data row a new device, link and box recorder; a
 * test then sets the device's answers and only afterwards builds an Identified page, because the
 * constructor itself does the exchange. The buffer size comes first and the identity record after
 * it, and failing at either ends the identification with an error box, if boxes are wanted. A
 * missing system version is tolerated. The requests and boxes recorded on the way show how far the
 * constructor got.
 */
#include <QtTest>
#include <QLabel>
#include <QStatusBar>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"

// Identification of a device by the live constructor.
class TestIdentify : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void records_data();
    void records();
    void bufferSizeMissing_data();
    void bufferSizeMissing();
    void radioModuleProbe_data();
    void radioModuleProbe();
    void sysVersion_data();
    void sysVersion();
    void smallestBuffer();
    void bufferSizeSetsFrameBudget();

private:
    EmulatedDevice *dev = nullptr;
    EmulatorComm *comm = nullptr;
    ModalHelper *boxes = nullptr;
};

// Exposes what the identification stores for the page.
class Identified : public OrqObject
{
public:
    using OrqObject::OrqObject;
    // Both read -1 as long as the device has not given a usable answer, which is how the tests
    // tell a missing value from a real one.
    int buffer() const { return bufferSize; }
    int version() const { return sysVersion; }
};

static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

static const char *const infoText =
    "Can't get information about orq device. Please disconnect the orq and retry, or update the firmware.";
static const char *const bufferText =
    "Can't get the buffer size from orq device. Please disconnect the orq and retry, or update the firmware.";

void TestIdentify::init()
{
    dev = new EmulatedDevice('u');
    comm = new EmulatorComm(dev);
    QVERIFY(comm->open());
    boxes = new ModalHelper;
}

void TestIdentify::cleanup()
{
    // Reverse of the order in init(): comm was built on dev, so it goes first. Tests call
    // setOwnsComm(false) on their pages because the link is deleted here.
    delete boxes;
    delete comm;
    delete dev;
}

void TestIdentify::records_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("orqSubType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<int>("nebType");
    QTest::addColumn<int>("nebRev");
    QTest::addColumn<int>("nebBleType");
    QTest::addColumn<int>("nebBleRev");
    QTest::addColumn<QByteArray>("identifier");
    QTest::addColumn<QString>("title");

    const QByteArray id8 = hex("70b3d5e75e001234");
    // Layout of the shortest record: type 08, revision 05 01 low byte first (0x0105 = 261, shown
    // as 1.0.5), radio type 05, radio revision 10 02 (0x0210 = 528). What remains is the
    // identifier.
    QTest::newRow("plain record") << hex("0805010510 02") + id8 << true << 8 << 0 << 261 << 5 << 528 << 0 << -1 << id8
                                  << "ORQ-ZENTA indoor | outdoor:1.0.5 | NEB-QK8LW:2.1.0 | DevEUI:70B3D5E75E001234";
    // Bit 7 announces three more bytes after the first six and is then removed from the type: 0x99
    // becomes 0x19 = 25, with 0c as the BLE type and 34 01 as its revision 0x134.
    QTest::newRow("extended record") << hex("990001051002 0c3401") + id8 << true << 25 << 0 << 256 << 5 << 528 << 12 << 0x134 << id8
                                     << "ORQ-ZENTAX:1.0.0 | NEB-QK8LW:2.1.0 | DevEUI:70B3D5E75E001234";
    // With two bytes after the first six, the three that bit 7 would announce cannot be there. The
    // bit then counts as part of the type, 0x99, and aa bb is the identifier. An empty title
    // column means the title is not compared.
    QTest::newRow("bit 7 with 8 bytes") << hex("990001051002aabb") << true << 0x99 << 0 << 256 << 5 << 528 << 0 << -1 << hex("aabb")
                                        << QString();
    // Bit 6 announces a sub-type byte, here 03, but unlike bit 7 it stays in the type: 0x60 = 96.
    QTest::newRow("bit 6 keeps the type") << hex("6000020e0001 03") + id8 << true << 96 << 3 << 512 << 14 << 256 << 0 << -1 << id8
                                          << "ORQ-2QX8:2.0.0 | DevEUI:70B3D5E75E001234";
    // Type 32 has no flag bit set, so the parity of the rest decides: nine bytes are a sub-type 05
    // and eight of identifier, while the eight bytes of the next row are identifier alone.
    QTest::newRow("type 32, odd rest") << hex("2000020e0001 05") + id8 << true << 32 << 5 << 512 << 14 << 256 << 0 << -1 << id8
                                       << "ORQ-PLEX1:2.0.0 | DevEUI:70B3D5E75E001234";
    QTest::newRow("type 32, even rest") << hex("2000020e0001") + id8 << true << 32 << 0 << 512 << 14 << 256 << 0 << -1 << id8
                                        << "ORQ-OMNIX:2.0.0 | DevEUI:70B3D5E75E001234";
    // 0x85 has its top bit set. Read as a signed byte it would spoil the sum; 85 01 must give
    // 0x0185 = 389.
    QTest::newRow("revision is unsigned") << hex("088501051002") << true << 8 << 0 << 389 << 5 << 528 << 0 << -1 << QByteArray()
                                          << "ORQ-ZENTA indoor | outdoor:1.8.5 | NEB-QK8LW:2.1.0";
    QTest::newRow("identifier all 0xFF") << hex("080501031002ffffffffffffffff") << true << 8 << 0 << 261 << 3 << 528 << 0 << -1
                                         << QByteArray() << "ORQ-ZENTA indoor | outdoor:1.0.5 | NEB-QK8SFU:210";
    // Both flags: 0xc8 loses bit 7 and keeps bit 6, giving 0x48 = 72. The three BLE bytes come
    // before the sub-type 07.
    QTest::newRow("extended with sub-type") << hex("c80001051002 0c0001 07") + id8 << true << 72 << 7 << 256 << 5 << 528 << 12 << 256
                                            << id8 << QString();
    QTest::newRow("sigfox identifier") << hex("0805010a1002 0042abcd") << true << 8 << 0 << 261 << 10 << 528 << 0 << -1 << hex("0042abcd")
                                       << "ORQ-ZENTA indoor | outdoor:1.0.5 | NEB-QJ8SFD:210 | ID:0042ABCD";
    // Refused: too short, or a flag announces a byte that is not there.
    QTest::newRow("five bytes") << hex("0805010510") << false << 0 << 0 << -1 << 0 << -1 << 0 << -1 << QByteArray() << QString();
    QTest::newRow("no answer data") << QByteArray() << false << 0 << 0 << -1 << 0 << -1 << 0 << -1 << QByteArray() << QString();
    QTest::newRow("bit 6 without sub-type") << hex("480501051002") << false << 0 << 0 << -1 << 0 << -1 << 0 << -1 << QByteArray() << QString();
    // Nine bytes are enough for the BLE part, but nothing is left for the sub-type that bit 6
    // announces, so the whole record is refused and no field keeps a partial value.
    QTest::newRow("bits 7 and 6 without sub-type") << hex("c80001051002 0c0001") << false << 0 << 0 << -1 << 0 << -1 << 0 << -1
                                                   << QByteArray() << QString();
}

void TestIdentify::records()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, ok);
    QFETCH(QString, title);

    // The record has to be in place before the page exists, since the constructor reads it.
    dev->setIdentity(record);
    Identified page(comm, nullptr, true);
    page.setOwnsComm(false);
    QTEST(page.orqType(), "orqType");
    QTEST(page.orqSubType(), "orqSubType");
    QTEST(page.orqRev(), "orqRev");
    QTEST(page.nebType(), "nebType");
    QTEST(page.nebRev(), "nebRev");
    QTEST(page.nebBleType(), "nebBleType");
    QTEST(page.nebBleRev(), "nebBleRev");
    QTEST(page.identifier(), "identifier");
    // Checked for refused records too: the buffer size is obtained before the identity, so a bad
    // record does not undo it.
    QCOMPARE(page.buffer(), 128);

    if (!ok) {
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().title, QString("Communication error"));
        QCOMPARE(boxes->last().text, QString(infoText));
        QCOMPARE(boxes->last().icon, QMessageBox::Critical);
        QVERIFY(page.title().isEmpty());
        QVERIFY(!page.statusBar());
        // The emulated device would answer 0x120, so -1 shows that the version is not taken once
        // the identity was refused.
        QCOMPARE(page.version(), -1);
        return;
    }
    QCOMPARE(boxes->count(), 0);
    QVERIFY(page.statusBar());
    auto *label = page.statusBar()->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), page.title());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    if (!title.isEmpty())
        QCOMPARE(page.title(), title);
    QCOMPARE(page.version(), 0x120);
}

void TestIdentify::bufferSizeMissing_data()
{
    QTest::addColumn<QByteArray>("answer"); // null: the link drops instead
    QTest::addColumn<bool>("showErrors");
    QTest::newRow("one byte") << hex("80") << true;
    QTest::newRow("three bytes") << hex("800000") << true;
    // An empty but non-null array: the device answers without data. The default-constructed array
    // of the next row is null, and bufferSizeMissing() takes that as the order to drop the link.
    QTest::newRow("empty payload") << QByteArray("") << true;
    QTest::newRow("link dropped") << QByteArray() << true;
    QTest::newRow("one byte, no boxes") << hex("80") << false;
    // Too small for the frame header and one entry: would wrap the frame budget or
    // leave every request empty.
    QTest::newRow("size 0") << hex("0000") << true;
    // The size is sent low byte first, so 02 00 is 2. Sizes up to 5 are refused; smallestBuffer()
    // shows that 6 is accepted.
    QTest::newRow("size 2") << hex("0200") << true;
    QTest::newRow("size 3") << hex("0300") << true;
    QTest::newRow("size 4") << hex("0400") << true;
    QTest::newRow("size 5, no boxes") << hex("0500") << false;
}

void TestIdentify::bufferSizeMissing()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, showErrors);
    if (answer.isNull())
        dev->faults().dropAfterRequests = 0;
    else
        dev->setBufferSizeAnswer(answer);

    QElapsedTimer t;
    t.start();
    Identified page(comm, nullptr, showErrors);
    page.setOwnsComm(false);
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(page.orqRev(), -1);
    QCOMPARE(page.nebRev(), -1);
    QCOMPARE(page.buffer(), -1);
    QVERIFY(!page.statusBar());
    // Without a buffer size no frame can be dimensioned, so the identity must not even be asked.
    QCOMPARE(dev->paramRequestCount(), 0);
    if (showErrors) {
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().title, QString("Communication error"));
        QCOMPARE(boxes->last().text, QString(bufferText));
    } else {
        QCOMPARE(boxes->count(), 0);
    }
}

void TestIdentify::radioModuleProbe_data()
{
    QTest::addColumn<int>("nebType");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("probed");

    QTest::newRow("type 14, refused with 4") << 14 << "refuse4" << true << true;
    QTest::newRow("type 14, accepted") << 14 << "accept" << false << true;
    QTest::newRow("type 14, refused with 2") << 14 << "refuse2" << false << true;
    // 08 04 is what a refusal with code 4 looks like, but status 2 says that more follows, so it
    // must not count as one.
    QTest::newRow("type 14, 08 04 with status 2") << 14 << "status2" << false << true;
    QTest::newRow("type 5, never probed") << 5 << "refuse4" << false << false;
}

void TestIdentify::radioModuleProbe()
{
    QFETCH(int, nebType);
    QFETCH(QString, answer);
    dev->setIdentity(8, 0x105, nebType, 0x210, hex("0102030405060708"));
    dev->setSub33Refused(answer == "refuse4");
    if (answer == "refuse2")
        dev->setSysHandler(0x33, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(2); });
    if (answer == "status2") {
        // Replaces the answer to the probe alone. Returning false for other payloads leaves the
        // identity and version requests to the emulator, without which the page would not be
        // identified.
        dev->setParamHook([](int, const DeviceEmulator::Request &r, QList<DeviceEmulator::Frame> *f) {
            if (r.payload != hex("0133"))
                return false;
            *f = {{2, hex("0804")}};
            return true;
        });
    }
    Identified page(comm, nullptr, true);
    page.setOwnsComm(false);
    // The result is inverted on purpose: the switch is allowed exactly when the device refuses
    // command 33 with code 4. Acceptance, or a refusal with code 2, leaves it forbidden.
    QTEST(page.loRaSigfoxSwitchAllowed(), "refused");
    QCOMPARE(page.subCommand33Refused(), page.loRaSigfoxSwitchAllowed());
    bool probed = false;
    // The probe is an ordinary command 5 request whose payload is one entry: parameter 01 with the
    // value 33.
    for (const DeviceEmulator::Request &r : dev->requests())
        probed = probed || (r.command == 5 && r.payload == hex("0133"));
    QTEST(probed, "probed");
    QCOMPARE(boxes->count(), 0);
    QVERIFY(page.statusBar());
    // The title names the radio module except for type 14.
    QCOMPARE(page.title().contains(" | NEB-"), nebType != 14);
    if (nebType == 14)
        QCOMPARE(page.title(), QString("ORQ-ZENTA indoor | outdoor:1.0.5 | DevEUI:0102030405060708"));
}

void TestIdentify::sysVersion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("version");
    // Low byte first: 20 01 is 0x0120 = 288. The next row, 65535, shows that the value is unsigned
    // and does not collide with -1, which stands for unknown.
    QTest::newRow("20 01") << "2001" << 288;
    QTest::newRow("ff ff") << "ffff" << 65535;
    QTest::newRow("refused") << "refuse" << -1;
    QTest::newRow("one byte") << "20" << -1;
    QTest::newRow("three bytes") << "200100" << -1;
}

void TestIdentify::sysVersion()
{
    QFETCH(QString, answer);
    if (answer == "refuse") {
        dev->setSysVersion(-1);
    } else {
        const QByteArray data = QByteArray::fromHex(answer.toLatin1());
        dev->setSysHandler(0x07, [data](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(data); });
    }
    Identified page(comm, nullptr, true);
    page.setOwnsComm(false);
    QTEST(page.version(), "version");
    // Without error boxes, and the identification still succeeds.
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(page.orqRev(), 0x105);
    QVERIFY(page.statusBar());
}

// The smallest buffer still carries the one-byte identity request.
void TestIdentify::smallestBuffer()
{
    // Four bytes of the buffer go to the frame header, which leaves two: exactly the entry 01 02
    // that asks for the identity.
    dev->setBufferSize(6);
    Identified page(comm, nullptr, true);
    page.setOwnsComm(false);
    QCOMPARE(page.buffer(), 6);
    QCOMPARE(page.orqRev(), 0x105);
    QCOMPARE(boxes->count(), 0);
    for (const auto &r : dev->requests()) {
        if (r.command == 5)
            QVERIFY(r.payload.size() <= 6 - 4);
    }
}

void TestIdentify::bufferSizeSetsFrameBudget()
{
    // 12 - 4 leaves 8 bytes of payload. A two-byte value takes 3 with its header byte, so two
    // entries (6 bytes) fit and a third (9) does not: ten parameters need five frames.
    dev->setBufferSize(12);
    for (quint8 id = 10; id < 20; ++id)
        dev->setParam(id, hex("0000"));
    Identified page(comm, nullptr, true);
    page.setOwnsComm(false);
    QCOMPARE(page.buffer(), 12);
    // The constructor has sent requests of its own, so only those after this point are counted.
    const int before = dev->requests().size();
    for (quint8 id = 10; id < 20; ++id)
        page.addParam(id, quint16(id));
    QByteArray ids;
    // Each frame is answered with one byte of result bits, so five frames give five zero bytes,
    // meaning nothing was refused.
    QCOMPARE(page.exchange(&ids, 500), hex("0000000000"));
    QCOMPARE(dev->requests().size() - before, 5);
    for (int i = before; i < dev->requests().size(); ++i)
        QVERIFY(dev->requests()[i].payload.size() <= 8);
}

// The test class is declared in this source file, so its moc code has to be included after it.
QTEST_MAIN(TestIdentify)
#include "tst_identify.moc"
