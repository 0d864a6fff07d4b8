/*
 * Tests code that several panel pages have in common, partly as plain functions and partly through
 * a page or dialog driven without hardware. Qt Test runs each private slot in turn and, where a
 * slot with the same name plus _data exists, once per row of that table. The limit and record
 * tests feed literal inputs and compare results; the record ones also encode the result again. The
 * other two read widgets or the program store after an emulated exchange or a scripted dialog. The
 * device and the modal helper are rebuilt around each run, so no row inherits state from the one
 * before.
 */
#include <QtTest>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <climits>
#include <memory>

#include "pages/climate/OrqZentaX.h"
#include "pages/common/CalendarProgramRecord.h"
#include "pages/common/OrqPage.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/dlgOutCalendarCfg.h"
#include "widgets/wdgOutCalendar.h"

// addColumn() and QFETCH carry the enum through QVariant, which needs this declaration. It has to
// stand at global scope and ahead of the first use as a test column.
Q_DECLARE_METATYPE(OrqPage::LoggingLimits::Radio)

// What the calendar-driven and the other panel pages share: the data-logging limits
// of each page variant, the LTE-M preparation command, and the weekly program record
// with its hand-over to the schedule dialog.
class TestRailWiring : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so a handler set in one row is gone in the next.
    void init();
    void cleanup();

    void loggingLimits_data();
    void loggingLimits();
    void ltemAnswerNotTakenForLiveValue();

    void record_data();
    void record();
    void chunks_data();
    void chunks();
    void programParams();
    void dialogKeepsEditsOnlyWhenAccepted_data();
    void dialogKeepsEditsOnlyWhenAccepted();

private:
    // Both pointers are valid only between init() and cleanup(). A page or dialog local to a test
    // is destroyed before cleanup() deletes them.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::hex;

// The page variants of the limit rule.
OrqPage::Setup variantSetup(const QString &name)
{
    // Fields not set here keep the defaults of Setup. A name that is neither standard nor
    // irrigation ends in the last branch, so a mistyped variant would run with the water-leak
    // limits.
    OrqPage::Setup s;
    s.lteBranch = true;
    if (name == "standard") { // pilot wire, presence and the climate pages
        // Revisions are packed so that 0x107 reads 1.0.7. From there on the rows expect a LoRaWAN
        // frame of 51 bytes instead of 36, and from 1.0.0 on an hourly override of 60 instead of
        // 0.
        s.largeFrameRev = 0x107;
        s.minRevFullRate = 0x100;
    } else if (name == "irrigation") {
        // EveryRevision must also admit -1, the value for a revision not read: the irrigation row
        // then expects 47 bytes and 60 frames, where the standard variant falls back to 36 and 0.
        s.largeFrameRev = OrqPage::EveryRevision;
        s.minRevFullRate = OrqPage::EveryRevision;
        s.sigfoxBySwitch = false;
    } else { // water leak
        // No real revision reaches INT_MAX, so the large frame stays out of reach: even 2.0.0 gets
        // 36 bytes.
        s.largeFrameRev = INT_MAX;
        s.minRevFullRate = 0x100;
        s.loRaWanBySwitch = false;
        s.lteBranch = false;
    }
    return s;
}

// Turns the radio names of the row table into the enum. A string without a match, such as the
// rows' "none", becomes Unchanged, so a misspelt name would silently turn into the expectation of
// no limits.
OrqPage::LoggingLimits::Radio radioOf(const char *c)
{
    const QByteArray n(c);
    if (n == "sigfox")
        return OrqPage::LoggingLimits::Sigfox;
    if (n == "lorawan")
        return OrqPage::LoggingLimits::LoRaWan;
    if (n == "cellular")
        return OrqPage::LoggingLimits::Cellular;
    return OrqPage::LoggingLimits::Unchanged;
}

// Times are minutes since midnight, up to 1440 for 24:00. The weekdays are a bit mask with Monday
// in bit 0 and Sunday in bit 6.
OutCalendarProgram program(quint8 days, quint16 start, quint16 stop, quint8 s1, quint8 s2)
{
    OutCalendarProgram p;
    p.days = days;
    p.start = start;
    p.stop = stop;
    p.state1 = s1;
    p.state2 = s2;
    return p;
}

// Finds a descendant by object name at any depth. A missing name or a wrong type ends the whole
// test program through qFatal(), so callers use the result without a null check.
template<typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

} // namespace

void TestRailWiring::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestRailWiring::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Data-logging limits ---------------------------------------------------------------

void TestRailWiring::loggingLimits_data()
{
    // The << chain that fills the rows must follow this column order with exactly these types; Qt
    // Test checks that only at run time.
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("neb");
    QTest::addColumn<int>("technology");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("rev");
    QTest::addColumn<OrqPage::LoggingLimits::Radio>("radio");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("maxFrames");
    QTest::addColumn<int>("override");
    QTest::addColumn<bool>("extendedOff");

    struct Row
    {
        const char *tag;
        const char *variant;
        int neb, technology;
        bool ts;
        int rev;
        const char *radio;
        int size, max, over;
        bool extOff;
    };
    // A timestamp takes 4 bytes of the frame: Sigfox 12 becomes 8, LoRaWAN 51 becomes 47 and 36
    // becomes 32, cellular 512 becomes 508. Modules 3, 4 and 11 are on Sigfox here even with
    // technology 1, and module 5 is on LoRaWAN even with 2, while 13 and 14 follow the number: 0
    // Sigfox, 1 LoRaWAN, 2 cellular, 3 off.
    const Row rows[] = {
        // Sigfox modules, and the switching modules on Sigfox.
        {"sigfox uplink, timestamp", "standard", 3, 1, true, 0x100, "sigfox", 8, 6, 0, false},
        {"sigfox bidir", "standard", 4, 1, false, 0x100, "sigfox", 12, 6, 0, false},
        {"sigfox worldwide", "standard", 11, 1, false, 0x100, "sigfox", 12, 6, 0, false},
        {"switching on sigfox", "standard", 14, 0, false, 0x200, "sigfox", 12, 6, 0, false},
        {"irrigation: switching on sigfox", "irrigation", 14, 0, false, 0x200, "none", 0, 0, 0, false},
        {"irrigation: sigfox module", "irrigation", 3, 1, true, 0x100, "sigfox", 8, 6, 0, false},
        {"water leak: switching on sigfox", "leak", 13, 0, true, 0x200, "sigfox", 8, 6, 0, false},
        // LoRaWAN: the revision gates of the frame size and the hourly rate.
        {"lorawan 1.0.6", "standard", 14, 1, false, 0x106, "lorawan", 36, 15, 60, true},
        {"lorawan 1.0.6, timestamp", "standard", 14, 1, true, 0x106, "lorawan", 32, 15, 60, true},
        {"lorawan 1.0.7", "standard", 14, 1, false, 0x107, "lorawan", 51, 15, 60, true},
        {"lorawan 1.0.7, timestamp", "standard", 14, 1, true, 0x107, "lorawan", 47, 15, 60, true},
        {"lorawan module 0.9.0", "standard", 5, 2, false, 0x090, "lorawan", 36, 15, 0, true},
        {"lorawan, revision not read", "standard", 5, 1, false, -1, "lorawan", 36, 15, 0, true},
        {"irrigation: revision not read", "irrigation", 5, 1, true, -1, "lorawan", 47, 15, 60, true},
        {"irrigation: lorawan 1.0.0", "irrigation", 14, 1, false, 0x100, "lorawan", 51, 15, 60, true},
        {"water leak: lorawan module 2.0.0", "leak", 5, 1, false, 0x200, "lorawan", 36, 15, 60, false},
        {"water leak: lorawan module 0.9.0", "leak", 5, 1, true, 0x090, "lorawan", 32, 15, 0, false},
        {"water leak: switching on lorawan", "leak", 14, 1, false, 0x200, "none", 0, 0, 0, false},
        // Cellular.
        // The frames an hour the page starts with, LoRaWAN's, whatever was picked before.
        {"cellular", "standard", 14, 2, false, 0x200, "cellular", 512, 15, 60, false},
        {"cellular 0.9.0", "standard", 14, 2, false, 0x090, "cellular", 512, 15, 0, false},
        {"cellular, timestamp", "irrigation", 13, 2, true, 0x200, "cellular", 508, 15, 60, false},
        {"water leak: cellular", "leak", 14, 2, false, 0x200, "none", 0, 0, 0, false},
        // Radio off and modules without data-logging limits.
        {"radio off", "standard", 14, 3, false, 0x200, "none", 0, 0, 0, false},
        {"module 9", "standard", 9, 1, false, 0x200, "none", 0, 0, 0, false},
        {"module 10", "standard", 10, 1, false, 0x200, "none", 0, 0, 0, false},
        {"module 12", "standard", 12, 1, false, 0x200, "none", 0, 0, 0, false},
    };
    for (const Row &r : rows)
        QTest::newRow(r.tag) << QString::fromLatin1(r.variant) << r.neb << r.technology << r.ts
                             << r.rev << radioOf(r.radio) << r.size << r.max << r.over << r.extOff;
}

void TestRailWiring::loggingLimits()
{
    QFETCH(QString, variant);
    QFETCH(int, neb);
    QFETCH(int, technology);
    QFETCH(bool, timestamp);
    QFETCH(int, rev);
    QFETCH(OrqPage::LoggingLimits::Radio, radio);
    QFETCH(int, frameSize);
    QFETCH(int, maxFrames);
    QFETCH(int, override);
    QFETCH(bool, extendedOff);

    const OrqPage::LoggingLimits l =
        OrqPage::loggingLimits(variantSetup(variant), neb, technology, timestamp, rev);
    // QCOMPARE wants both sides of one type, and as ints the two values are printed when they
    // differ.
    QCOMPARE(int(l.radio), int(radio));
    // Rows without a radio stop here: their remaining columns hold zeros that are not compared.
    if (radio == OrqPage::LoggingLimits::Unchanged)
        return;
    QCOMPARE(int(l.frameSize), frameSize);
    QCOMPARE(int(l.maxFramesByHour), maxFrames);
    QCOMPARE(int(l.framesByHour), override);
    QCOMPARE(l.extendedOff, extendedOff);
}

void TestRailWiring::ltemAnswerNotTakenForLiveValue()
{
    // A device that answers the modem preparation: its answer must not pass for the
    // answer to the next live command.
    dev->setIdentity(25, 0x230, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    // Technology 2 is cellular, and parameter 21 holds a 5-byte record beside the 3-byte one in
    // 20. With this set-up the page must report extended logging, which is checked before anything
    // is counted.
    dev->setParam(5, hex("02"));
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(21, hex("0000003c00"), true);
    // The preparation gets the single byte ee as its answer. Left unread, it would be picked up by
    // the next command, 20, in place of that command's own two bytes, and the temperature would
    // not read 24.0.
    dev->setHandler(0xF2, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, hex("ee")}, };
    });
    // Little-endian hundredths: 60 09 is 0x0960 = 2400, shown as 24.0 °C, and 88 13 below is
    // 0x1388 = 5000, shown as 50 %RH.
    dev->setHandler(20, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, hex("6009")}};
    });
    dev->setHandler(21, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, hex("8813")}};
    });
    auto *comm = new EmulatorComm(dev);
    QVERIFY(comm->open());
    auto page = OrqPage::create<OrqZentaX>(comm);
    page->reload();
    QVERIFY(page->isExtendedLogging());
    // Choosing the timestamp again sends the preparation again.
    auto *timestamp = child<QComboBox>(page.get(), "comboBox_Timestamp");
    // The difference is tested and not a total, so preparations already sent while the page was
    // loading do not matter.
    const int before = int(std::count_if(dev->requests().begin(), dev->requests().end(),
                                         [](const DeviceEmulator::Request &r) { return r.command == 0xF2; }));
    // Selecting the entry that is already current would make the combo box emit nothing, so the
    // handler is called directly.
    page->onTimestampActivated(timestamp->currentText());
    const int after = int(std::count_if(dev->requests().begin(), dev->requests().end(),
                                        [](const DeviceEmulator::Request &r) { return r.command == 0xF2; }));
    QCOMPARE(after, before + 1);
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), QString::fromUtf8("24.0 °C"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), QStringLiteral("50 %RH"));
}

// ---- Calendar program record -----------------------------------------------------------

void TestRailWiring::record_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("state1");
    QTest::addColumn<int>("state2");

    // Both times are 12-bit numbers, high digits first, ahead of the weekday mask and the two
    // states: 1e 04 38 splits into 0x1e0 = 480 and 0x438 = 1080, then follow 7f, 01 and 03.
    QTest::newRow("08:00 to 18:00 every day") << hex("1e04387f0103") << 0x7F << 480 << 1080 << 1 << 3;
    QTest::newRow("start at 24:00") << hex("5a00001f0000") << 0x1F << 1440 << 0 << 0 << 0;
    QTest::newRow("stop at 24:00") << hex("0005a0010204") << 0x01 << 0 << 1440 << 2 << 4;
    // An empty weekday mask and large state codes are still valid data. Here 01 e3 c0 gives 0x01e
    // = 30 and 0x3c0 = 960.
    QTest::newRow("no weekday") << hex("01e3c000ff80") << 0 << 30 << 960 << 0xFF << 0x80;
    // 4095 is the largest 12-bit value; it passes through without being limited to 1440.
    QTest::newRow("all bits") << hex("ffffffffffff") << 0xFF << 4095 << 4095 << 0xFF << 0xFF;
}

void TestRailWiring::record()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, days);
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, state1);
    QFETCH(int, state2);

    OutCalendarProgram p;
    QVERIFY(CalendarProgramRecord::fromBytes(bytes, &p));
    QCOMPARE(p, program(quint8(days), quint16(start), quint16(stop), quint8(state1), quint8(state2)));
    QCOMPARE(CalendarProgramRecord::toBytes(p).toHex(), bytes.toHex());

    // Another size is no record.
    OutCalendarProgram q = program(1, 2, 3, 4, 5);
    // Five bytes, then seven. q starts with values unlike the record's, so a partial decode ahead
    // of the refusal would show in the last comparison.
    QVERIFY(!CalendarProgramRecord::fromBytes(bytes.left(5), &q));
    QVERIFY(!CalendarProgramRecord::fromBytes(bytes + '\0', &q));
    QCOMPARE(q, program(1, 2, 3, 4, 5));
}

void TestRailWiring::chunks_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("after");

    // What chunks() stores before it applies the chunk of a row; a refused chunk must leave
    // exactly these bytes.
    const char *held = "1e04387f0103";
    QTest::newRow("weekdays alone") << hex("1f") << 3 << true << hex("1e04381f0103");
    QTest::newRow("whole record") << hex("5a00001f0000") << 0 << true << hex("5a00001f0000");
    // Replacing the first two bytes also changes the stop time, whose top four bits share byte 1
    // with the start: 00 00 38 reads as 0 and 0x038 = 56.
    QTest::newRow("short record") << hex("0000") << 0 << true << hex("00""00""387f0103");
    // aa and bb replace bytes 4 and 5, cc falls beyond the six bytes and is dropped, and the chunk
    // still counts as taken.
    QTest::newRow("past the end cut") << hex("aabbcc") << 4 << true << hex("1e04387faabb");
    // The record has bytes 0 to 5, so 6 is the first index outside it.
    QTest::newRow("index past the record") << hex("01") << 6 << false << hex(held);
    QTest::newRow("index far beyond") << hex("01") << 200 << false << hex(held);
    QTest::newRow("empty chunk") << QByteArray() << 0 << false << hex(held);
}

void TestRailWiring::chunks()
{
    QFETCH(QByteArray, chunk);
    QFETCH(int, index);
    QFETCH(bool, taken);
    QFETCH(QByteArray, after);

    // The constructor takes the parameter of the first program, so 35 addresses program 1, counted
    // from 0.
    CalendarPrograms store(34);
    QVERIFY(store.decode(OrqParam(35, hex("1e04387f0103"), quint8(0))));
    QCOMPARE(store.decode(OrqParam(35, chunk, quint8(index))), taken);
    QCOMPARE(CalendarProgramRecord::toBytes(store.program(1)).toHex(), after.toHex());
    // The other programs are untouched.
    QCOMPARE(store.program(0), OutCalendarProgram());
}

void TestRailWiring::programParams()
{
    CalendarPrograms store(30);
    // With base 30 the seven programs occupy 30 to 36: both neighbours are refused, and 36 lands
    // in program 6.
    QVERIFY(!store.decode(OrqParam(29, hex("1e04387f0103"))));
    QVERIFY(!store.decode(OrqParam(37, hex("1e04387f0103"))));
    QVERIFY(store.decode(OrqParam(36, hex("1e04387f0103"))));
    QCOMPARE(store.program(6), program(0x7F, 480, 1080, 1, 3));

    // encode() counts programs from 1, unlike program(), so 7 is the one just decoded from
    // parameter 36. The flag chooses between a buffered parameter, sent whole from index 0, and a
    // plain one.
    const OrqParam chunk = store.encode(7, true);
    QCOMPARE(int(chunk.param()), 36);
    QVERIFY(chunk.isBuf());
    QCOMPARE(int(chunk.index()), 0);
    QCOMPARE(chunk.data().toHex(), QByteArray("1e04387f0103"));
    const OrqParam plain = store.encode(1, false);
    QCOMPARE(int(plain.param()), 30);
    QVERIFY(!plain.isBuf());
    // A program without weekday is sent like the others.
    QCOMPARE(plain.data().toHex(), QByteArray("000000000000"));
}

void TestRailWiring::dialogKeepsEditsOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

void TestRailWiring::dialogKeepsEditsOnlyWhenAccepted()
{
    QFETCH(bool, accept);

    QWidget page;
    CalendarPrograms store(34);
    // setProgram() counts from 0, so this is what the spin box of the dialog calls program 2.
    store.setProgram(1, program(0x7F, 480, 1080, 1, 3));
    const QVector<OutCalendarEntry> outputs{{"Out 1", 1}, {"Out 2", 2}};
    dlgOutCalendarCfg *dialog =
        store.createDialog(&page, "Schedule outputs", outputs, true, "on", "off");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Schedule outputs"));
    QCOMPARE(dialog->parent(), &page);

    // Program 2 edited, then the editor moves on to program 3 before the dialog closes.
    boxes->answerWith([accept](QWidget *w) {
        auto *d = qobject_cast<dlgOutCalendarCfg *>(w);
        QVERIFY(d);
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(2);
        // Every weekday but Monday unticked.
        auto *days = child<QListWidget>(d, "listWidget_weekdays");
        for (int i = 1; i < days->count(); ++i)
            days->item(i)->setCheckState(Qt::Unchecked);
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(3);
        if (accept)
            d->accept();
        else
            d->reject();
    });
    // Hands over the result code while the dialog still exists, so that dialogFinished() can take
    // the edited programs from it or leave the store as it was.
    connect(dialog, &QDialog::finished, &page,
            [&store, dialog](int result) { store.dialogFinished(dialog, result); });
    dialog->exec();
    // Monday alone is bit 0, hence 0x01; after Cancel all seven bits of 0x7F must still stand. The
    // start time was not edited, so it is 480 either way.
    QCOMPARE(store.program(1).days, quint8(accept ? 0x01 : 0x7F));
    QCOMPARE(store.program(1).start, quint16(480));
}

QTEST_MAIN(TestRailWiring)
#include "tst_railwiring.moc"
