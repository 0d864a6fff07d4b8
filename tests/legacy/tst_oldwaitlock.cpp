#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>

#include "OldCutKit.h"
#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "support/FakeHidBus.h"
#include "support/TestShard.h"

// While an operation of an old page waits (its answer, or the rest of a cut request),
// the page takes no edit: a key, a click, a wheel turn, Space on a group box, a tab
// click, a control in a frame beside the page all change nothing. The page is greyed
// meanwhile and takes edits again once the outcome shows, the focus back where it
// was; the next Write with no edit sends the device's bytes unchanged.
class TestOldWaitLock : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void inputDuringWait_data();
    void inputDuringWait();
    void hoprSf8AfterPendingRestore();
    void zentaOffsetAfterRefusedEdit();
    void hoprWarningAnsweredWhilePending_data();
    void hoprWarningAnsweredWhilePending();
};

using namespace OldSweep;

namespace {

constexpr int PauseMs = 1500;
constexpr int SlowMs = 600;

enum class Wait { SlowWrite, CutWrite, SlowRestore, CutRestore, SlowReset, CutReset };

const char *waitName(Wait wait)
{
    switch (wait) {
    case Wait::SlowWrite:
        return "Write answered late";
    case Wait::CutWrite:
        return "Write cut, \"Pending\"";
    case Wait::SlowRestore:
        return "Default configuration answered late";
    case Wait::CutRestore:
        return "Default configuration cut, \"Pending\"";
    case Wait::SlowReset:
        return "counter reset answered late";
    case Wait::CutReset:
        return "counter reset cut, \"Pending\"";
    }
    return "";
}

bool isCut(Wait wait)
{
    return wait == Wait::CutWrite || wait == Wait::CutRestore || wait == Wait::CutReset;
}

bool embeddedModel(const QByteArray &model)
{
    return model == "ORQ_HOPR_r00" || model == "ORQ_SEROLW_r00";
}

// A wait of one page's operation.
struct WaitRow
{
    QString label;
    // Its index in models().
    int model;
    Wait wait;
};

const QList<WaitRow> &waitRows()
{
    static const QList<WaitRow> table = [] {
        QList<WaitRow> out;
        const QList<Wait> waits{Wait::SlowWrite, Wait::CutWrite, Wait::SlowRestore,
                                Wait::CutRestore, Wait::SlowReset,  Wait::CutReset};
        for (int i = 0; i < models().size(); ++i) {
            const OldModel &m = models().at(i);
            const QByteArray model(m.page.model);
            for (const Wait wait : waits) {
                const bool restore = wait == Wait::SlowRestore || wait == Wait::CutRestore;
                const bool reset = wait == Wait::SlowReset || wait == Wait::CutReset;
                if ((restore && !hasButton(m, "pushButton_DefaultConfiguration"))
                    || (reset && !hasButton(m, "pushButton_RAZ")))
                    continue;
                // An embedded page's restore makes no wait of its own: only its cut one.
                if (wait == Wait::SlowRestore && embeddedModel(model))
                    continue;
                out << WaitRow{QStringLiteral("%1: %2").arg(QLatin1String(model), QLatin1String(waitName(wait))), i,
                               wait};
            }
        }
        return out;
    }();
    return table;
}

// The window made active at once: the user's keys go to the control in focus.
struct ActiveLive : Live
{
    ActiveLive(const Page &page, const Image &image, const QByteArray &defaults) : Live(page, image, defaults)
    {
        QApplication::setActiveWindow(&w);
    }
};

// The controls a user tries while the page waits, chosen while it takes edits.
struct Tries
{
    QPointer<QAbstractSpinBox> spin;
    // The control the user is on as the wait starts.
    QPointer<QWidget> focus;
    QPointer<QAbstractButton> check;
    QPointer<QComboBox> wheel;
    QPointer<QGroupBox> group;
    QPointer<QTabWidget> tabs;
    int otherTab = -1;
    // A control in a send-time frame of the page, shown or hidden with it.
    QPointer<QWidget> beside;
};

bool usable(QWidget *w, QWidget *top)
{
    return w->isVisibleTo(top) && w->isEnabled() && !w->objectName().isEmpty()
           && !w->objectName().startsWith(QLatin1String("qt_"));
}

Tries triesOn(MainWindowOld *old, QWidget *page)
{
    Tries t;
    for (QAbstractSpinBox *s : page->findChildren<QAbstractSpinBox *>()) {
        if (usable(s, old) && !s->isReadOnly() && !t.spin)
            t.spin = s;
    }
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) && usable(b, old) && !t.check)
            t.check = b;
    }
    for (QComboBox *c : page->findChildren<QComboBox *>()) {
        if (usable(c, old) && c->count() > 1 && !t.wheel)
            t.wheel = c;
    }
    for (QGroupBox *g : page->findChildren<QGroupBox *>()) {
        if (g->isCheckable() && usable(g, old) && !t.group)
            t.group = g;
    }
    for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
        const QList<int> others = otherTabs(tabs);
        if (usable(tabs, old) && !t.tabs && !others.isEmpty()) {
            t.tabs = tabs;
            t.otherTab = others.first();
        }
    }
    for (QFrame *frame : old->findChildren<QFrame *>()) {
        if (!frame->objectName().startsWith(QLatin1String("frame_Parametres")) || !usable(frame, old) || t.beside)
            continue;
        for (QComboBox *c : frame->findChildren<QComboBox *>()) {
            if (usable(c, old) && c->count() > 1 && !t.beside)
                t.beside = c;
        }
    }
    t.focus = t.spin ? static_cast<QWidget *>(t.spin) : t.wheel ? static_cast<QWidget *>(t.wheel) : t.check;
    return t;
}

// What every value control of the page and of the frames beside it shows, with the
// tab in view of each tab container.
QStringList shownOf(MainWindowOld *old)
{
    QStringList out;
    for (QWidget *w : old->findChildren<QWidget *>()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            out << tabs->objectName() + QLatin1Char('#') + QString::number(tabs->currentIndex());
            continue;
        }
        if (isValueControl(w) && !w->objectName().isEmpty() && w->isVisibleTo(old))
            out << controlPath(w) + QLatin1Char('=') + shownValue(w);
    }
    return out;
}

void wheelOver(QWidget *w)
{
    const QPoint at = w->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

// The frames of the old window shown with the page outside its stack page.
QList<QFrame *> framesBeside(MainWindowOld *old, QWidget *page)
{
    QList<QFrame *> out;
    for (QFrame *frame : old->findChildren<QFrame *>()) {
        if (frame->objectName().startsWith(QLatin1String("frame_")) && frame->isVisibleTo(old)
            && !page->isAncestorOf(frame) && frame != page)
            out << frame;
    }
    return out;
}

// The user's tries, each on what it reaches; what the page shows must not move.
QString tryInputs(const Tries &t, MainWindowOld *old, QWidget *page, const OldGenHidDevice &device,
                  const QList<QAbstractButton *> &buttons, QLabel *result)
{
    QStringList wrong;
    if (t.focus->isEnabled())
        wrong << QStringLiteral("the page is not greyed");
    if (t.beside && t.beside->isEnabled())
        wrong << QStringLiteral("%1 beside the page is not greyed").arg(t.beside->objectName());
    // Every widget of a frame beside the page, whatever it holds.
    for (QFrame *frame : framesBeside(old, page)) {
        const QList<QWidget *> within = QList<QWidget *>{frame} + frame->findChildren<QWidget *>();
        for (QWidget *w : within) {
            if (w->isEnabled())
                wrong << QStringLiteral("%1 beside the page is not greyed").arg(w->objectName());
        }
    }
    const QString resultBefore = result->text();
    const QStringList before = shownOf(old);
    const int writes = FakeHidBus::writeCalls();
    const int requests = device.requests().size();
    if (t.spin)
        QTest::keyClick(t.spin, Qt::Key_Up);
    if (t.check)
        QTest::mouseClick(t.check, Qt::LeftButton);
    if (t.wheel)
        wheelOver(t.wheel);
    if (t.group)
        QTest::keyClick(t.group, Qt::Key_Space);
    if (t.tabs)
        clickTab(t.tabs, t.otherTab);
    if (t.beside) {
        QTest::keyClick(t.beside, Qt::Key_Down);
        QTest::keyClick(t.beside, Qt::Key_Up);
        wheelOver(t.beside);
    }
    // The page's own buttons: Write, Default configuration, the counter reset.
    for (QAbstractButton *button : buttons) {
        if (button && button->isVisibleTo(old))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    if (result->text() != resultBefore)
        wrong << QStringLiteral("a button of the page said \"%1\"").arg(result->text());
    const QStringList after = shownOf(old);
    for (int i = 0; i < qMin(before.size(), after.size()); ++i) {
        if (before.at(i) != after.at(i))
            wrong << QStringLiteral("%1 became %2").arg(before.at(i), after.at(i).section(QLatin1Char('='), 1));
    }
    if (FakeHidBus::writeCalls() != writes || device.requests().size() != requests)
        wrong << QStringLiteral("a report was offered to the device");
    return wrong.join(QStringLiteral("; "));
}

// Where the settings a Write sends back end: the counter pages' images go on with
// the counters' indexes, which the device counts and no Write sends back.
int settingsEnd(const QByteArray &model, int size)
{
    if (model == "PULSA" || model == "PULSA_r2x" || model == "PULSA4_r2x")
        return 14;
    if (model == "PULSA2_868_r_10")
        return 20;
    return size;
}

} // namespace

void TestOldWaitLock::init()
{
    freshBus();
}

void TestOldWaitLock::cleanup()
{
    QTest::qWait(20);
}

void TestOldWaitLock::inputDuringWait_data()
{
    addShardRows(waitRows());
}

void TestOldWaitLock::inputDuringWait()
{
    QFETCH(int, row);
    const OldModel &m = models().at(waitRows().at(row).model);
    const Wait w = waitRows().at(row).wait;
    const QByteArray name(m.page.model);
    const int from = fieldsFrom(m);
    ActiveLive live(m.page, m.first, defaultsOf(m));
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    MainWindowOld *old = live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    QWidget *page = live.page;
    const Tries tries = triesOn(old, page);
    QVERIFY(tries.focus);
    // The send-time frames of the pages that have them.
    if (name == "TENZO" || name == "ZENTA_r10" || name == "PYRA" || name == "PYRA_r20")
        QVERIFY2(tries.beside, "no control beside the page");
    // The one page with a frame outside its stack page.
    if (name == "PULSX_PS_r20")
        QVERIFY2(!framesBeside(old, page).isEmpty(), "no frame beside the page");
    tries.focus->setFocus();
    QTRY_VERIFY(tries.focus->hasFocus());

    QAbstractButton *starts = w == Wait::SlowWrite || w == Wait::CutWrite ? live.write
                              : w == Wait::SlowReset || w == Wait::CutReset
                                  ? buttonStarting(page, "pushButton_RAZ")
                                  : buttonStarting(page, "pushButton_DefaultConfiguration");
    QVERIFY(starts);
    const quint8 command = starts == live.write           ? OldHidFrame::WriteConfiguration
                           : w == Wait::SlowReset || w == Wait::CutReset ? OldHidFrame::ResetCounters
                                                                          : OldHidFrame::RestoreDefaults;
    const QList<QAbstractButton *> buttons{live.write, buttonStarting(page, "pushButton_DefaultConfiguration"),
                                           buttonStarting(page, "pushButton_RAZ")};
    const QStringList shownBefore = shownOf(old);
    QString wrong;
    bool during = false;
    QObject scope;
    if (isCut(w)) {
        live.device.busyMidRequest(qMax(1, m.page.reports / 2), PauseMs);
    } else {
        // Within the window's read wait.
        old->setExchangeTimeouts(WriteTimeoutMs, 4 * SlowMs);
        live.device.setReplyDelay(SlowMs, 1);
        // The wait processes events: the user's tries run within it.
        QTimer::singleShot(SlowMs / 3, &scope, [&] {
            if (!old->isBusy())
                return;
            during = true;
            wrong = tryInputs(tries, old, page, live.device, buttons, live.result);
        });
    }
    starts->setEnabled(true);
    QTest::mouseClick(starts, Qt::LeftButton);
    if (isCut(w)) {
        QCOMPARE(live.result->text(), OldPageCycle::pendingResult());
        QVERIFY2(live.device.isBusyMidRequest(), "the device takes reports again already: the machine is too slow");
        during = true;
        wrong = tryInputs(tries, old, page, live.device, buttons, live.result);
        // What is not the page stays usable.
        QVERIFY(live.w.menuBar()->isEnabled());
        QVERIFY(old->isEnabled());
        // Closing the cut is the poll's, once the device takes reports again.
        QTRY_VERIFY_WITH_TIMEOUT(live.result->text() != OldPageCycle::pendingResult(), PauseMs + 8000);
    }
    QVERIFY2(during, "the tries ran in no wait");
    // The click put the focus on the button (where it takes the focus).
    QWidget *had = starts->focusPolicy() & Qt::ClickFocus ? starts : tries.focus.data();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // SERO shows its page afresh once a restore is taken, its result cleared.
    if (name == "ORQ_SERO_r00" && command == OldHidFrame::RestoreDefaults)
        QVERIFY(live.result->text().isEmpty());
    else
        QCOMPARE(live.result->text(), QStringLiteral("OK"));
    bool went = false;
    for (const QByteArray &request : live.device.requests())
        went = went || quint8(request.at(1)) == command;
    QVERIFY2(went, "the operation's request never reached the device");

    // The page takes edits again, the focus where it was.
    QTRY_VERIFY_WITH_TIMEOUT(tries.focus->isEnabled(), 5000);
    if (tries.beside)
        QVERIFY(tries.beside->isEnabled());
    for (QFrame *frame : framesBeside(old, page))
        QVERIFY2(frame->isEnabled(), qPrintable(frame->objectName()));
    QTRY_VERIFY2_WITH_TIMEOUT(had->hasFocus(),
                              qPrintable(QStringLiteral("the focus is on %1").arg(
                                  QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                              : QStringLiteral("nothing"))),
                              5000);
    // A Write shows what the device holds as it was: nothing of the tries.
    if (command == OldHidFrame::WriteConfiguration) {
        QCOMPARE(shownOf(old), shownBefore);
        const int end = settingsEnd(name, m.first.bytes.size());
        QCOMPARE(hex(live.device.configuration().mid(from, end - from)), hex(m.first.bytes.mid(from, end - from)));
    }

    // The next Write with no edit sends what the device holds, as it holds it.
    const QByteArray held = live.device.configuration();
    const QByteArray sent = live.written();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(live.result->text(), QStringLiteral("OK"));
    // The pages that know the factory image keep the role, the tab, the inputs and the
    // period they show over a restore: not the device's bytes.
    const bool keepsShown = command == OldHidFrame::RestoreDefaults
                            && (name == "PULSA2_868_r_10" || name == "PULSX_PS_r20" || name == "ORQ_PULSIO_LoRa");
    const int end = settingsEnd(name, held.size());
    if (!keepsShown)
        QCOMPARE(hex(sent.mid(from, end - from)), hex(held.mid(from, end - from)));
    // The user's edit goes as any: the box the tries stepped, stepped now, changes the Write.
    QTRY_VERIFY_WITH_TIMEOUT(tries.focus->isEnabled(), 5000);
    const QString spinBefore = tries.spin ? tries.spin->text() : QString();
    // On the tab in view: a restore may have brought another one.
    const bool inView = tries.spin && tries.spin->isVisibleTo(old);
    if (inView)
        QTest::keyClick(tries.spin, Qt::Key_Up);
    if (inView && tries.spin->text() != spinBefore) {
        const QByteArray edited = live.written();
        QVERIFY(hex(edited.mid(from)) != hex(sent.mid(from)));
    }
}

// ORQ_HOPR_r00 in 868 MHz mode: Default configuration cut into "Pending", Space on the
// SF8 group box meanwhile takes nothing; once the outcome shows, SF8 checked as any edit
// unchecks 868 MHz, and the Write stores the SF8 mode.
void TestOldWaitLock::hoprSf8AfterPendingRestore()
{
    if (!inShard(0))
        QSKIP("not in this shard");
    const OldModel &m = modelNamed("ORQ_HOPR_r00");
    // 868 MHz mode (byte 7 = 0), rate code 3 on channel 522, modem 17, 40 frames a day.
    QByteArray image = with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}, {7, 0}});
    for (int at = 8; at < 32; ++at)
        image[at] = char(((at - 8) / 4 + 1) * 16 + (at - 8) % 4 + 1);
    // The defaults: the same 868 MHz mode, modem 1, 10 frames a day.
    const QByteArray defaults = with(image, {{5, 1}, {6, 10}});
    ActiveLive live(m.page, Image{QStringLiteral("868"), image}, defaults);
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    auto *sf8 = live.page->findChild<QGroupBox *>(QStringLiteral("groupBox_sf8"));
    auto *mhz868 = live.page->findChild<QGroupBox *>(QStringLiteral("groupBox_868"));
    QVERIFY(sf8 && mhz868);
    QVERIFY(!sf8->isChecked());
    QVERIFY(mhz868->isChecked());
    live.device.busyMidRequest(2, PauseMs);
    QTest::mouseClick(buttonStarting(live.page, "pushButton_DefaultConfiguration"), Qt::LeftButton);
    QCOMPARE(live.result->text(), OldPageCycle::pendingResult());
    QVERIFY(!sf8->isEnabled());
    QTest::keyClick(sf8, Qt::Key_Space);
    QVERIFY(!sf8->isChecked());
    QVERIFY(mhz868->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(live.result->text(), QStringLiteral("OK"), PauseMs + 8000);
    QTRY_VERIFY_WITH_TIMEOUT(sf8->isEnabled(), 5000);
    QVERIFY(!sf8->isChecked());
    QVERIFY(mhz868->isChecked());
    QCOMPARE(hex(live.device.configuration().mid(2)), hex(defaults.mid(2)));
    // Now an edit like any other: the page's rule for it runs.
    sf8->setFocus();
    QTest::keyClick(sf8, Qt::Key_Space);
    QVERIFY(sf8->isChecked());
    QVERIFY(!mhz868->isChecked());
    const QByteArray sent = live.written();
    QCOMPARE(live.result->text(), QStringLiteral("OK"));
    // SF8 mode at byte 7; the rest as the device held it.
    QCOMPARE(int(quint8(sent.at(7))), 1);
    QCOMPARE(int(quint8(live.device.configuration().at(7))), 1);
}

// ZENTA_r20: an offset step while the Write says "Configuration..." (the device refuses
// a report, the write tries again) is taken by nobody; after the outcome 0.2 -> 0.3 and
// Write stores 03 at byte 23.
void TestOldWaitLock::zentaOffsetAfterRefusedEdit()
{
    if (!inShard(1))
        QSKIP("not in this shard");
    const OldModel &m = modelNamed("ZENTA_r20");
    const QByteArray saver = with(blank(5), {{10, 0xC0}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {21, 240},
                                             {22, 0}, {23, 2}, {24, 15}, {25, 60}, {26, 0}});
    Image image{QStringLiteral("energy saver"), saver};
    image.identity = zentaIdentity();
    ActiveLive live(m.page, image, saver);
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    auto *offset = live.page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_Offset_ZENTA_r20"));
    QVERIFY(offset);
    QCOMPARE(offset->text(), QStringLiteral("0.2"));
    // Two reports, then none for a while: "Configuration..." while the write tries again.
    live.device.busyMidRequest(2, PauseMs);
    bool during = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        if (live.result->text() != QLatin1String("Configuration..."))
            return;
        during = true;
        QVERIFY(!live.page->isEnabled());
        QTest::keyClick(offset, Qt::Key_Up);
    });
    QTest::mouseClick(live.write, Qt::LeftButton);
    if (live.result->text() == OldPageCycle::pendingResult()) {
        QVERIFY(!live.page->isEnabled());
        QTest::keyClick(offset, Qt::Key_Up);
        QCOMPARE(offset->text(), QStringLiteral("0.2"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(live.result->text(), QStringLiteral("OK"), PauseMs + 8000);
    QVERIFY2(during, "the step was not tried while the page said \"Configuration...\"");
    QTRY_VERIFY_WITH_TIMEOUT(live.page->isEnabled(), 5000);
    QCOMPARE(offset->text(), QStringLiteral("0.2"));
    QCOMPARE(hex(live.device.configuration().mid(10)), hex(saver.mid(10)));
    offset->setFocus();
    QTest::keyClick(offset, Qt::Key_Up);
    QCOMPARE(offset->text(), QStringLiteral("0.3"));
    const QByteArray sent = live.written();
    QCOMPARE(live.result->text(), QStringLiteral("OK"));
    QCOMPARE(hex(sent.mid(10)), hex(with(saver, {{23, 3}}).mid(10)));
    QCOMPARE(int(quint8(live.device.configuration().at(23))), 3);
}

// ORQ_HOPR_r00 with two identifiers of the same LSB: Write opens its warning, then is
// cut into "Pending". The warning is no part of the page: the user reads and closes it
// meanwhile, with the mouse or the keyboard, while the page stays greyed.
void TestOldWaitLock::hoprWarningAnsweredWhilePending_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
}

void TestOldWaitLock::hoprWarningAnsweredWhilePending()
{
    QFETCH(bool, keyboard);
    if (!inShard(2))
        QSKIP("not in this shard");
    const OldModel &m = modelNamed("ORQ_HOPR_r00");
    QByteArray image = with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}, {7, 0}});
    for (int at = 8; at < 32; ++at)
        image[at] = char(((at - 8) / 4 + 1) * 16 + (at - 8) % 4 + 1);
    // Devices 1 and 2 end alike.
    image[15] = image[11];
    ActiveLive live(m.page, Image{QStringLiteral("868"), image}, image);
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    live.device.busyMidRequest(2, PauseMs);
    QTest::mouseClick(live.write, Qt::LeftButton);
    QCOMPARE(live.result->text(), OldPageCycle::pendingResult());
    QPointer<QMessageBox> box;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *b = qobject_cast<QMessageBox *>(w);
        if (b && b->isVisible() && b->text() == QLatin1String("Several ORQ has the same LSB!"))
            box = b;
    }
    QVERIFY(box);
    QVERIFY(!live.write->isEnabled());
    QVERIFY(box->isEnabled());
    QAbstractButton *ok = box->buttons().value(0);
    QVERIFY(ok);
    if (keyboard) {
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), 2000);
    QCOMPARE(live.result->text(), OldPageCycle::pendingResult());
    QTRY_COMPARE_WITH_TIMEOUT(live.result->text(), QStringLiteral("OK"), PauseMs + 8000);
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    QCOMPARE(hex(live.device.configuration().mid(2)), hex(image.mid(2)));
}

QTEST_MAIN(TestOldWaitLock)
#include "tst_oldwaitlock.moc"
