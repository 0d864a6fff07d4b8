/*
 * Checks a parameter binding from both ends: bytes are decoded into real Qt controls, then the
 * test compares what the control displays with what the binding would write back. The table-driven
 * tests name a kind of codec as a string, which Form turns into a binding and into the widget that
 * carries its mark. Each test run builds its own Form, so neither ranges widened by a decode nor
 * held bytes reach the next row. Reads come before edits, since the main question is when held
 * bytes give way to the control's own value.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

#include <functional>
#include <memory>

#include "pages/common/ParamBinding.h"

// Lets a parameter travel as a column of a QTest table; addColumn and QFETCH on OrqParam do not
// compile without it.
Q_DECLARE_METATYPE(OrqParam)

// A parameter bound to its controls: shown as it is where the controls can, written
// back unchanged until they are edited, kept and marked where they cannot show it.
class TestParamBinding : public QObject
{
    Q_OBJECT
private slots:
    void readThenWrite_data();
    void readThenWrite();
    void editReplacesWhatWasHeld_data();
    void editReplacesWhatWasHeld();
    void malformedChangesNothing_data();
    void malformedChangesNothing();
    void reshowAfterRangeCut();
    void neverReadWritesControls();
};

namespace {

// Multi-byte values are spelled low byte first, so "2c010000" is 0x12c, 300.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// The controls of every codec, and a binding made on them by kind.
struct Form
{
    // Declared before the controls because they take it as parent while the members are
    // initialised; it also deletes them. In the same way group must stay above groupSpin.
    QWidget root;
    QSpinBox *spin = new QSpinBox(&root);
    QDoubleSpinBox *dspin = new QDoubleSpinBox(&root);
    QComboBox *combo = new QComboBox(&root);
    QCheckBox *check = new QCheckBox(&root);
    QGroupBox *group = new QGroupBox(&root);
    QSpinBox *groupSpin = new QSpinBox(group);

    Form()
    {
        // The rows named "above the range" and "below the range" count on these limits: 150 and
        // 300 exceed 99, -10 is under 0, 327.67 exceeds 125.
        spin->setRange(0, 99);
        dspin->setRange(-40, 125);
        dspin->setDecimals(2);
        combo->addItems({"a", "b", "c"});
        group->setCheckable(true);
        groupSpin->setRange(1, 10000);
        // The time the "switched off" row expects to find untouched.
        groupSpin->setValue(50);
    }

    // All bindings use id 9, so a test parameter needs that id to be accepted. A kind not listed
    // here ends up as the switched time.
    ParamBinding make(const QString &kind)
    {
        if (kind == "spin1")
            return ParamBinding::spin(9, 1, spin);
        if (kind == "spin4")
            return ParamBinding::spin(9, 4, spin);
        if (kind == "signed2")
            return ParamBinding::spin(9, 2, spin, true);
        if (kind == "tens")
            return ParamBinding::multiple(9, 1, spin, 10);
        if (kind == "x100")
            return ParamBinding::scaled(9, 2, dspin, 100, true);
        if (kind == "x1000u")
            return ParamBinding::scaled(9, 2, dspin, 1000, false);
        if (kind == "combo")
            return ParamBinding::combo(9, combo);
        if (kind == "check")
            return ParamBinding::check(9, check);
        return ParamBinding::switchedTime(9, 2, group, groupSpin);
    }

    // Must follow make(): it returns the widget on which the kept mark is looked for, which for
    // the switched time is the inner spin box, not the group.
    QWidget *control(const QString &kind)
    {
        if (kind == "x100" || kind == "x1000u")
            return dspin;
        if (kind == "combo")
            return combo;
        if (kind == "check")
            return check;
        if (kind == "switched")
            return groupSpin;
        return spin;
    }
};

} // namespace

void TestParamBinding::readThenWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("kept");

    QTest::newRow("byte in range") << "spin1" << hex("2a") << "42" << false;
    // The spin box widens to show what the device holds.
    QTest::newRow("byte above the range") << "spin1" << hex("96") << "150" << false;
    QTest::newRow("32 bits above the range") << "spin4" << hex("2c010000") << "300" << false;
    // Read unsigned this is 4294967295, more than a spin box can hold, so it stops at the largest
    // int and the bytes are kept.
    QTest::newRow("32 bits beyond int") << "spin4" << hex("ffffffff") << "2147483647" << true;
    // 0xfff6 taken as signed 16 bits is -10.
    QTest::newRow("signed below the range") << "signed2" << hex("f6ff") << "-10" << false;
    // 0x5a is 90, shown times ten.
    QTest::newRow("count of tens") << "tens" << hex("5a") << "900" << false;
    QTest::newRow("hundredths") << "x100" << hex("e600") << "2.30" << false;
    // 0xff1a is -230 as signed 16 bits, divided by 100.
    QTest::newRow("negative hundredths") << "x100" << hex("1aff") << "-2.30" << false;
    QTest::newRow("hundredths above the range") << "x100" << hex("ff7f") << "327.67" << false;
    // Two decimals do not show thousandths.
    QTest::newRow("thousandths") << "x1000u" << hex("e903") << "1.00" << true;
    QTest::newRow("known code") << "combo" << hex("02") << "c" << false;
    // No item stands for 7, so the combo shows no text and the code survives only in the binding.
    QTest::newRow("code without item") << "combo" << hex("07") << "" << true;
    QTest::newRow("on") << "check" << hex("01") << "on" << false;
    QTest::newRow("off") << "check" << hex("00") << "off" << false;
    // A tick cannot tell 2 from 1, so the byte is kept although the box looks right.
    QTest::newRow("on as 2") << "check" << hex("02") << "on" << true;
    QTest::newRow("switched on") << "switched" << hex("f401") << "on 500" << false;
    // Zero only unticks the group; the spin box still shows the 50 set by Form.
    QTest::newRow("switched off keeps the time") << "switched" << hex("0000") << "off 50" << false;
}

void TestParamBinding::readThenWrite()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, kept);

    Form form;
    ParamBinding b = form.make(kind);
    QVERIFY(b.decode(OrqParam(9, bytes)));
    QString text;
    if (kind == "combo")
        text = form.combo->currentText();
    else if (kind == "check")
        text = form.check->isChecked() ? "on" : "off";
    else if (kind == "switched")
        text = QString(form.group->isChecked() ? "on " : "off ") + QString::number(form.groupSpin->value());
    else if (kind == "x100" || kind == "x1000u")
        text = QString::number(form.dspin->value(), 'f', 2);
    else
        text = QString::number(form.spin->value());
    QCOMPARE(text, shown);
    // Holds for every row, kept or not: reading and writing without an edit returns the same
    // bytes.
    QCOMPARE(b.param(), OrqParam(9, bytes));
    QCOMPARE(b.isKept(), kept);
    QCOMPARE(form.control(kind)->property("keptFromDevice").toBool(), kept);
    // The tooltip gives the held bytes in spaced hex, such as "e9 03", and must not contain them
    // when nothing is kept.
    QCOMPARE(form.control(kind)->toolTip().contains(QString::fromLatin1(bytes.toHex(' '))), kept);
}

void TestParamBinding::editReplacesWhatWasHeld_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("afterEdit");

    QTest::newRow("thousandths") << "x1000u" << hex("e903") << hex("4c04"); // 1.10
    QTest::newRow("code without item") << "combo" << hex("07") << hex("01");
    QTest::newRow("on as 2") << "check" << hex("02") << hex("00");
    QTest::newRow("32 bits beyond int") << "spin4" << hex("ffffffff") << hex("07000000");
}

void TestParamBinding::editReplacesWhatWasHeld()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, afterEdit);

    Form form;
    ParamBinding b = form.make(kind);
    QVERIFY(b.decode(OrqParam(9, bytes)));
    QCOMPARE(b.bytes(), bytes);
    // Each edit moves the control away from what the decode left there (1.1 against 1.00, item 1
    // against none), because Qt signals no change when the same value is set again.
    if (kind == "x1000u")
        form.dspin->setValue(1.1);
    else if (kind == "combo")
        form.combo->setCurrentIndex(1);
    else if (kind == "check")
        form.check->setChecked(false);
    else
        form.spin->setValue(7);
    QCOMPARE(b.bytes().toHex(), afterEdit.toHex());
    QVERIFY(!b.isKept());
}

void TestParamBinding::malformedChangesNothing_data()
{
    QTest::addColumn<OrqParam>("param");
    QTest::newRow("short") << OrqParam(9, hex("2a"));
    QTest::newRow("long") << OrqParam(9, hex("2a000000"));
    // Right id and size, so the buffer index alone must cause the refusal; the next row does the
    // same for the id.
    QTest::newRow("buffered") << OrqParam(9, hex("2a00"), quint8(0));
    QTest::newRow("other id") << OrqParam(8, hex("2a00"));
}

void TestParamBinding::malformedChangesNothing()
{
    QFETCH(OrqParam, param);
    Form form;
    ParamBinding b = form.make("signed2");
    // A good value goes in first, so a refused one that leaked through would show as 42 instead of
    // 5.
    QVERIFY(b.decode(OrqParam(9, hex("0500"))));
    QVERIFY(!b.decode(param));
    QCOMPARE(form.spin->value(), 5);
    QCOMPARE(b.bytes().toHex(), QByteArray("0500"));
}

void TestParamBinding::reshowAfterRangeCut()
{
    // A later parameter cuts the range and the control loses what it showed: shown
    // again once the configuration is in, and written as read.
    Form form;
    ParamBinding b = form.make("spin1");
    QVERIFY(b.decode(OrqParam(9, hex("5a"))));
    // Qt clamps the value at once, from 90 to 9, without the user having edited anything.
    form.spin->setMaximum(9);
    QCOMPARE(form.spin->value(), 9);
    // Nothing is decoded again here, so the 90 has to come from what the binding remembers, and
    // the range has to open again to show it.
    b.reshow();
    QCOMPARE(form.spin->value(), 90);
    QCOMPARE(b.bytes().toHex(), QByteArray("5a"));
}

void TestParamBinding::neverReadWritesControls()
{
    Form form;
    ParamBinding b = form.make("combo");
    // Adding items to an empty combo selects the first one, so the selection must be cleared to
    // get a control showing nothing.
    form.combo->setCurrentIndex(-1);
    // Nothing shown and nothing read: zeros of the field's size.
    QCOMPARE(b.bytes(), QByteArray(1, '\0'));
    form.combo->setCurrentIndex(2);
    QCOMPARE(b.bytes(), hex("02"));
    // With nothing read there is nothing to show again, and the user's choice must survive the
    // call.
    b.reshow();
    QCOMPARE(b.bytes(), hex("02"));
}

// Creates the application object that the widgets in Form need before they can be built.
QTEST_MAIN(TestParamBinding)
#include "tst_parambinding.moc"
