/*
 * Checks which bytes the relay page shows, keeps and writes back, first on a page without a device
 * and then on one plugged into an emulated relay. Offline tests load parameters into the page,
 * look at its controls and compare what it would write; the others call apply() and compare the
 * device's store before and after. One rule runs through both halves: a value the user has not
 * edited goes back byte for byte, even when no control can represent it. The emulated device and
 * the helper that counts message boxes are made anew for each test.
 */
#include <QtTest>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QJsonObject>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/modbus/OrqHopr.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"

// The relay page: its six parameters, their bytes, the form and its defaults, and the
// page against an emulated relay.
class TestHopr : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for each row of a
    // test that has data rows.
    void init();
    void cleanup();

    void registry();
    void form();
    void defaults();
    void decode_data();
    void decode();
    void vibrationOff();
    void userEdits();
    void malformedValuesIgnored();
    void codesOfOtherSizesKept_data();
    void codesOfOtherSizesKept();
    void timesOfOtherSizesKept_data();
    void timesOfOtherSizesKept();
    void frenchTexts();

    void plugSetsClock();
    void readThenApplyChangesNothing();
    void otherSizesThenOneEdit_data();
    void otherSizesThenOneEdit();
    void saveAndLoad();
    void defaultConfig();

private:
    // Replaced by init() for each test, so parameters set by one test are not seen by the next.
    EmulatedDevice *dev = nullptr;
    // Tests compare its count with 0 to show that an operation raised no message box.
    ModalHelper *boxes = nullptr;
};

using namespace PageKit;

namespace {

// A page with no device behind it, holding its defaults. The numbers 38, 0x100 and 14 are the ones
// fillDevice() gives the device and defaultConfig() looks up, so they have to change together.
std::unique_ptr<OrqHopr> offline()
{
    return OrqPage::create<OrqHopr>(38, 0, 0x100, 14);
}

// Gives the relay a value for each of the page's six parameters. The five that the page writes all
// differ from its defaults, so a page that failed to read one would be noticed. Call it before the
// page is plugged in.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(38, 0x100, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("07"));
    // The flag marks the parameter as buffered, matching what registry() expects of the page for
    // number 4.
    dev->setParam(4, hex("0102"), true);
    dev->setParam(11, hex("01"));
    // Two-byte times have the low byte first: 2c 01 is 0x012c, 300 ms, and 3c 00 below is 60 min.
    dev->setParam(28, hex("2c01"));
    dev->setParam(29, hex("3c00"));
    dev->setParam(14, hex("01"));
}

} // namespace

void TestHopr::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestHopr::cleanup()
{
    // The pages are local to the test functions, so they are already gone when their device is
    // deleted here.
    delete boxes;
    delete dev;
}

void TestHopr::registry()
{
    auto page = offline();
    const QMap<quint8, QString> names = page->paramNames();
    // A QMap hands out its keys sorted, so this checks which parameters exist and not the order
    // they are written in.
    QCOMPARE(names.keys(), (QList<quint8>{3, 4, 11, 14, 28, 29}));
    QCOMPARE(page->paramName(28), QStringLiteral("Vibration Bounce Time"));
    QCOMPARE(page->paramName(29), QStringLiteral("Vibration Dead Time"));
    QCOMPARE(page->paramErrorText(14), QStringLiteral("Bad Led activation configuration"));
    QVERIFY(page->isParamBuffered(4));
    for (quint8 id : {3, 11, 14, 28, 29})
        QVERIFY(!page->isParamBuffered(id));

    // Written in this order; the radio configuration never.
    QList<int> ids;
    for (const OrqParam &p : written(page.get()))
        ids << p.param();
    // 14 comes last here although it is not the highest number. Number 4 is known to the page but
    // missing from this list.
    QCOMPARE(ids, (QList<int>{3, 11, 28, 29, 14}));
}

void TestHopr::form()
{
    auto page = offline();
    QCOMPARE(page->size(), QSize(1044, 688));
    auto *bounce = child<QSpinBox>(page.get(), "bounceTimeSpinBox");
    auto *dead = child<QSpinBox>(page.get(), "deadTimeSpinBox");
    // Both limits fit the two bytes of the parameter. The upper one for the dead time is seven
    // days of 1440 minutes. Neither box can be set to 0 by the user; switching off is the job of
    // the group's check box.
    QCOMPARE(qMakePair(bounce->minimum(), bounce->maximum()), qMakePair(1, 10000));
    QCOMPARE(qMakePair(dead->minimum(), dead->maximum()), qMakePair(1, 10080));
    auto *group = child<QGroupBox>(page.get(), "vibration_groupBox");
    QVERIFY(group->isCheckable());
    QCOMPARE(group->title(), QStringLiteral("Vibration"));
    auto *tools = child<QToolBox>(page.get(), "toolBox");
    QCOMPARE(tools->count(), 2);
    QCOMPARE(tools->currentIndex(), 0);
    QCOMPARE(tools->itemText(0), QStringLiteral("General settings"));
    QCOMPARE(tools->itemText(1), QStringLiteral("Time settings"));
    // Looked up inside each tab, so a panel that moved to the other tab would fail here.
    QVERIFY(tools->widget(0)->findChild<QWidget *>(QStringLiteral("widgetGeneralCfg")));
    QVERIFY(tools->widget(1)->findChild<QWidget *>(QStringLiteral("widgetTimeStamp")));
    // No radio panel, no live values.
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("widgetRadioCfg")));

    // Unchecking the group disables both spin boxes.
    group->setChecked(false);
    // A checkable group box disables its children when it is unchecked. The values stay in the
    // boxes, which vibrationOff() relies on.
    QVERIFY(!bounce->isEnabled());
    QVERIFY(!dead->isEnabled());
}

void TestHopr::defaults()
{
    // Once every day, timestamp and LED off, 5000 ms, 1440 min.
    auto page = offline();
    QVERIFY(child<QGroupBox>(page.get(), "vibration_groupBox")->isChecked());
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every day"));
    // 88 13 is 0x1388, 5000 ms, and a0 05 is 0x05a0, 1440 min. The lists are compared in order, so
    // the entries follow the page's order of writing.
    const QList<OrqParam> expected = {OrqParam(3, hex("06")), OrqParam(11, hex("00")),
                                      OrqParam(28, hex("8813")), OrqParam(29, hex("a005")),
                                      OrqParam(14, hex("00"))};
    QCOMPARE(written(page.get()), expected);
}

void TestHopr::decode_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    // Used twice: loaded into the page, then expected back unchanged from it.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");

    // What the controls show; every value goes back as it came.
    QTest::newRow("bounce 300 ms") << 28 << hex("2c01") << "bounceTimeSpinBox" << "300";
    QTest::newRow("bounce 10000 ms") << 28 << hex("1027") << "bounceTimeSpinBox" << "10000";
    // Beyond the spin box: shown and written back as read, not clamped to 10000.
    QTest::newRow("bounce 20000 ms") << 28 << hex("204e") << "bounceTimeSpinBox" << "20000";
    QTest::newRow("dead time one week") << 29 << hex("6027") << "deadTimeSpinBox" << "10080";
    // Below the spin box's minimum of 1, and still shown as 0 and not raised to 1.
    QTest::newRow("dead time 0") << 29 << hex("0000") << "deadTimeSpinBox" << "0";
    QTest::newRow("keep alive daily") << 3 << hex("06") << "comboBox_KeepAlive" << "Once every day";
    QTest::newRow("keep alive weekly") << 3 << hex("07") << "comboBox_KeepAlive" << "Once every week";
    // Codes without an item: no item shown, the code kept.
    QTest::newRow("keep alive 9") << 3 << hex("09") << "comboBox_KeepAlive" << "";
    QTest::newRow("keep alive 10 minutes") << 3 << hex("04") << "comboBox_KeepAlive" << "";
    QTest::newRow("timestamp on") << 11 << hex("01") << "comboBox_Timestamp" << "Enable";
    // An empty text stands for no selection; the byte 02 still has to come back when the page
    // writes.
    QTest::newRow("timestamp 2") << 11 << hex("02") << "comboBox_Timestamp" << "";
    QTest::newRow("led 2") << 14 << hex("02") << "comboBox_Led" << "";
}

void TestHopr::decode()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, control);
    QFETCH(QString, shown);

    auto page = offline();
    load(page.get(), {OrqParam(quint8(id), bytes)});
    QWidget *w = page->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    // A row names its control by object name only, so the type found decides how the shown value
    // is read.
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        QCOMPARE(QString::number(spin->value()), shown);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        QCOMPARE(combo->currentText(), shown);
    // Compared as hex text, so that a failure prints readable bytes.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestHopr::vibrationOff()
{
    auto page = offline();
    auto *group = child<QGroupBox>(page.get(), "vibration_groupBox");
    auto *bounce = child<QSpinBox>(page.get(), "bounceTimeSpinBox");
    // Starts from 300 ms and 60 min, neither of them a default, so that a value kept from here can
    // be told from one that was reset.
    load(page.get(), {OrqParam(28, hex("2c01")), OrqParam(29, hex("3c00"))});

    // 0 switches the wake-up off; the bounce time stays shown, the dead time is written.
    load(page.get(), {OrqParam(28, hex("0000"))});
    QVERIFY(!group->isChecked());
    // The box shows 300 while 0000 is written for parameter 28: the off state comes from the
    // group, not from the box.
    QCOMPARE(bounce->value(), 300);
    QCOMPARE(writtenData(page.get(), 28).toHex(), QByteArray("0000"));
    QCOMPARE(writtenData(page.get(), 29).toHex(), QByteArray("3c00"));
    group->setChecked(true);
    // Checking the group again brings back the shown 300 ms, so switching off and on loses
    // nothing.
    QCOMPARE(writtenData(page.get(), 28).toHex(), QByteArray("2c01"));
}

void TestHopr::userEdits()
{
    auto page = offline();
    // 20000 ms is more than a user can enter, so the page holds it as a read value until the edit
    // below.
    load(page.get(), {OrqParam(28, hex("204e"))});
    // An edit replaces what was read: the spin box's own maximum is 10 27.
    auto *bounce = child<QSpinBox>(page.get(), "bounceTimeSpinBox");
    bounce->setValue(10000);
    QCOMPARE(writtenData(page.get(), 28).toHex(), QByteArray("1027"));
    child<QSpinBox>(page.get(), "deadTimeSpinBox")->setValue(60);
    QCOMPARE(writtenData(page.get(), 29).toHex(), QByteArray("3c00"));
    auto *led = child<QComboBox>(page.get(), "comboBox_Led");
    // On a combo box that is not editable this selects an item only if the text matches one; a
    // renamed item would leave the selection alone and fail the next check.
    led->setCurrentText(QStringLiteral("Enable"));
    QCOMPARE(writtenData(page.get(), 14).toHex(), QByteArray("01"));
}

void TestHopr::malformedValuesIgnored()
{
    auto page = offline();
    // The whole list is kept, so the comparison below also catches a change in a parameter that
    // was not loaded.
    const QList<OrqParam> before = written(page.get());
    // The radio configuration is neither shown nor written; a buffered chunk of a plain
    // parameter is no value of it.
    load(page.get(), {OrqParam(4, hex("ff"), 0), OrqParam(11, hex("01"), 0), OrqParam(28, hex("2c01"), 0)});
    // Had the chunk for 28 been taken as a value, 2c01 would stand here in place of the default
    // 8813. Number 4 must not turn up in the list either.
    QCOMPARE(written(page.get()), before);
}

void TestHopr::codesOfOtherSizesKept_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("shown"); // missing bytes read as 0
    // Each edit picks an item other than the one shown, since choosing the current item again
    // would change nothing.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("edited");

    // No bytes at all read as code 0, which shows "Disable". Unedited, the value goes back empty
    // and not as 00.
    QTest::newRow("empty keep alive") << 3 << QByteArray() << "comboBox_KeepAlive" << "Disable"
                                      << "Once every week" << hex("07");
    // The first byte, 07, picks the item, and both bytes are kept until the edit, which writes the
    // page's own single byte.
    QTest::newRow("two-byte keep alive") << 3 << hex("0700") << "comboBox_KeepAlive"
                                         << "Once every week" << "Disable" << hex("00");
    QTest::newRow("two-byte timestamp") << 11 << hex("0100") << "comboBox_Timestamp" << "Enable"
                                        << "Disable" << hex("00");
    QTest::newRow("two-byte led") << 14 << hex("0101") << "comboBox_Led" << "Enable" << "Disable"
                                  << hex("00");
}

void TestHopr::codesOfOtherSizesKept()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, combo);
    QFETCH(QString, shown);
    QFETCH(QString, edit);
    QFETCH(QByteArray, edited);

    auto page = offline();
    const QList<OrqParam> before = written(page.get());
    load(page.get(), {OrqParam(quint8(id), bytes)});
    auto *box = page->findChild<QComboBox *>(combo);
    QVERIFY(box);
    QCOMPARE(box->currentText(), shown);
    // The length counts as well as the value: two bytes read are two bytes written.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
    // The other parameters must still have their defaults, so loading one odd value does not
    // disturb its neighbours.
    for (const OrqParam &p : before) {
        if (p.param() != id)
            QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    }
    box->setCurrentText(edit);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), edited.toHex());
}

void TestHopr::timesOfOtherSizesKept_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("shown");   // missing bytes read as 0
    QTest::addColumn<bool>("checked");

    QTest::newRow("one-byte bounce time") << 28 << hex("05") << "bounceTimeSpinBox" << 5 << true;
    // 2c 01 00 still reads as 300, but all three bytes go back while the box is untouched.
    QTest::newRow("three-byte bounce time") << 28 << hex("2c0100") << "bounceTimeSpinBox" << 300 << true;
    // A bounce time of 0 means off in one byte too: the group is unchecked and the box keeps its
    // default of 5000. The empty value in the next row is treated the same way.
    QTest::newRow("one-byte bounce time 0") << 28 << hex("00") << "bounceTimeSpinBox" << 5000 << false;
    QTest::newRow("empty bounce time") << 28 << QByteArray() << "bounceTimeSpinBox" << 5000 << false;
    QTest::newRow("one-byte dead time") << 29 << hex("3c") << "deadTimeSpinBox" << 60 << true;
    QTest::newRow("three-byte dead time") << 29 << hex("050000") << "deadTimeSpinBox" << 5 << true;
}

void TestHopr::timesOfOtherSizesKept()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, spin);
    QFETCH(int, shown);
    QFETCH(bool, checked);

    // A time the page cannot take as it is goes back as read, never as the page's
    // default; the other settings do not move.
    auto page = offline();
    // Taken before the load, as the reference for the parameters this row does not touch.
    const QList<OrqParam> before = written(page.get());
    load(page.get(), {OrqParam(quint8(id), bytes)});
    auto *box = page->findChild<QSpinBox *>(spin);
    QVERIFY(box);
    QCOMPARE(box->value(), shown);
    QCOMPARE(child<QGroupBox>(page.get(), "vibration_groupBox")->isChecked(), checked);
    // For the off rows this gives 00 or nothing, not the 0000 that switching off by hand writes.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
    for (const OrqParam &p : before) {
        if (p.param() != id)
            QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    }
    // Once edited, the spin box's two bytes are written.
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(true);
    // The group is checked first because an unchecked one writes 0000 for the bounce time whatever
    // the box shows. 1000 is 0x03e8, so e8 03 is expected.
    box->setValue(1000);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), QByteArray("e803"));
}

void TestHopr::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that the page takes its texts from the translation.
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(child<QLabel>(page.get(), "bounceTimeLabel")->text(),
             QString::fromUtf8("Temps de rebond (ms)"));
    QCOMPARE(page->paramName(29), QString::fromUtf8("Temps mort des vibrations"));
    const QList<QString> names = page->paramNames().values();
    // The set drops duplicates, so equal sizes mean that no two names are the same. saveAndLoad()
    // finds the entries of a file by these names, where two equal ones would collide.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated relay -------------------------------------------------------

void TestHopr::plugSetsClock()
{
    fillDevice(dev);
    // A time far from the present, so the check below can pass only if the page has set the clock.
    dev->setClock(1000);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto page = plug<OrqHopr>(dev);
    // The page sets the device clock to the PC's time when it is built.
    QVERIFY(qAbs(qint64(dev->clock()) - now) < 5);
    QCOMPARE(child<QSpinBox>(page.get(), "bounceTimeSpinBox")->value(), 300);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every week"));
    // Reading the device in raised no message box.
    QCOMPARE(boxes->count(), 0);
}

void TestHopr::readThenApplyChangesNothing()
{
    // Then four values are set that the controls cannot offer: two codes without an item, a bounce
    // time above the maximum and a dead time below the minimum. apply() must still write them as
    // they were read.
    fillDevice(dev);
    dev->setParam(3, hex("04"));
    dev->setParam(11, hex("02"));
    dev->setParam(28, hex("204e"));
    dev->setParam(29, hex("0000"));
    auto page = plug<OrqHopr>(dev);
    QMap<quint8, QByteArray> before;
    // Covers everything the device holds, including parameter 4, which the page does not write.
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // From here on the count holds the writes of apply() alone.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // One write for each of 3, 11, 28, 29 and 14: the page writes unedited values too, with the
    // bytes it read.
    QCOMPARE(dev->writes().size(), 5);
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestHopr::otherSizesThenOneEdit_data()
{
    QTest::addColumn<QString>("edit");
    // With 0 no parameter matches in the final loop, so each one has to keep its old bytes.
    QTest::addColumn<int>("id");          // the parameter the edit writes; 0: none
    QTest::addColumn<QByteArray>("bytes"); // what it writes

    QTest::newRow("no edit") << "" << 0 << QByteArray();
    QTest::newRow("keep alive") << "keepAlive" << 3 << hex("07");
    QTest::newRow("timestamp") << "timestamp" << 11 << hex("01");
    QTest::newRow("led") << "led" << 14 << hex("01");
    // Unchecking the group counts as an edit of parameter 28, which then goes out in the page's
    // own two bytes. The odd-sized dead time has to stay as it is.
    QTest::newRow("vibration off") << "vibrationOff" << 28 << hex("0000");
    QTest::newRow("bounce time") << "bounce" << 28 << hex("e803");
    QTest::newRow("dead time") << "dead" << 29 << hex("3c00");
}

void TestHopr::otherSizesThenOneEdit()
{
    QFETCH(QString, edit);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    // Every setting of the relay in another size than the page's.
    fillDevice(dev);
    // The page itself writes one byte for 3, 11 and 14 and two for 28 and 29. None of the values
    // set here has that size, so a value that was silently rewritten shows by its length.
    dev->setParam(3, hex("0600"));
    dev->setParam(11, hex("0000"));
    dev->setParam(28, hex("05"));
    dev->setParam(29, hex("050000"));
    dev->setParam(14, hex("000000"));
    auto page = plug<OrqHopr>(dev);
    // Taken once the page is built, so the comparison covers just the edit and apply().
    const QMap<quint8, QByteArray> before = deviceStore(dev);

    if (edit == QLatin1String("keepAlive"))
        child<QComboBox>(page.get(), "comboBox_KeepAlive")->setCurrentText(QStringLiteral("Once every week"));
    else if (edit == QLatin1String("timestamp"))
        child<QComboBox>(page.get(), "comboBox_Timestamp")->setCurrentText(QStringLiteral("Enable"));
    else if (edit == QLatin1String("led"))
        child<QComboBox>(page.get(), "comboBox_Led")->setCurrentText(QStringLiteral("Enable"));
    else if (edit == QLatin1String("vibrationOff"))
        child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(false);
    else if (edit == QLatin1String("bounce"))
        child<QSpinBox>(page.get(), "bounceTimeSpinBox")->setValue(1000);
    else if (edit == QLatin1String("dead"))
        child<QSpinBox>(page.get(), "deadTimeSpinBox")->setValue(60);

    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    const QMap<quint8, QByteArray> after = deviceStore(dev);
    for (quint8 p : before.keys()) {
        // The edited parameter must hold the new bytes; each other one must still have its old
        // bytes in their old size.
        const QByteArray expected = p == id ? bytes : before.value(p);
        QCOMPARE(QString::number(p) + ":" + after.value(p).toHex(),
                 QString::number(p) + ":" + expected.toHex());
    }
    QCOMPARE(boxes->count(), 0);
}

void TestHopr::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug<OrqHopr>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hopr.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    // Saving leaves the page's values alone, so this list stands for the contents of the file.
    const QList<OrqParam> saved = written(page.get());
    const QJsonObject params = fileParams(path);
    // The file holds the parameters that the page writes and no others, so the radio configuration
    // is not in it.
    QCOMPARE(params.size(), saved.size());
    for (const OrqParam &p : saved) {
        // An entry is filed under the parameter's name and holds its number and its data as hex
        // text.
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(entry.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(entry.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
    }

    child<QSpinBox>(page.get(), "deadTimeSpinBox")->setValue(5);
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(false);
    // Makes sure the two edits really changed what the page would write, so the saved list is
    // distinct from the page's present state.
    QVERIFY(written(page.get()) != saved);
    // A new page with defaults, which differ from the relay's values in all five written
    // parameters. Equal lists at the end can therefore come only from the file.
    auto copy = offline();
    QFile again(path);
    // The return value is the number of parameters taken from the file.
    QCOMPARE(copy->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

void TestHopr::defaultConfig()
{
    const QString resource = QStringLiteral(":/orq/configs/HOPR/LW_HOPR-1.0.0.oqf");
    // The lookup uses the same three numbers as offline(), so the file found belongs to the page
    // that is compared with it.
    QCOMPARE(OrqList::instance()->defaultConfig(38, 0x100, 14), resource);
    QVERIFY(QFile::exists(resource));
    const QJsonObject params = fileParams(resource);
    auto page = offline();
    const QList<OrqParam> defaults = written(page.get());
    // The sizes are compared first: the loop goes through the page's parameters and would not
    // notice an extra entry in the file.
    QCOMPARE(params.size(), defaults.size());
    for (const OrqParam &p : defaults) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        // The defaults exist twice, in the page and in this file. Changing one of them means
        // changing the other.
        QCOMPARE(QString::number(p.param()) + ":" + entry.value(QStringLiteral("data")).toString(),
                 QString::number(p.param()) + ":" + QString::fromLatin1(p.data().toHex()));
    }
    OrqList::instance()->describe(page.get());
    // The file repeats the defaults the page already has, so loading it must change nothing and
    // raise no message box.
    page->loadDefaultConfig();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(written(page.get()), defaults);
}

// The class is declared with Q_OBJECT in a source file, so the include of its moc output has to
// stay at the end, after the class.
QTEST_MAIN(TestHopr)
#include "tst_hopr.moc"
