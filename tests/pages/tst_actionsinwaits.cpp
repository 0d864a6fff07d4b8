#include <QtTest>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <memory>

#include "FormControls.h"
#include "GreyedKeys.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "catalogue/OrqList.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/UserInput.h"
#include "support/WheelTurns.h"

// A row of every page class and set of page actions, in the main window on the emulated
// device: during each wait of the page (Apply, Reload, Default configuration, the live
// poll) on a device that answers late, each page action the page shows is tried by a
// click, by Space where the keyboard is (the user put it on the action before the wait;
// keys as the window system delivers them) and by a wheel notch over it; on the greyed
// page also by its mnemonic and shortcut and by Tab round the window, Space after each
// Tab. Each key must reach something, and none the greyed page. While Apply, Reload or
// Default configuration runs the page takes none of them: the action is greyed and says nothing, nothing of it goes out,
// during the wait or after it, its control stays as it was and no box of its own opens. During the live poll's wait the action is
// either refused, said so at once, its control back as it was and nothing of it sent; or
// it goes out, at once or once the wait has ended. Never dropped without a word. Rows are
// shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace KeyboardKit;

class TestActionsInWaits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyClass_data();
    void everyClass();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

constexpr int LateMs = 300;

// The page's action buttons a user sees.
QList<QAbstractButton *> shownActions(QWidget *page)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *b : FormControls::actionButtons(page)) {
        FormControls::reach(b, page);
        if (b->isVisibleTo(page))
            found << b;
    }
    return found;
}

// The last row of each page class and set of actions it shows: revisions and radio
// modules that show other actions get a row of their own.
QList<int> actionRows()
{
    QMap<QString, int> last;
    const QMap<QString, int> classes = everyClassRowByName();
    for (int i = 0; i < OrqList::instance()->count(); ++i) {
        auto page = offlinePage(rowAt(i));
        if (!page)
            continue;
        QStringList key{QString::fromLatin1(page->metaObject()->className())};
        for (QAbstractButton *b : shownActions(page.get()))
            key << b->objectName();
        last[key.join(QLatin1Char(' '))] = i;
    }
    // Pages without an action still run once: they show none when live either.
    QList<int> rows = last.values();
    for (int row : classes) {
        if (!rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct Wait
{
    const char *name;
    std::function<void(LiveWindow &)> run;
    // An operation that replaces or writes the page's values: the page takes no input.
    bool takesNoInput;
};

void trigger(LiveWindow &live, const char *action)
{
    QAction *a = live.action(action);
    if (a && a->isEnabled())
        a->trigger();
}

QList<Wait> waits()
{
    return {
        {"Apply", [](LiveWindow &l) { trigger(l, "actionApply"); }, true},
        {"Reload", [](LiveWindow &l) { trigger(l, "actionReload"); }, true},
        {"Default configuration", [](LiveWindow &l) { trigger(l, "actionDefault"); }, true},
        {"live poll", [](LiveWindow &l) {
             if (l.page)
                 QMetaObject::invokeMethod(l.page, "onPollTick");
         }, false},
    };
}

struct Sweep
{
    LiveWindow &live;
    QStringList faults;
    int cases = 0;

    QList<QAbstractButton *> actions()
    {
        QList<QAbstractButton *> found;
        for (QAbstractButton *b : shownActions(live.page)) {
            if (b->isEnabled())
                found << b;
        }
        return found;
    }

    // Runs the wait; `act` (if any) is run inside it, once the device got the wait's
    // first request, whose answer comes late. The next poll runs after it: what the
    // page put off until the wait ended goes out there. The requests the device got,
    // or -1 when the wait sent none.
    int run(const Wait &wait, const std::function<void()> &act)
    {
        EmulatedDevice &dev = *live.dev;
        const int before = dev.requests().size();
        bool armed = true;
        bool inWait = false;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev,
                                       [&, connection](quint8) {
            if (!armed)
                return;
            armed = false;
            QObject::disconnect(*connection);
            dev.faults().delayMs = LateMs;
            QTimer::singleShot(0, &dev, [&]() {
                dev.faults().delayMs = 0;
                inWait = true;
                if (act)
                    act();
            });
        });
        wait.run(live);
        QObject::disconnect(*connection);
        dev.faults().delayMs = 0;
        // A put-off action waits for the link to be free.
        QTest::qWait(150);
        if (live.page)
            QMetaObject::invokeMethod(live.page, "onPollTick");
        QTest::qWait(150);
        if (!inWait)
            return -1;
        return dev.requests().size() - before;
    }

    void each(const Wait &wait)
    {
        boxes->clear();
        const int base = run(wait, nullptr);
        const QStringList baseBoxes = boxes->texts();
        if (base < 0 || !live.page)
            return;
        for (QAbstractButton *button : actions()) {
            if (!live.page)
                return;
            const QString what = QStringLiteral("%1 during %2")
                                     .arg(button->objectName(), QLatin1String(wait.name));
            const QPointer<QAbstractButton> b(button);
            const bool checkedBefore = button->isChecked();
            QString said;
            bool shownBack = true;
            bool greyed = false;
            boxes->clear();
            // The keyboard on the action, as the user left it by Tab.
            button->setFocus(Qt::TabFocusReason);
            GreyedKeys::Keys keys{live.page.data(), wait.takesNoInput, 0, {}};
            QStringList onto;
            const int got = run(wait, [&]() {
                if (!b || !live.page)
                    return;
                live.page->statusBar()->clearMessage();
                greyed = !b->isEnabled();
                UserInput::click(b);
                // Space where the keyboard is: on the action while the page takes input.
                if (b && live.page) {
                    QObject *to = keys.press(Qt::Key_Space);
                    if (!wait.takesNoInput && b && to != b)
                        keys.faults << QStringLiteral("Space went to %1, not to the action")
                                           .arg(to ? keys.nameOfTaker(to) : QStringLiteral("nothing"));
                }
                if (b && live.page && wait.takesNoInput)
                    keys.mnemonicAndShortcut(b);
                if (b && live.page)
                    WheelTurns::turn(b, 120);
                if (!b || !live.page)
                    return;
                said = live.page->statusBar()->currentMessage();
                // On the greyed page, Tab round the window with Space wherever it lands:
                // never on the page. The frame's own buttons say their refusal.
                if (wait.takesNoInput)
                    onto = keys.tabRound([&keys]() { keys.press(Qt::Key_Space); });
                if (!b || !live.page)
                    return;
                shownBack = b->isChecked() == checkedBefore;
            });
            ++cases;
            for (const QString &k : qAsConst(keys.faults) + onto)
                faults << what + QStringLiteral(": ") + k;
            if (got >= 0 && keys.pressed == 0)
                faults << what + QStringLiteral(": no key was pressed during the wait");
            if (got < 0) {
                faults << what + QStringLiteral(": the wait sent nothing the second time");
                continue;
            }
            if (wait.takesNoInput) {
                if (!greyed)
                    faults << what + QStringLiteral(": not greyed during the wait");
                // Not even refused: the input never reaches the action.
                if (!said.isEmpty())
                    faults << what + QStringLiteral(": took the input and said \"%1\"").arg(said);
                if (got != base)
                    faults << what + QStringLiteral(": %1 requests went out instead of %2")
                                         .arg(got).arg(base);
                if (!shownBack)
                    faults << what + QStringLiteral(": its control changed during the wait");
                // No box of its own (a page that says a failure once says it in the
                // first run only).
                for (const QString &text : boxes->texts()) {
                    if (!baseBoxes.contains(text))
                        faults << what + QStringLiteral(": a box said: %1").arg(text);
                }
            } else if (said == OrqObject::refusedWord()) {
                if (got != base)
                    faults << what + QStringLiteral(": said refused, yet %1 requests went out "
                                                    "instead of %2").arg(got).arg(base);
                if (!shownBack)
                    faults << what + QStringLiteral(": refused, its control stays as clicked");
                // A refused action says its word only: no box of a failure it never had.
                if (boxes->texts() != baseBoxes)
                    faults << what + QStringLiteral(": refused, yet boxes said: %1")
                                         .arg(boxes->texts().join(QStringLiteral(" | ")));
            } else if (got <= base) {
                faults << what + QStringLiteral(": neither sent nor said refused (\"%1\")").arg(said);
            }
        }
    }

    ModalHelper *boxes = nullptr;
};

} // namespace

void TestActionsInWaits::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestActionsInWaits::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestActionsInWaits::everyClass_data()
{
    addRowData(actionRows());
}

void TestActionsInWaits::everyClass()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    QElapsedTimer clock;
    clock.start();
    LiveWindow live;
    QVERIFY2(live.open(r, deviceConfig(row)), "no page read the device");
    live.page->stopPoll();
    Sweep s{live, {}, 0};
    s.boxes = boxes.get();
    if (s.actions().isEmpty())
        QSKIP("the page has no action of its own");
    for (const Wait &wait : waits())
        s.each(wait);
    qInfo("%s: %d cases in %lld ms", qPrintable(tagOf(r)), s.cases, clock.elapsed());
    if (!s.faults.isEmpty())
        QFAIL(qPrintable(s.faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(s.faults.size())));
}

QTEST_MAIN(TestActionsInWaits)
#include "tst_actionsinwaits.moc"
