/*
 * Checks that three value controls ignore the mouse wheel yet otherwise act as the Qt controls
 * they derive from. Form builds one control from a kind string and reads its value back through
 * the Qt base class, so the wheel and keyboard tests run one body over several kinds. Tests that
 * send input first wait for the window to be exposed and make it active, because hasFocus() stays
 * false in an inactive window. The rest covers tab and click focus, the spin box's constructor
 * value and the class names that the meta objects report.
 */
#include <QtTest>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "support/ScrollForm.h"
#include "support/WheelTurns.h"
#include "widgets/comboBoxVelto.h"
#include "widgets/doubleSpinBoxVelto.h"
#include "widgets/spinboxVelto.h"

// The wheel-proof value controls inside a long scrollable form, as the pages use them.
class TestValueControls : public QObject
{
    Q_OBJECT
private slots:
    void wheel_data();
    void wheel();
    void keyboardStillEdits_data();
    void keyboardStillEdits();
    void focusByClickAndTab();
    void spinboxInitialValue_data();
    void spinboxInitialValue();
    void metaObjects();
};

namespace {

struct Form : ScrollForm
{
    // A kind that matches neither of the first two branches ends in the last one, where only
    // "double" gives the wheel-proof class, so a misspelt kind tests a plain QDoubleSpinBox. The
    // controls start away from both ends of their range (index 1 of 0 to 3, 50 or 50.5 of 0 to
    // 100), so a step either way would show.
    explicit Form(const QString &kind)
    {
        QWidget *parent = content();
        if (kind == "combo" || kind == "plain combo") {
            auto *c = kind == "combo" ? new comboBoxVelto(parent) : new QComboBox(parent);
            c->addItems({"a", "b", "c", "d"});
            c->setCurrentIndex(1);
            control = c;
        } else if (kind == "spin" || kind == "plain spin") {
            auto *s = kind == "spin" ? new spinboxVelto(parent, 0) : new QSpinBox(parent);
            s->setRange(0, 100);
            s->setValue(50);
            control = s;
        } else {
            auto *d = kind == "double" ? new doubleSpinBoxVelto(parent) : new QDoubleSpinBox(parent);
            d->setRange(0, 100);
            d->setValue(50.5);
            control = d;
        }
        place(control);
    }

    // The casts go to the Qt base classes, so plain and derived controls are read alike. A control
    // that is neither a combo box nor a QSpinBox must be a QDoubleSpinBox.
    QVariant value() const
    {
        if (auto *c = qobject_cast<QComboBox *>(control))
            return c->currentIndex();
        if (auto *s = qobject_cast<QSpinBox *>(control))
            return s->value();
        return qobject_cast<QDoubleSpinBox *>(control)->value();
    }
};

} // namespace

void TestValueControls::wheel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("proof");

    for (const char *kind : {"combo", "spin", "double"}) {
        QTest::newRow(qPrintable(QString("%1 unfocused").arg(kind))) << kind << false << true;
        QTest::newRow(qPrintable(QString("%1 focused").arg(kind))) << kind << true << true;
    }
    // The plain controls do react, which shows the wheel really reaches them here.
    QTest::newRow("plain combo") << "plain combo" << true << false;
    QTest::newRow("plain spin") << "plain spin" << true << false;
    QTest::newRow("plain double") << "plain double" << true << false;
}

// The value stays, and the form around the control scrolls instead.
void TestValueControls::wheel()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QFETCH(bool, proof);

    Form form(kind);
    form.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.area));
    QApplication::setActiveWindow(&form.area);
    // In the unfocused rows another widget holds the focus, which also lets the test show that the
    // wheel doesn't pull it to the control.
    QWidget *focusTarget = focused ? form.control : form.other;
    focusTarget->setFocus();
    QTRY_VERIFY(focusTarget->hasFocus());

    const QVariant before = form.value();
    const int scroll = form.area.verticalScrollBar()->value();
    WheelTurns::turn(form.control, -120);
    WheelTurns::turn(form.control, -120);

    if (proof) {
        QCOMPARE(form.value(), before);
        QVERIFY2(form.area.verticalScrollBar()->value() > scroll, "the form did not scroll");
        QVERIFY(focusTarget->hasFocus());
    } else {
        QVERIFY(form.value() != before);
    }
}

void TestValueControls::keyboardStillEdits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("combo") << "combo";
    QTest::newRow("spin") << "spin";
    QTest::newRow("double") << "double";
}

// Keys and the arrow buttons behave as on the plain control, signals included.
void TestValueControls::keyboardStillEdits()
{
    QFETCH(QString, kind);
    Form form(kind);
    form.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.area));
    QApplication::setActiveWindow(&form.area);
    form.control->setFocus();
    QTRY_VERIFY(form.control->hasFocus());

    const QVariant before = form.value();
    if (auto *c = qobject_cast<QComboBox *>(form.control)) {
        QSignalSpy spy(c, qOverload<int>(&QComboBox::currentIndexChanged));
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->currentIndex(), 2);
        QCOMPARE(spy.count(), 1);
    } else if (auto *s = qobject_cast<QSpinBox *>(form.control)) {
        QSignalSpy spy(s, qOverload<int>(&QSpinBox::valueChanged));
        QTest::keyClick(s, Qt::Key_Up);
        QCOMPARE(s->value(), 51);
        // One stepBy() of several steps changes the value once: the key took 50 to 51 and this
        // takes it to 48, so the spy counts two signals, not four.
        s->stepBy(-3);
        QCOMPARE(s->value(), 48);
        QCOMPARE(spy.count(), 2);
        // With the text selected the 7 replaces 48; otherwise the digit would join the old text
        // and the value couldn't become 7.
        s->selectAll();
        QTest::keyClicks(s, "7");
        QCOMPARE(s->value(), 7);
    } else {
        auto *d = qobject_cast<QDoubleSpinBox *>(form.control);
        QSignalSpy spy(d, qOverload<double>(&QDoubleSpinBox::valueChanged));
        QTest::keyClick(d, Qt::Key_Up);
        QCOMPARE(d->value(), 51.5);
        QCOMPARE(spy.count(), 1);
    }
    QVERIFY(form.value() != before);
}

void TestValueControls::focusByClickAndTab()
{
    QWidget window;
    // Qt's default tab order follows the order in which the children are created, so these four
    // must be constructed in the order the Tab keys below expect.
    auto *layout = new QVBoxLayout(&window);
    auto *start = new QLineEdit(&window);
    auto *combo = new comboBoxVelto(&window);
    auto *spin = new spinboxVelto(&window, 0);
    auto *dbl = new doubleSpinBoxVelto(&window);
    for (QWidget *w : QList<QWidget *>{start, combo, spin, dbl})
        layout->addWidget(w);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);

    // StrongFocus takes focus by Tab and click but not by the wheel, which is what Qt::WheelFocus
    // would add.
    for (QWidget *w : QList<QWidget *>{combo, spin, dbl})
        QCOMPARE(int(w->focusPolicy()), int(Qt::StrongFocus));

    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    QTest::keyClick(start, Qt::Key_Tab);
    QVERIFY(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_Tab);
    QVERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_Tab);
    QVERIFY(dbl->hasFocus());

    // The focus is on dbl by now, so the click really has to move it. A point near the left edge
    // hits the text, clear of the arrow buttons in a left-to-right layout.
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(5, spin->height() / 2));
    QVERIFY(spin->hasFocus());
}

void TestValueControls::spinboxInitialValue_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("shown");
    QTest::newRow("0 as every form passes") << 0 << 0;
    QTest::newRow("in range") << 42 << 42;
    // Set before any form range applies, so the default 0..99 clamps it.
    QTest::newRow("above the default range") << 150 << 99;
    QTest::newRow("below the default range") << -5 << 0;
}

void TestValueControls::spinboxInitialValue()
{
    QFETCH(int, initial);
    QFETCH(int, shown);
    spinboxVelto spin(nullptr, initial);
    QCOMPARE(spin.value(), shown);
}

// A class without Q_OBJECT reports its base's name, as the combo box and the double spin box do
// here. The spin box has a meta object of its own, but the equal method count means it adds no
// signal, slot or invokable method to QSpinBox; adding one breaks this test.
void TestValueControls::metaObjects()
{
    comboBoxVelto combo(nullptr);
    spinboxVelto spin(nullptr, 0);
    doubleSpinBoxVelto dbl(nullptr);
    QCOMPARE(combo.metaObject()->className(), "QComboBox");
    QCOMPARE(spin.metaObject()->className(), "spinboxVelto");
    QCOMPARE(spin.metaObject()->methodCount(), QSpinBox::staticMetaObject.methodCount());
    QCOMPARE(dbl.metaObject()->className(), "QDoubleSpinBox");
}

QTEST_MAIN(TestValueControls)
#include "tst_valuecontrols.moc"
