#include <QtTest>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QToolBox>

#include <functional>
#include <memory>

#include "FormControls.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "device/OrqObject.h"
#include "pages/common/OrqPage.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/WaitingDevice.h"
#include "support/WheelTurns.h"

// While the user's Apply, Reload or Default configuration waits for a device that answers
// late, the page takes no edits: a try by mouse, keys or wheel changes nothing; once the
// wait is over the page shows what the device holds (or what went out), an Apply with no
// edit changes no byte, and the focus is back on the control that had it. The live poll's
// short waits are none of these: an edit made in them is an edit. Pages in the main window,
// made by the program's own HID factory on the fake HID bus.
using namespace PageConfigs;
using namespace KeyboardKit;

using Values = QMap<quint8, QByteArray>;
Q_DECLARE_METATYPE(Values)

class TestWaitEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noEditDuringWait_data();
    void noEditDuringWait();
    void windowDuringWait_data();
    void windowDuringWait();
    void editDuringLivePollStays();
    void technologyThereAndBackAfterWait();
    void refusedEditStays();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

constexpr int LateMs = 300;

const quint8 Radio = 4;
const quint8 Technology = 5;
const quint8 Logging = 20;
const quint8 TemperatureThreshold = 22;

enum class Wait { Apply, Reload, Restore, Live };

// What the user tries on the control: pick the item of that text (mouse, keys, wheel),
// step a spin box (its arrow, the arrow key, the wheel), open the tool-box page of that
// text (mouse, Space), or switch a checkable group (its box, Space).
enum class Try { Pick, StepUp, StepDown, ToolPage, Switch };

// A device of a catalogue row in the main window: it held `after`, the factory values
// restore `after`, and the page shows `before`. For a Reload the device holds `after`
// again, changed behind the page; for the others it holds `before`.
struct Desk
{
    LiveWindow live;
    int orqType = 0;

    bool open(int orqTypeOf, int rev, int neb, const Values &before, const Values &after, Wait wait)
    {
        orqType = orqTypeOf;
        const int row = rowOf(quint32(orqTypeOf), quint32(rev), quint32(neb));
        if (row < 0)
            return false;
        Config c = deviceConfig(row);
        const auto put = [&c](const Values &values) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                const bool buffered = c.contains(it.key()) && c[it.key()].isBuf();
                c[it.key()] = buffered ? OrqParam(it.key(), it.value(), quint8(0))
                                       : OrqParam(it.key(), it.value());
            }
        };
        put(after);
        // Both LoRaWAN and Sigfox offered where the radio module allows the switch.
        if (!live.open(rowAt(row), c, [](EmulatedDevice &d) { d.setSub33Refused(true); }))
            return false;
        live.page->stopPoll();
        live.dev->markFactoryDefaults();
        set(before);
        if (live.page->reload() != 0)
            return false;
        if (wait == Wait::Reload)
            set(after);
        return true;
    }

    void set(const Values &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            live.dev->setParam(it.key(), it.value(), live.dev->isBuffered(it.key()));
    }

    // Runs the wait through the main window, `act` running in it once the device got its
    // first request (or the request `which` takes), whose answer comes late.
    bool run(Wait wait, const std::function<void()> &act,
             const WaitingDevice::Which &which = nullptr)
    {
        EmulatedDevice &dev = *live.dev;
        auto armed = std::make_shared<QMetaObject::Connection>();
        auto acted = std::make_shared<bool>(false);
        *armed = QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev,
                                  [&dev, which, act, armed, acted](quint8) {
            if (which && !which(dev.requests().last()))
                return;
            QObject::disconnect(*armed);
            dev.faults().delayMs = LateMs;
            QTimer::singleShot(0, &dev, [&dev, act, acted]() {
                act();
                *acted = true;
                dev.faults().delayMs = 0;
            });
        });
        switch (wait) {
        case Wait::Apply:
            live.action("actionApply")->trigger();
            break;
        case Wait::Reload:
            live.action("actionReload")->trigger();
            break;
        case Wait::Restore:
            live.action("actionDefault")->trigger();
            break;
        case Wait::Live:
            QMetaObject::invokeMethod(live.page, "onPollTick");
            break;
        }
        QObject::disconnect(*armed);
        dev.faults().delayMs = 0;
        return *acted;
    }

    // What an Apply with no edit changes on the device, the device's restarts included.
    QStringList applyChanges()
    {
        const Config held = storeOf(*live.dev);
        const int restarts = live.dev->restartCount();
        live.action("actionApply")->trigger();
        QStringList changes = storeDifferences(quint32(orqType), held, storeOf(*live.dev));
        if (live.dev->restartCount() != restarts)
            changes << QStringLiteral("restarted");
        return changes;
    }
};

QStringList repeated(int n, const QString &text)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << text;
    return list;
}

// What a control shows.
QString shown(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return spin->text();
    if (auto *box = qobject_cast<QToolBox *>(w))
        return box->itemText(box->currentIndex());
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    return QString();
}

void spinArrow(QAbstractSpinBox *spin, bool up)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = spin->rect();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame
                         | QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect arrow = spin->style()->subControlRect(
        QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

void groupCheck(QGroupBox *group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.rect = group->rect();
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.features = QStyleOptionFrame::None;
    option.text = group->title();
    option.state |= QStyle::State_On;
    const QRect box = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                     QStyle::SC_GroupBoxCheckBox, group);
    QTest::mouseClick(group, Qt::LeftButton, Qt::NoModifier, box.center());
}

QAbstractButton *toolButton(QToolBox *box, const QString &text)
{
    for (auto *b : box->findChildren<QAbstractButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// One try of each way the user has: what the control showed after each.
QStringList tryEach(QWidget *w, Try how, const QString &target)
{
    QStringList after;
    switch (how) {
    case Try::Pick: {
        auto *combo = qobject_cast<QComboBox *>(w);
        const int index = combo->findText(target);
        // The list opens on a click, and the item is clicked where the user sees it.
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *view = combo->view();
        if (view->isVisible()) {
            const QRect item = view->visualRect(combo->model()->index(index, combo->modelColumn()));
            // A list takes no release that comes as fast as a double click after it opened.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center(),
                              QApplication::doubleClickInterval() + 50);
            if (view->isVisible())
                combo->hidePopup();
        }
        after << shown(w);
        const int steps = index - combo->currentIndex();
        combo->setFocus();
        for (int i = 0; i < qAbs(steps); ++i)
            QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        after << shown(w);
        const int turns = index - combo->currentIndex();
        combo->setFocus();
        for (int i = 0; i < qAbs(turns); ++i)
            WheelTurns::turn(combo, turns > 0 ? -120 : 120);
        after << shown(w);
        break;
    }
    case Try::StepUp:
    case Try::StepDown: {
        auto *spin = qobject_cast<QAbstractSpinBox *>(w);
        const bool up = how == Try::StepUp;
        spinArrow(spin, up);
        after << shown(w);
        spin->setFocus();
        QTest::keyClick(spin, up ? Qt::Key_Up : Qt::Key_Down);
        after << shown(w);
        spin->setFocus();
        WheelTurns::turn(spin, up ? 120 : -120);
        after << shown(w);
        break;
    }
    case Try::ToolPage: {
        QAbstractButton *b = toolButton(qobject_cast<QToolBox *>(w), target);
        QTest::mouseClick(b, Qt::LeftButton);
        after << shown(w);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        after << shown(w);
        break;
    }
    case Try::Switch: {
        auto *group = qobject_cast<QGroupBox *>(w);
        groupCheck(group);
        after << shown(w);
        group->setFocus();
        QTest::keyClick(group, Qt::Key_Space);
        after << shown(w);
        break;
    }
    }
    return after;
}

} // namespace

void TestWaitEdits::initTestCase()
{
    // The user's tries run inside the waits: on a loaded machine they must not outlast them.
    DeviceExchange::setWaitScale(4);
    // The bus holds the thread in its reads as the library does: the user's input comes
    // where the link turns the event loop between the slices of its wait.
    FakeHidBus::setWaitsRunEventLoop(false);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestWaitEdits::cleanupTestCase()
{
    FakeHidBus::setWaitsRunEventLoop(true);
    DeviceExchange::setWaitScale(1);
    boxes.reset();
    settings.reset();
}

void TestWaitEdits::noEditDuringWait_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<Values>("before");
    QTest::addColumn<Values>("after");
    QTest::addColumn<int>("wait");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("target");

    const auto hex = [](const char *h) { return QByteArray::fromHex(h); };
    const QString mode = QStringLiteral("comboBoxRadioMode");
    const QString samples = QStringLiteral("spinBox_NbSamples");
    const QString hours = QStringLiteral("spinBox_StatemenPeriodH");
    const QString sigfox = QStringLiteral("Sigfox");
    const auto zentax = [](const char *name) -> QTestData & {
        return QTest::newRow(name) << 25 << 0x300 << 14;
    };

    // The ZENTAX on the radio module that switches between LoRaWAN and Sigfox.
    zentax("Sigfox picked, fewer samples read: reload")
        << Values{{Technology, hex("01")}, {Logging, hex("073c00")}}
        << Values{{Technology, hex("01")}, {Logging, hex("001e00")}} << int(Wait::Reload)
        << mode << int(Try::Pick) << sigfox;
    zentax("Sigfox picked, fewer samples read: default configuration")
        << Values{{Technology, hex("01")}, {Logging, hex("073c00")}}
        << Values{{Technology, hex("01")}, {Logging, hex("001e00")}} << int(Wait::Restore)
        << mode << int(Try::Pick) << sigfox;
    zentax("Sigfox picked, Sigfox read")
        << Values{{Technology, hex("01")}, {Logging, hex("073c00")}}
        << Values{{Technology, hex("00")}, {Logging, hex("073c00")}} << int(Wait::Reload)
        << mode << int(Try::Pick) << sigfox;
    zentax("samples stepped, another period read")
        << Values{{Technology, hex("01")}, {Logging, hex("000a00")}}
        << Values{{Technology, hex("01")}, {Logging, hex("001e00")}} << int(Wait::Reload)
        << samples << int(Try::StepUp) << QString();
    zentax("statement hours stepped to 0, another period read")
        << Values{{Technology, hex("00")}, {Logging, hex("004100")}}
        << Values{{Technology, hex("00")}, {Logging, hex("009600")}} << int(Wait::Reload)
        << hours << int(Try::StepDown) << QString();
    zentax("statement hours stepped, another fast period read")
        << Values{{Technology, hex("01")}, {Logging, hex("007800")},
                  {TemperatureThreshold, hex("b80be80332000164")}}
        << Values{{Technology, hex("01")}, {Logging, hex("007800")},
                  {TemperatureThreshold, hex("b80be8033200011e")}}
        << int(Wait::Reload) << hours << int(Try::StepDown) << QString();
    zentax("local mode picked, local record read")
        << Values{{Technology, hex("01")}, {Radio, hex("10")}}
        << Values{{Technology, hex("01")}, {Radio, hex("a11400")}} << int(Wait::Reload) << mode
        << int(Try::Pick) << QStringLiteral("Mode Local (LoRa P2P)");
    zentax("SF9 picked, LoRaWAN read")
        << Values{{Technology, hex("01")}, {Radio, hex("a11400")}}
        << Values{{Technology, hex("01")}, {Radio, hex("10")}} << int(Wait::Reload)
        << QStringLiteral("comboBoxZone") << int(Try::Pick) << QStringLiteral("SF9");
    zentax("statement hours stepped, other samples read: default configuration")
        << Values{{Technology, hex("01")}, {Logging, hex("073c00")}}
        << Values{{Technology, hex("01")}, {Logging, hex("000f00")}} << int(Wait::Restore)
        << hours << int(Try::StepUp) << QString();
    zentax("Sigfox picked: apply")
        << Values{{Technology, hex("01")}, {Logging, hex("073c00")}}
        << Values{{Technology, hex("01")}, {Logging, hex("073c00")}} << int(Wait::Apply)
        << mode << int(Try::Pick) << sigfox;
    zentax("statement hours stepped to 0: apply")
        << Values{{Technology, hex("00")}, {Logging, hex("004100")}}
        << Values{{Technology, hex("00")}, {Logging, hex("004100")}} << int(Wait::Apply)
        << hours << int(Try::StepDown) << QString();

    // The first-generation ZENTA: the operating mode is the page of a tool box.
    QTest::newRow("ZENTA periodical page opened: reload")
        << 8 << 0x500 << 5 << Values{{7, hex("01")}, {3, hex("01")}}
        << Values{{7, hex("01")}, {3, hex("02")}} << int(Wait::Reload)
        << QStringLiteral("toolBox_Type_releve_ZENTA_r20") << int(Try::ToolPage)
        << QStringLiteral("Periodical");
    QTest::newRow("ZENTA periodical page opened: apply")
        << 8 << 0x500 << 5 << Values{{7, hex("01")}} << Values{{7, hex("01")}} << int(Wait::Apply)
        << QStringLiteral("toolBox_Type_releve_ZENTA_r20") << int(Try::ToolPage)
        << QStringLiteral("Periodical");

    // A VIZO's data logging switched off, the record shown or kept as read.
    const QString logging = QStringLiteral("groupBox_enabled");
    QTest::newRow("VIZO logging switched, other record read")
        << 39 << 0x100 << 14 << Values{{Logging, hex("073c00")}} << Values{{Logging, hex("000f00")}}
        << int(Wait::Reload) << logging << int(Try::Switch) << QString();
    QTest::newRow("VIZO logging switched, record kept as read: default configuration")
        << 39 << 0x100 << 14 << Values{{Logging, hex("ff3c00")}} << Values{{Logging, hex("000f00")}}
        << int(Wait::Restore) << logging << int(Try::Switch) << QString();
}

void TestWaitEdits::noEditDuringWait()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(Values, before);
    QFETCH(Values, after);
    QFETCH(int, wait);
    QFETCH(QString, control);
    QFETCH(int, how);
    QFETCH(QString, target);

    Desk d;
    QVERIFY(d.open(orqType, rev, neb, before, after, Wait(wait)));
    QWidget *page = d.live.page;
    auto *w = page->findChild<QWidget *>(control);
    QVERIFY(w);
    FormControls::reach(w, page);
    QVERIFY(w->isVisible() && w->isEnabled());
    if (auto *combo = qobject_cast<QComboBox *>(w))
        QVERIFY2(combo->findText(target) >= 0, qPrintable(target));
    // The user was on the control when the wait began (the tool box's own buttons take no
    // focus: on another control of the page).
    QWidget *focus = Try(how) == Try::ToolPage
        ? page->findChild<QWidget *>(QStringLiteral("comboBox_keep_alive")) : w;
    QVERIFY(focus);
    focus->setFocus();
    QTRY_COMPARE(d.live.window->focusWidget(), focus);

    boxes->clear();
    const QString was = shown(w);
    QStringList during;
    QVERIFY(d.run(Wait(wait), [&]() { during = tryEach(w, Try(how), target); }));
    // Nothing the user tried was taken.
    QCOMPARE(during, repeated(during.size(), was));
    QCOMPARE(d.live.window->focusWidget(), focus);
    QCOMPARE(page->isEnabled(), true);

    // The page shows what the device holds: an Apply with no edit changes nothing.
    QCOMPARE(d.applyChanges(), QStringList());
    QCOMPARE(boxes->texts(), QStringList());
}

void TestWaitEdits::windowDuringWait_data()
{
    QTest::addColumn<int>("wait");
    QTest::newRow("apply") << int(Wait::Apply);
    QTest::newRow("reload") << int(Wait::Reload);
    QTest::newRow("default configuration") << int(Wait::Restore);
}

void TestWaitEdits::windowDuringWait()
{
    // The page shows it waits; the window's commands refuse with the gate's word and send
    // nothing; once the wait is over the page takes edits again where the user was.
    QFETCH(int, wait);
    const Values held{{Technology, QByteArray::fromHex("01")}, {Logging, QByteArray::fromHex("073c00")}};
    Desk d;
    QVERIFY(d.open(25, 0x300, 14, held, held, Wait(wait)));
    auto *samples = d.live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(samples);
    samples->setFocus();
    QTRY_COMPARE(d.live.window->focusWidget(), samples);

    bool greyed = false;
    QString said;
    int sent = -1;
    QVERIFY(d.run(Wait(wait), [&]() {
        greyed = !d.live.page->isEnabled() && !samples->isEnabled();
        const int requests = d.live.dev->requests().size();
        d.live.page->statusBar()->clearMessage();
        d.live.applyByShortcut();
        said = d.live.window->statusBar()->currentMessage();
        sent = d.live.dev->requests().size() - requests;
    }));
    QVERIFY(greyed);
    QCOMPARE(said, OrqObject::refusedWord());
    QCOMPARE(sent, 0);
    QVERIFY(d.live.page->isEnabled() && samples->isEnabled());
    QCOMPARE(d.live.window->focusWidget(), samples);

    // The keys reach the control again.
    QTest::keyClick(samples, Qt::Key_Down);
    QCOMPARE(samples->value(), 7);
    QCOMPARE(d.applyChanges(), QStringList{QStringLiteral("20: 073c00 -> 063c00")});
}

void TestWaitEdits::editDuringLivePollStays()
{
    // The live poll's short wait replaces nothing the page shows: the user's step is an
    // edit, and the next Apply writes it.
    const Values held{{Technology, QByteArray::fromHex("00")}, {Logging, QByteArray::fromHex("004100")}};
    Desk d;
    QVERIFY(d.open(25, 0x300, 14, held, held, Wait::Live));
    auto *hours = d.live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"));
    auto *minutes = d.live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodM"));
    QVERIFY(hours && minutes);
    QVERIFY(d.run(Wait::Live,
                  [hours]() {
                      hours->setFocus();
                      QTest::keyClick(hours, Qt::Key_Down);
                  },
                  WaitingDevice::isLive));
    QCOMPARE(hours->value(), 0);
    QCOMPARE(minutes->value(), 10);
    QCOMPARE(d.applyChanges(), QStringList{QStringLiteral("20: 004100 -> 000a00")});
}

void TestWaitEdits::technologyThereAndBackAfterWait()
{
    // On LoRaWAN, 8 samples a statement: Sigfox's frames hold fewer. The pick tried during
    // a Reload is not taken; once the wait is over the user picks Sigfox and LoRaWAN again:
    // the samples the Sigfox limits cut come back, and an Apply changes nothing.
    const Values held{{Technology, QByteArray::fromHex("01")}, {Logging, QByteArray::fromHex("073c00")}};
    Desk d;
    QVERIFY(d.open(25, 0x300, 14, held, held, Wait::Reload));
    auto *combo = d.live.page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"));
    auto *samples = d.live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(combo && samples);
    QCOMPARE(samples->value(), 8);
    QStringList during;
    QVERIFY(d.run(Wait::Reload,
                  [&]() { during = tryEach(combo, Try::Pick, QStringLiteral("Sigfox")); }));
    QCOMPARE(during, repeated(3, QStringLiteral("LoRaWAN")));
    QCOMPARE(tryEach(combo, Try::Pick, QStringLiteral("Sigfox")).first(), QStringLiteral("Sigfox"));
    QVERIFY(samples->value() < 8);
    QCOMPARE(tryEach(combo, Try::Pick, QStringLiteral("LoRaWAN")).first(), QStringLiteral("LoRaWAN"));
    QCOMPARE(samples->value(), 8);
    QCOMPARE(d.applyChanges(), QStringList());
}

void TestWaitEdits::refusedEditStays()
{
    // The user steps the samples 8 -> 7 and applies; the device refuses the data-logging
    // record, and the user's steps of the hours during the wait are not taken. The refused
    // record stays the user's edit: once the device takes it again, an Apply writes it.
    const Values held{{Technology, QByteArray::fromHex("01")}, {Logging, QByteArray::fromHex("073c00")}};
    Desk d;
    QVERIFY(d.open(25, 0x300, 14, held, held, Wait::Apply));
    auto *hours = d.live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"));
    auto *samples = d.live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(hours && samples);
    samples->setFocus();
    QTest::keyClick(samples, Qt::Key_Down);
    QCOMPARE(samples->value(), 7);
    d.live.dev->refuseParam(Logging);
    boxes->clear();
    QStringList during;
    QVERIFY(d.run(Wait::Apply, [&]() { during = tryEach(hours, Try::StepUp, QString()); },
                  WaitingDevice::isApply));
    QCOMPARE(during, repeated(3, QStringLiteral("1 H")));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(d.live.dev->param(Logging).toHex(), QByteArray("073c00"));
    QCOMPARE(hours->value(), 1);
    QCOMPARE(samples->value(), 7);
    d.live.dev->refuseParam(Logging, false);
    boxes->clear();
    QCOMPARE(d.applyChanges(), QStringList{QStringLiteral("20: 073c00 -> 063c00")});
}

QTEST_MAIN(TestWaitEdits)
#include "tst_waitedits.moc"
