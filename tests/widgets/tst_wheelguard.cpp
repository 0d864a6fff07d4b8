/*
 * Sends wheel events to common Qt controls and compares their value, the keyboard focus and the
 * form's scroll position before and after. Form builds one control by its kind name and reads its
 * value back as text, so one test body serves every kind. The guard is installed once for the
 * whole run in initTestCase(), before any form exists. The tests then cover plain turns with and
 * without focus, the scroll bar itself, touchpad and sideways events, and the focus policies the
 * widgets end up with.
 */
#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <QtTest/qtestspontaneevent.h>

#include "support/ScrollForm.h"
#include "support/WheelTurns.h"
#include "widgets/WheelGuard.h"
#include "widgets/comboBoxVelto.h"

// The plain controls of the forms under the application's wheel guard, inside a long
// scrollable form: unfocused, a wheel turn over them scrolls the form and changes
// nothing; focused, they take it as Qt made them.
class TestWheelGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wheel_data();
    void wheel();
    void scrollBarsStillScroll();
    void touchpadAndSideways_data();
    void touchpadAndSideways();
    void builtAfterInstall();
};

namespace {

struct Form : ScrollForm
{
    explicit Form(const QString &kind)
    {
        QWidget *parent = content();
        // Stays null where the control itself goes into the form; only the tab bar needs another
        // widget placed for it.
        QWidget *shown = nullptr;
        if (kind == "combo" || kind == "proof combo") {
            auto *c = kind == "combo" ? new QComboBox(parent) : new comboBoxVelto(parent);
            c->addItems({"a", "b", "c", "d"});
            c->setCurrentIndex(1);
            control = c;
        } else if (kind == "spin") {
            auto *s = new QSpinBox(parent);
            s->setRange(0, 100);
            s->setValue(50);
            control = s;
        } else if (kind == "double") {
            auto *d = new QDoubleSpinBox(parent);
            d->setRange(0, 100);
            d->setValue(50.5);
            control = d;
        } else if (kind == "time") {
            control = new QTimeEdit(QTime(12, 30), parent);
        } else if (kind == "slider") {
            auto *s = new QSlider(Qt::Horizontal, parent);
            // Starts at the top of a two-value range: a downward turn lowers a slider, so it has
            // exactly one step to take, from 1 to 0.
            s->setRange(0, 1);
            s->setValue(1);
            control = s;
        } else {
            auto *tabs = new QTabWidget(parent);
            tabs->addTab(new QWidget, "one");
            tabs->addTab(new QWidget, "two");
            tabs->addTab(new QWidget, "three");
            tabs->setCurrentIndex(1);
            // A tab bar lies in its tab widget.
            control = tabs->tabBar();
            shown = tabs;
        }
        place(control, shown);
    }

    // The value as text, for comparing before and after. The spin box branch also serves the
    // double and time kinds, since all three derive from QAbstractSpinBox. The last cast is used
    // unchecked: a new kind in the constructor needs a branch here unless its control is a
    // QTabBar.
    QString value() const
    {
        if (auto *c = qobject_cast<QComboBox *>(control))
            return QString::number(c->currentIndex());
        if (auto *s = qobject_cast<QAbstractSpinBox *>(control))
            return s->text();
        if (auto *s = qobject_cast<QAbstractSlider *>(control))
            return QString::number(s->value());
        return QString::number(qobject_cast<QTabBar *>(control)->currentIndex());
    }
};

} // namespace

void TestWheelGuard::initTestCase()
{
    // Installed twice on purpose: all the tests below then run under a repeated install.
    WheelGuard::install();
    WheelGuard::install();
}

void TestWheelGuard::wheel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("changes");
    for (const char *kind : {"combo", "spin", "double", "time", "slider", "tab bar", "proof combo"}) {
        QTest::newRow(qPrintable(QString("%1 unfocused").arg(kind))) << kind << false << false;
        // The value controls of the forms ignore the wheel even then.
        QTest::newRow(qPrintable(QString("%1 focused").arg(kind))) << kind << true << (QString(kind) != "proof combo");
    }
}

void TestWheelGuard::wheel()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QFETCH(bool, changes);

    Form form(kind);
    form.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.area));
    // Only a widget in the active window can have the keyboard focus, so the window is activated
    // before setFocus() and the focus is waited for.
    QApplication::setActiveWindow(&form.area);
    QWidget *focusTarget = focused ? form.control : form.other;
    focusTarget->setFocus();
    QTRY_VERIFY(focusTarget->hasFocus());

    const QString before = form.value();
    const int scroll = form.area.verticalScrollBar()->value();
    WheelTurns::turn(form.control, -120);
    WheelTurns::turn(form.control, -120);

    // The turns must not move the focus: a control with Qt::WheelFocus would otherwise take it
    // from the other widget and then accept the wheel.
    QVERIFY(focusTarget->hasFocus());
    if (changes) {
        QVERIFY(form.value() != before);
    } else {
        QCOMPARE(form.value(), before);
        // Scrolling is asked for only without focus; a focused control that ignores the wheel is
        // checked for its value alone.
        if (!focused)
            QVERIFY2(form.area.verticalScrollBar()->value() > scroll, "the form did not scroll");
    }
}

void TestWheelGuard::scrollBarsStillScroll()
{
    Form form("spin");
    form.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.area));
    form.other->setFocus();
    const int scroll = form.area.verticalScrollBar()->value();
    // QScrollBar derives from QAbstractSlider just as QSlider does, so a guard that held back
    // every slider would stop this turn too.
    WheelTurns::turn(form.area.verticalScrollBar(), -120);
    QVERIFY(form.area.verticalScrollBar()->value() > scroll);
}

// A touchpad sends small pixel steps in phases, and Alt or a tilt wheel turns sideways:
// none of them moves an unfocused control either.
void TestWheelGuard::touchpadAndSideways_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"combo", "spin", "slider", "tab bar"})
        QTest::newRow(kind) << kind;
}

void TestWheelGuard::touchpadAndSideways()
{
    QFETCH(QString, kind);
    Form form(kind);
    form.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.area));
    QApplication::setActiveWindow(&form.area);
    form.other->setFocus();
    QTRY_VERIFY(form.other->hasFocus());
    const QString before = form.value();

    const QPointF pos = QPointF(form.control->rect().center());
    const QPointF global = QPointF(form.control->mapToGlobal(pos.toPoint()));
    auto send = [&](QPoint pixels, QPoint angle, Qt::ScrollPhase phase, Qt::KeyboardModifiers mods) {
        QWheelEvent event(pos, global, pixels, angle, Qt::NoButton, mods, phase, false);
        // Marks the event as coming from the window system, as a real wheel turn would; notify()
        // then delivers it through the application and its event filters.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(form.control, &event);
    };
    send({}, {}, Qt::ScrollBegin, Qt::NoModifier);
    // Each step is a quarter of a 120 notch, but twelve add up to -360, three full notches: a
    // control that summed up small steps would move.
    for (int i = 0; i < 12; ++i)
        send({0, -10}, {0, -30}, Qt::ScrollUpdate, Qt::NoModifier);
    send({}, {}, Qt::ScrollEnd, Qt::NoModifier);
    // Pixel steps alone, with no angle and no phase.
    for (int i = 0; i < 6; ++i)
        send({0, -3}, {}, Qt::NoScrollPhase, Qt::NoModifier);
    send({}, {-120, 0}, Qt::NoScrollPhase, Qt::NoModifier);
    send({}, {0, -120}, Qt::NoScrollPhase, Qt::AltModifier);

    QCOMPARE(form.value(), before);
    QVERIFY(form.other->hasFocus());
}

// Widgets polished after the guard came lose their wheel focus too; a policy without
// it stays as it was.
void TestWheelGuard::builtAfterInstall()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *combo = new QComboBox(&window);
    auto *spin = new QSpinBox(&window);
    auto *slider = new QSlider(&window);
    // Tab focus only, so there is no wheel focus to take away; the policy must come out unchanged
    // below.
    slider->setFocusPolicy(Qt::TabFocus);
    auto *line = new QLineEdit(&window);
    for (QWidget *w : QList<QWidget *>{combo, spin, slider, line})
        layout->addWidget(w);
    // Still Qt's default, although the guard is installed: the widget is polished only when the
    // window is shown.
    QCOMPARE(int(combo->focusPolicy()), int(Qt::WheelFocus));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // StrongFocus is WheelFocus without the wheel part, so the control can still be focused by Tab
    // and by click.
    QCOMPARE(int(combo->focusPolicy()), int(Qt::StrongFocus));
    QCOMPARE(int(spin->focusPolicy()), int(Qt::StrongFocus));
    QCOMPARE(int(slider->focusPolicy()), int(Qt::TabFocus));
    QCOMPARE(int(line->focusPolicy()), int(Qt::StrongFocus));
}

QTEST_MAIN(TestWheelGuard)
#include "tst_wheelguard.moc"
