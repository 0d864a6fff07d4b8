/*
 * Puts device codes and records into the general settings panel, then checks the widgets and the
 * values the panel gives back. The usual path is a setter, the child widgets found by object name,
 * and the matching getter. A value that has no item is still returned unchanged until an item is
 * picked. The repeat record works differently: its values are cut to the spin box ranges, and the
 * checked state of the group decides whether they are written. Each test builds its own panel, so
 * no state passes from one to the next.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "widgets/KeepAliveCode.h"
#include "widgets/RepeatFrameRecord.h"
#include "widgets/WdgGeneralCfg.h"

// The general settings panel: keep-alive codes, timestamp and LED switches, the
// repeat record and which rows a device gets.
class TestGeneralCfg : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table
    // for the slot named before that ending. A new table therefore needs the exact name of its
    // test.
    void comboMatchesCodeTable();
    void initialState();
    void keepAliveCodes_data();
    void keepAliveCodes();
    void keptCodeGivesWayToTheUser();
    void keepAliveIndexIsExact();
    void keepAliveCodeRecord();
    void switches_data();
    void switches();
    void repeatRecords_data();
    void repeatRecords();
    void repeatRetriesZeroAndUserUncheck();
    void deviceRows_data();
    void deviceRows();
    void frenchKeepsCodes();

private:
    // The lookup needs both the type and the object name to match, and findChild gives null
    // otherwise. Renaming a widget in the panel therefore means changing the strings in these
    // tests too.
    static QComboBox *combo(WdgGeneralCfg &p, const char *name)
    {
        return p.findChild<QComboBox *>(QLatin1String(name));
    }
    static QSpinBox *spin(WdgGeneralCfg &p, const char *name)
    {
        return p.findChild<QSpinBox *>(QLatin1String(name));
    }
    static QGroupBox *group(WdgGeneralCfg &p)
    {
        return p.findChild<QGroupBox *>(QStringLiteral("groupBox_ack"));
    }
    static QLabel *recap(WdgGeneralCfg &p)
    {
        return p.findChild<QLabel *>(QStringLiteral("label_repeatRecap"));
    }
};

// Checks the combo against the code table in both directions: the table has 12 entries, of which
// 11 point to an item. The one left over is code 4, which has a text but a negative combo index.
void TestGeneralCfg::comboMatchesCodeTable()
{
    WdgGeneralCfg panel;
    QComboBox *keepAlive = combo(panel, "comboBox_KeepAlive");
    QVERIFY(keepAlive);
    // inherits() compares the class name as a string, so this test needs no header for that class.
    // Either that class or a strong focus policy, which leaves wheel focus out, is enough.
    QVERIFY(keepAlive->inherits("comboBoxVelto") || keepAlive->focusPolicy() == Qt::StrongFocus);
    QCOMPARE(keepAlive->count(), 11);

    int count = 0;
    const KeepAliveCode::Entry *table = KeepAliveCode::table(&count);
    QCOMPARE(count, 12);
    int items = 0;
    for (int i = 0; i < count; ++i) {
        if (table[i].comboIndex < 0)
            continue;
        ++items;
        QCOMPARE(keepAlive->itemText(table[i].comboIndex), QString::fromLatin1(table[i].text));
    }
    QCOMPARE(items, 11);
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would never
    // end. Codes outside the list, such as 9, must report no text.
    for (int code = 0; code < 256; ++code) {
        const bool known = QList<int>({0, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}).contains(code);
        QCOMPARE(KeepAliveCode(quint8(code)).hasText(), known);
    }

    for (const char *name : {"comboBox_Timestamp", "comboBox_Led"}) {
        QComboBox *c = combo(panel, name);
        QVERIFY(c);
        QCOMPARE(c->count(), 2);
        QCOMPARE(c->itemText(0), QStringLiteral("Disable"));
        QCOMPARE(c->itemText(1), QStringLiteral("Enable"));
    }
}

void TestGeneralCfg::initialState()
{
    WdgGeneralCfg panel;
    QCOMPARE(combo(panel, "comboBox_KeepAlive")->currentIndex(), 0);
    QCOMPARE(combo(panel, "comboBox_Timestamp")->currentIndex(), 0);
    QCOMPARE(combo(panel, "comboBox_Led")->currentIndex(), 0);
    QVERIFY(group(panel)->isVisibleTo(&panel));
    QVERIFY(group(panel)->isCheckable());
    QVERIFY(!group(panel)->isChecked());
    QCOMPARE(spin(panel, "spinBox_repeatNb")->value(), 3);
    QCOMPARE(spin(panel, "spinBox_repeatPeriod")->value(), 0);
    // No device or record has been set yet, so the label still has its starting text even though
    // isRepeatAvailable() is already true.
    QCOMPARE(recap(panel)->text(), QStringLiteral("Repeated Alarm is not Available on the product"));
    QVERIFY(panel.isRepeatAvailable());
    QCOMPARE(panel.keepAliveCode(), quint8(0));
    // The retries spin box shows 3, but the group is unchecked, and an unchecked group is written
    // as two zero bytes.
    QCOMPARE(panel.repeatFrameBytes(), QByteArray(2, '\0'));
}

// The result column is what setKeepAliveCode returns: 0 when the code has a text, -1 when it has
// none. It doesn't tell whether an item exists, as code 4 returns 0 with index -1.
void TestGeneralCfg::keepAliveCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 disable") << 0 << 0 << 0 << "Disable";
    QTest::newRow("5 hour") << 5 << 0 << 1 << "Once every hour";
    QTest::newRow("6 day") << 6 << 0 << 5 << "Once every day";
    QTest::newRow("7 week") << 7 << 0 << 9 << "Once every week";
    QTest::newRow("8 month") << 8 << 0 << 10 << "Once every month (30 days)";
    QTest::newRow("12 8 hours") << 12 << 0 << 4 << "Once every 8 hours";
    QTest::newRow("15 4 days") << 15 << 0 << 8 << "Once every 4 days";
    // No item: kept as read, shown as a hint, written back unchanged.
    QTest::newRow("4 ten minutes") << 4 << 0 << -1 << "Once every 10 mins";
    // Codes without a table entry return -1 and show nothing, yet the panel must still hand back
    // the same byte.
    QTest::newRow("9 unknown") << 9 << -1 << -1 << "";
    QTest::newRow("1 unknown") << 1 << -1 << -1 << "";
    QTest::newRow("255 unknown") << 255 << -1 << -1 << "";
}

void TestGeneralCfg::keepAliveCodes()
{
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(int, index);
    QFETCH(QString, text);

    WdgGeneralCfg panel;
    panel.setKeepAliveIndex(3); // a previous selection that must not leak into the record
    QCOMPARE(panel.setKeepAliveCode(quint8(code)), result);
    QComboBox *keepAlive = combo(panel, "comboBox_KeepAlive");
    QCOMPARE(keepAlive->currentIndex(), index);
    QCOMPARE(panel.keepAliveText(), text);
    QCOMPARE(panel.keepAliveCode(), quint8(code));
    // With index -1 the combo shows its placeholder, so a code such as 4 can be displayed without
    // adding an item for it. For unknown codes the placeholder must be empty.
    if (index < 0)
        QCOMPARE(keepAlive->placeholderText(), text);
    // The page's text road gives the same code back where the code has a text.
    quint8 viaText = 0;
    // Unknown codes have an empty text, which fromText refuses, so only codes with a text make
    // this second round trip.
    if (!text.isEmpty()) {
        QVERIFY(KeepAliveCode::fromText(panel.keepAliveText(), &viaText));
        QCOMPARE(int(viaText), code);
    }
}

// A kept code lives only until an item is chosen. Code 4 starts the combo at index -1, so the Down
// key has to land on a real item, and from then on that item decides the code.
void TestGeneralCfg::keptCodeGivesWayToTheUser()
{
    WdgGeneralCfg panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.setKeepAliveCode(4), 0);
    QComboBox *keepAlive = combo(panel, "comboBox_KeepAlive");
    keepAlive->setFocus();
    QTest::keyClick(keepAlive, Qt::Key_Down);
    QVERIFY(keepAlive->currentIndex() >= 0);
    // The list gives the code for each combo index, for example index 5 for code 6. Looking it up
    // by the current index accepts whichever item the key press reached.
    QCOMPARE(panel.keepAliveCode(),
             quint8(QList<int>({0, 5, 10, 11, 12, 6, 13, 14, 15, 7, 8}).at(keepAlive->currentIndex())));
    QVERIFY(keepAlive->placeholderText().isEmpty());

    // A page selecting an item replaces a kept code too.
    QCOMPARE(panel.setKeepAliveCode(9), -1);
    panel.setKeepAliveIndex(panel.keepAliveIndex(QStringLiteral("Once every day")));
    QCOMPARE(panel.keepAliveCode(), quint8(6));
    // An unselected combo without a kept code writes 0.
    panel.setKeepAliveIndex(-1);
    QCOMPARE(panel.keepAliveText(), QString());
    QCOMPARE(panel.keepAliveCode(), quint8(0));
}

// The lookup is case-sensitive and searches items only. "Once every 10 mins" is a known text in
// the code table but has no item, so it gives -1.
void TestGeneralCfg::keepAliveIndexIsExact()
{
    WdgGeneralCfg panel;
    QCOMPARE(panel.keepAliveIndex(QStringLiteral("Once every week")), 9);
    QCOMPARE(panel.keepAliveIndex(QStringLiteral("once every week")), -1);
    QCOMPARE(panel.keepAliveIndex(QStringLiteral("Once every 10 mins")), -1);
    QCOMPARE(panel.timestampIndex(QStringLiteral("Enable")), 1);
    QCOMPARE(panel.ledIndex(QStringLiteral("ENABLE")), -1);
}

// A keep-alive record is exactly one byte. Refused input, whether empty, two bytes long or an
// empty text, must leave the output argument as it was: k stays at 13 and code at 99.
void TestGeneralCfg::keepAliveCodeRecord()
{
    KeepAliveCode k;
    QVERIFY(KeepAliveCode::fromBytes(QByteArray(1, char(13)), &k));
    QCOMPARE(k.code(), quint8(13));
    QCOMPARE(k.text(), QStringLiteral("Once every 2 days"));
    QCOMPARE(k.comboIndex(), 6);
    QCOMPARE(k.toBytes(), QByteArray(1, char(13)));
    QVERIFY(!KeepAliveCode::fromBytes(QByteArray(), &k));
    QVERIFY(!KeepAliveCode::fromBytes(QByteArray(2, char(5)), &k));
    QCOMPARE(k.code(), quint8(13));
    quint8 code = 99;
    QVERIFY(!KeepAliveCode::fromText(QString(), &code));
    QCOMPARE(code, quint8(99));
}

// Only 0 and 1 have an item. Other bytes return -1 and show no text, but are read back unchanged,
// the same rule as for the keep-alive code.
void TestGeneralCfg::switches_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 disable") << 0 << 0 << "Disable";
    QTest::newRow("1 enable") << 1 << 0 << "Enable";
    QTest::newRow("2 kept") << 2 << -1 << "";
    QTest::newRow("255 kept") << 255 << -1 << "";
}

void TestGeneralCfg::switches()
{
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(QString, text);

    WdgGeneralCfg panel;
    // Starting from Enable means the row for 0 can't pass merely because a new panel already shows
    // index 0.
    panel.setTimestampIndex(1);
    QCOMPARE(panel.setTimestampValue(quint8(value)), result);
    QCOMPARE(panel.timestampText(), text);
    QCOMPARE(panel.timestampValue(), quint8(value));

    panel.setLedIndex(1);
    QCOMPARE(panel.setLedValue(quint8(value)), result);
    QCOMPARE(panel.ledText(), text);
    QCOMPARE(panel.ledValue(), quint8(value));

    // The page picking an item ends the kept value.
    panel.setLedIndex(panel.ledIndex(QStringLiteral("Enable")));
    QCOMPARE(panel.ledValue(), quint8(1));
}

// The first byte is the number of retries and the second the period in minutes: 02 96 is 2 retries
// every 150 minutes. Values past the ranges are cut, so 09 c8 (9 and 200) becomes 5 and 180,
// written as 05 b4.
void TestGeneralCfg::repeatRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QByteArray>("back");

    QTest::newRow("2 x 150") << QByteArray::fromHex("0296") << 2 << 150 << true << QByteArray::fromHex("0296");
    QTest::newRow("clamped 9 x 200") << QByteArray::fromHex("09c8") << 5 << 180 << true << QByteArray::fromHex("05b4");
    QTest::newRow("empty") << QByteArray() << 0 << 0 << false << QByteArray::fromHex("0000");
    // Zero retries turn the feature off. The period 0x1e still shows as 30 in its spin box, but
    // both bytes are written as 0.
    QTest::newRow("off keeps period spin") << QByteArray::fromHex("001e") << 0 << 30 << false << QByteArray::fromHex("0000");
    // A missing period byte counts as 0, and the record is written back at its full length of two
    // bytes.
    QTest::newRow("one byte") << QByteArray::fromHex("03") << 3 << 0 << true << QByteArray::fromHex("0300");
    // Same values as the form: the group still follows the record.
    QTest::newRow("3 x 0 as the form") << QByteArray::fromHex("0300") << 3 << 0 << true << QByteArray::fromHex("0300");
}

void TestGeneralCfg::repeatRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(int, retries);
    QFETCH(int, period);
    QFETCH(bool, checked);
    QFETCH(QByteArray, back);

    WdgGeneralCfg panel;
    QCOMPARE(panel.setRepeatFrameBytes(record), 0);
    QCOMPARE(spin(panel, "spinBox_repeatNb")->value(), retries);
    QCOMPARE(spin(panel, "spinBox_repeatPeriod")->value(), period);
    QCOMPARE(group(panel)->isChecked(), checked);
    QCOMPARE(panel.repeatFrameBytes(), back);
    QCOMPARE(panel.repeatFrameRecord(), RepeatFrameRecord::fromBytes(back));
    if (checked) {
        QCOMPARE(recap(panel)->text(),
                 QStringLiteral("In case of confirmation lacking from the Network Server, the alarm "
                                "will be repeated %1 time(s) every %2 minute(s) until the frame is "
                                "confirmed.").arg(retries).arg(period));
        // Qt polishes a widget when it is first shown, and this panel never is. Without this call
        // the palette might not yet hold the colour applied by styling.
        recap(panel)->ensurePolished();
        QCOMPARE(recap(panel)->palette().color(QPalette::WindowText), QColor(0xC0, 0xBB, 0xFE));
    } else {
        QCOMPARE(recap(panel)->text(),
                 QStringLiteral("Repeat Feature is Disable (Repeat number is set to 0)"));
    }
}

// The retries spin box drives the group: 0 unchecks it and 2 checks it again. The reverse doesn't
// hold, since unchecking the group leaves the number in place and changes only what is written.
void TestGeneralCfg::repeatRetriesZeroAndUserUncheck()
{
    WdgGeneralCfg panel;
    panel.setRepeatFrameBytes(QByteArray::fromHex("0478"));
    QCOMPARE(panel.repeatFrameBytes(), QByteArray::fromHex("0478"));
    spin(panel, "spinBox_repeatNb")->setValue(0);
    QVERIFY(!group(panel)->isChecked());
    QCOMPARE(panel.repeatFrameBytes(), QByteArray::fromHex("0000"));

    spin(panel, "spinBox_repeatNb")->setValue(2);
    QVERIFY(group(panel)->isChecked());
    group(panel)->setChecked(false); // the user turns the feature off
    QCOMPARE(spin(panel, "spinBox_repeatNb")->value(), 2);
    QCOMPARE(panel.repeatFrameBytes(), QByteArray::fromHex("0000"));
    // A record read afterwards shows its own state again.
    panel.setRepeatFrameBytes(QByteArray::fromHex("0278"));
    // The spin boxes already show 2 and 120, so setting those values again emits no valueChanged.
    // The group has to be checked by the loading itself.
    QCOMPARE(panel.repeatFrameBytes(), QByteArray::fromHex("0278"));
}

// The repeat group depends on the module type as well as the revision: types 3 and 13 don't get it
// even with a minimum of 0. A revision equal to the minimum is enough, as the LED row at 0x120
// shows.
void TestGeneralCfg::deviceRows_data()
{
    QTest::addColumn<int>("nebType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<int>("minRevRepeat");
    QTest::addColumn<int>("minRevLed");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("led");

    QTest::newRow("lorawan module, new firmware") << 5 << 0x120 << 0x110 << 0 << true << true;
    QTest::newRow("multi-radio module") << 14 << 0x120 << 0 << 0x120 << true << true;
    QTest::newRow("firmware below repeat") << 5 << 0x100 << 0x110 << 0 << false << true;
    QTest::newRow("sigfox module") << 3 << 0x200 << 0 << 0 << false << true;
    // The minimum 65535 is far above revision 0x200 (512), so the LED row stays hidden.
    QTest::newRow("never led") << 5 << 0x200 << 0 << 65535 << true << false;
    QTest::newRow("led below revision") << 13 << 0x101 << 0 << 0x102 << false << false;
}

void TestGeneralCfg::deviceRows()
{
    QFETCH(int, nebType);
    QFETCH(int, orqRev);
    QFETCH(int, minRevRepeat);
    QFETCH(int, minRevLed);
    QFETCH(bool, repeat);
    QFETCH(bool, led);

    QWidget page;
    auto *panel = new WdgGeneralCfg(&page);
    panel->setDevice(nebType, orqRev, minRevRepeat, minRevLed);
    // isVisible() is true only when the parents are shown too, so the page must be on screen
    // before the rows are checked.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QGroupBox *ack = group(*panel);
    QCOMPARE(ack->isVisible(), repeat);
    QCOMPARE(panel->isRepeatAvailable(), repeat);
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("label_Led"))->isVisible(), led);
    QCOMPARE(combo(*panel, "comboBox_Led")->isVisible(), led);
    // The refresh ran: 3 retries from the form make the group checked, shown or not.
    QVERIFY(ack->isChecked());
    QVERIFY(recap(*panel)->text().contains(QStringLiteral("repeated 3 time(s) every 0 minute(s)")));

    // Technologies 0 and 2 hide the group. Technology 1 brings it back only where setDevice
    // allowed it, so a device without repeat still shows nothing.
    panel->setRadioTechnology(0);
    QVERIFY(!ack->isVisible());
    panel->setRadioTechnology(1);
    QCOMPARE(ack->isVisible(), repeat);
    panel->setRadioTechnology(2);
    QVERIFY(!ack->isVisible());
    panel->setRadioTechnology(1);
    QCOMPARE(ack->isVisible(), repeat);
    // Visibility plays no part in the record.
    panel->setRadioTechnology(3);
    // A new panel would write zeros here. The refresh after setDevice checked the group, so the 3
    // retries are now written.
    QCOMPARE(panel->repeatFrameBytes(), QByteArray::fromHex("0300"));
}

void TestGeneralCfg::frenchKeepsCodes()
{
    // The combo shows the panel's translations and the pages compare with the same
    // table, so every code survives a French interface.
    QTranslator fr;
    QVERIFY(fr.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&fr);
    {
        // The panel is built after the translator is installed so that its items are created in
        // French, and the inner block destroys it before the translator is removed.
        WdgGeneralCfg panel;
        QCOMPARE(combo(panel, "comboBox_KeepAlive")->itemText(5), QStringLiteral("Une fois par jour"));
        for (int code : {0, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
            panel.setKeepAliveCode(quint8(code));
            QCOMPARE(int(panel.keepAliveCode()), code);
            // 0xFF is not a code in the table, so a fromText that succeeded without writing its
            // output would be caught.
            quint8 viaText = 0xFF;
            QVERIFY(KeepAliveCode::fromText(panel.keepAliveText(), &viaText));
            QCOMPARE(int(viaText), code);
        }
        QCOMPARE(panel.keepAliveIndex(KeepAliveCode::trText(7)), 9);
        panel.setTimestampValue(1);
        QCOMPARE(panel.timestampText(), QStringLiteral("Activé"));
        QCOMPARE(panel.timestampValue(), quint8(1));
        panel.setRepeatFrameBytes(QByteArray::fromHex("0205"));
        QVERIFY(recap(panel)->text().startsWith(QStringLiteral("En l'absence")));
    }
    QCoreApplication::removeTranslator(&fr);
}

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGeneralCfg)
#include "tst_generalcfg.moc"
