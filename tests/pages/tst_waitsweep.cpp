#include <QtTest>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBox>

#include <functional>
#include <memory>

#include "FormControls.h"
#include "GreyedKeys.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "support/FakeHidBus.h"
#include "support/LateAnswer.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/UserInput.h"
#include "support/WaitingDevice.h"
#include "support/WheelTurns.h"

// The user at work while a page waits for its device, on the page of every catalogue row
// with a form, in the main window on a device behind the fake USB HID bus that answers
// late. During Reload (the device holds other values than the page shows), Apply and
// Default configuration the user tries every value control and every page action the
// page lets him reach (its tabs and tool-box items clicked), by mouse (a click where it
// edits), wheel and keys as the window system delivers them (where the keyboard is, Tab
// round the window, every mnemonic and shortcut): the page is greyed, no key reaches it,
// nothing moves and the tries start nothing (no box says an end of theirs). Once
// it is over the focus is back where it was, the page shows what a read of the device
// shows, and an Apply with no edit leaves every byte of the device as it was; the Apply
// itself leaves the device as read. During the live poll's wait the same tries are edits
// and stay edits: the Apply after it leaves the device as the same tries made with no
// wait do. Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;
using namespace KeyboardKit;
using namespace GreyedKeys;

class TestWaitSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void triesDuringEachWait_data();
    void triesDuringEachWait();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// How late the device answers the request the user acts during: the tries run before
// any answer can come in, however long they take.
constexpr int LateMs = 40;

using Shown = QMap<QString, QString>;

// What the sweep knows of a row's form: its value controls, and the tool boxes whose
// open item is a value of the page (a mode picked by its item) rather than a way to
// other controls.
struct Form
{
    QStringList paths;
    QStringList valueBoxes;
};

// A field the user types a value into: a line edit or a time of the form.
bool isTypedField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QDateTimeEdit *>(w);
}

// What a value control or a typed field shows.
QString valueOf(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return QStringLiteral("\"%1\"").arg(e->text());
    if (const auto *t = qobject_cast<const QDateTimeEdit *>(w))
        return t->text();
    return shown(w);
}

Form formOf(const Row &r, QWidget *page)
{
    Form f{controlPaths(page), {}};
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (isTypedField(w) && belongsToForm(w, page))
            f.paths << pathOf(w, page);
    }
    auto probe = offlinePage(r);
    const Config own = whole(written(probe.get()));
    for (QToolBox *box : probe->findChildren<QToolBox *>()) {
        const int was = box->currentIndex();
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            if (!differingIds(own, whole(written(probe.get()))).isEmpty()) {
                f.valueBoxes << pathOf(box, probe.get());
                break;
            }
        }
        box->setCurrentIndex(was);
    }
    return f;
}

// What the page shows: the value of each control and each value tool box. Where
// `withState`, a control the page greys shows that only: what a rule of the page puts
// in a box the user cannot reach (a check period cut to the statement period while it
// lasts) is no value the page takes.
Shown showing(QWidget *page, const Form &form, bool withState)
{
    Shown m;
    for (const QString &path : form.paths) {
        QWidget *w = atPath(page, path);
        if (w)
            m[path] = withState && !w->isEnabled() ? QStringLiteral("(greyed)") : valueOf(w);
    }
    for (const QString &path : form.valueBoxes) {
        if (auto *box = qobject_cast<QToolBox *>(atPath(page, path)))
            m[path] = QStringLiteral("item \"%1\"").arg(box->itemText(box->currentIndex()));
    }
    return m;
}

// "name: a -> b" of each entry that differs.
QStringList changes(QWidget *page, const Shown &a, const Shown &b)
{
    QStringList out;
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (a.value(it.key()) != it.value()) {
            QWidget *w = atPath(page, it.key());
            out << QStringLiteral("%1: %2 -> %3")
                       .arg(w ? nameOf(w, page) : it.key(), a.value(it.key()), it.value());
        }
    }
    return out;
}

int currentOf(QWidget *tabsOrBox)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(tabsOrBox))
        return tabs->currentIndex();
    return static_cast<QToolBox *>(tabsOrBox)->currentIndex();
}

// Whether the keyboard is in `w`, or in a part of it.
bool hasKeyboard(QWidget *w)
{
    QWidget *f = w->window()->focusWidget();
    return f && (f == w || w->isAncestorOf(f) || f->focusProxy() == w);
}

// The keyboard comes into `w` as by Tab from elsewhere (a field's text selected).
void tabInto(QWidget *w)
{
    if (QWidget *f = w->window()->focusWidget())
        f->clearFocus();
    w->setFocus(Qt::TabFocusReason);
}

// Whether the keyboard is in the page, where a key tries a control of it.
bool keysOnPage(QWidget *page)
{
    QWidget *to = UserInput::keyReceiver(page);
    return to && (to == page || page->isAncestorOf(to) || QApplication::activePopupWidget() == to->window());
}

// The keys of a step where the keyboard is, when it is on the page.
void stepKeys(QWidget *page, Keys &keys)
{
    if (keysOnPage(page))
        keys.stepOf(UserInput::keyReceiver(page));
}

// While the page is greyed: the keys a user presses to get to it anyway. Tab round the
// window (never onto the page), a step on whatever has the keyboard after each; every
// mnemonic (Alt and a letter); every shortcut of the window and of the page.
void keysToGreyedPage(QWidget *page, Keys &keys, QStringList &took)
{
    keys.everyStep();
    took << keys.tabRound([&keys]() { keys.everyStep(); });
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys.press(k, Qt::AltModifier);
    if (!page)
        return;
    QList<QKeySequence> shortcuts;
    for (QAction *a : page->window()->findChildren<QAction *>())
        shortcuts << a->shortcuts();
    for (QShortcut *s : page->window()->findChildren<QShortcut *>())
        shortcuts << s->key();
    QList<QKeySequence> pressed;
    for (const QKeySequence &seq : qAsConst(shortcuts)) {
        if (seq.isEmpty() || pressed.contains(seq))
            continue;
        pressed << seq;
        for (int i = 0; i < seq.count(); ++i)
            keys.press(seq[i] & ~int(Qt::KeyboardModifierMask),
                       Qt::KeyboardModifiers(seq[i] & int(Qt::KeyboardModifierMask)));
    }
}

// The user's tries on the page: for each value control (and page action, where the
// page is greyed), the tabs and tool-box items it lies in clicked open, a click where it
// edits it (on a combo box, the next item of the list it opens), a wheel notch over it
// and the keys of a step: where the keyboard is when the click gave it the keyboard, and
// whatever has the keyboard while the page is greyed. Then a few steps by Tab; on the
// greyed page every way in by keys. The tabs and the tool boxes that only lead to other
// controls are clicked back as they were. "name took how" of each try that moved the
// control tried, or that put the keyboard on the greyed page.
QStringList tryEverything(QWidget *page, const Form &form, Keys &keys)
{
    QStringList took;
    QList<QPointer<QWidget>> targets;
    for (const QString &path : form.paths)
        targets << atPath(page, path);
    for (QAbstractButton *b : actionButtons(page)) {
        if (keys.greyed)
            targets << b;
    }
    // Greyed, each of them: no click, wheel or key can reach what takes input.
    for (const QPointer<QWidget> &target : qAsConst(targets)) {
        if (keys.greyed && target && target->isEnabled())
            took << QStringLiteral("%1 is not greyed").arg(nameOf(target, page));
    }
    QList<QPair<QPointer<QWidget>, int>> ways;
    for (QTabWidget *t : page->findChildren<QTabWidget *>())
        ways << qMakePair(QPointer<QWidget>(t), t->currentIndex());
    for (QToolBox *t : page->findChildren<QToolBox *>()) {
        if (!form.valueBoxes.contains(pathOf(t, page)))
            ways << qMakePair(QPointer<QWidget>(t), t->currentIndex());
    }
    // Where the keyboard was when the wait began.
    if (keys.greyed)
        keys.everyStep();
    else
        stepKeys(page, keys);
    for (const QPointer<QWidget> &target : qAsConst(targets)) {
        if (!target)
            continue;
        for (const auto &place : placesOf(target, page)) {
            if (currentOf(place.first) != place.second)
                UserInput::pickTab(place.first, place.second);
        }
        if (!target || !target->isVisible())
            continue;
        const QString name = nameOf(target, page);
        QString was = valueOf(target);
        const auto moved = [&](const char *how) {
            if (!target)
                return;
            const QString now = valueOf(target);
            if (now != was)
                took << QStringLiteral("%1 took %2 (%3 -> %4)").arg(name, QLatin1String(how), was, now);
            was = now;
        };
        if (auto *combo = qobject_cast<QComboBox *>(target.data())) {
            UserInput::click(combo);
            if (QApplication::activePopupWidget()) {
                took << QStringLiteral("%1 opened its list").arg(name);
                UserInput::key(page, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
                UserInput::key(page, Qt::Key_Return);
                UserInput::closePopups(page);
            }
        } else {
            UserInput::click(target, UserInput::editPoint(target));
        }
        moved("a click");
        if (!target)
            continue;
        WheelTurns::turn(target, goesUp(target) ? 120 : -120);
        moved("the wheel");
        // Keys go where the keyboard is: to the control when the click gave it the
        // keyboard (elsewhere they would try another control). On the greyed page the
        // click gives it nowhere: the keys meant for the control go where the keyboard is.
        if (target && keys.greyed)
            keys.stepOf(target);
        else if (target && hasKeyboard(target))
            stepKeys(page, keys);
        moved("keys");
        UserInput::closePopups(page);
    }
    if (keys.greyed && page)
        keysToGreyedPage(page, keys, took);
    for (int i = 0; i < 4 && !keys.greyed && page && keysOnPage(page); ++i) {
        keys.press(Qt::Key_Tab);
        QPointer<QWidget> to = UserInput::keyReceiver(page);
        const QString was = to ? valueOf(to) : QString();
        stepKeys(page, keys);
        if (to && valueOf(to) != was)
            took << QStringLiteral("%1 took keys after Tab (%2 -> %3)").arg(nameOf(to, page), was, valueOf(to));
        UserInput::closePopups(page);
    }
    for (const auto &w : qAsConst(ways)) {
        if (w.first && currentOf(w.first) != w.second)
            UserInput::pickTab(w.first, w.second);
    }
    return took;
}

// A control the keyboard may be in when the user starts an operation: the `k`-th quarter
// of those the page shows that take the focus.
QWidget *focusFor(QWidget *page, const Form &form, int k)
{
    QList<QWidget *> candidates;
    for (const QString &path : form.paths) {
        QWidget *w = atPath(page, path);
        if (w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            candidates << w;
    }
    if (candidates.isEmpty())
        return nullptr;
    return candidates.at(qMin(candidates.size() - 1, candidates.size() * k / 4));
}

// A device whose reads answer as the model's firmware does (the DIN-rail I/O devices
// before 1.5.4 send their radio record behind its chunk index), its store as written.
std::function<void(EmulatedDevice &)> answersAsModel(const Row &r)
{
    auto probe = std::shared_ptr<OrqObject>(offlinePage(r));
    return [probe](EmulatedDevice &dev) {
        dev.setSysHandler(0x04, [&dev, probe](const QByteArray &args) {
            if (!args.isEmpty())
                return EmulatedDevice::SysAnswer::refuse(2);
            const Config held = storeOf(dev);
            for (const OrqParam &p : asDeviceAnswers(probe.get(), held))
                dev.setParam(p.param(), p.data(), dev.isBuffered(p.param()));
            const QByteArray answer = dev.encodeStore();
            for (const OrqParam &p : held)
                dev.setParam(p.param(), p.data(), dev.isBuffered(p.param()));
            return EmulatedDevice::SysAnswer::ok(answer);
        });
    };
}

enum class Wait { Reload, Apply, Restore, Live };

const char *waitName(Wait w)
{
    switch (w) {
    case Wait::Reload: return "Reload";
    case Wait::Apply: return "Apply";
    case Wait::Restore: return "Default configuration";
    case Wait::Live: return "the live poll";
    }
    return "";
}

struct Sweep
{
    const Row &row;
    LiveWindow &live;
    ModalHelper *boxes;
    Form form;
    QStringList faults;

    OrqObject *page() const { return live.page; }

    void activate()
    {
        if (QApplication::activeWindow() != live.window.get()) {
            QApplication::setActiveWindow(live.window.get());
            if (!QTest::qWaitForWindowActive(live.window.get()))
                faults << QStringLiteral("the window did not become active again");
        }
    }

    // Runs the wait, the user's tries inside it: what the page showed before and after
    // them, and the tries that moved a control.
    bool run(Wait wait, Shown *before, Shown *after, QStringList *took)
    {
        LateAnswer late(live.dev.get());
        // The bus holds the thread in its reads as the library does: the user's input
        // comes where the link turns the event loop between the slices of its wait.
        FakeHidBus::setWaitsRunEventLoop(false);
        const QString where = QLatin1String(waitName(wait));
        const auto act = [&]() {
            if (!page())
                return;
            *before = showing(page(), form, false);
            Keys keys{page(), wait != Wait::Live, 0, {}};
            const int shown = boxes->count();
            *took = tryEverything(page(), form, keys);
            for (const QString &k : qAsConst(keys.faults))
                faults << where + QStringLiteral(": ") + k;
            if (keys.greyed) {
                // The key part tried something: it cannot pass by pressing nothing.
                if (keys.pressed == 0)
                    faults << where + QStringLiteral(": no key was pressed during the wait");
                // They started nothing: what starts says its end in a box (the link
                // being busy, it fails).
                for (int i = shown; i < boxes->count(); ++i)
                    faults << where + QStringLiteral(": the tries opened a box: %1: %2")
                                          .arg(boxes->boxes().at(i).title, boxes->boxes().at(i).text);
            }
            if (page())
                *after = showing(page(), form, false);
        };
        switch (wait) {
        case Wait::Reload:
            late.arm(WaitingDevice::isRead, act, LateMs);
            live.action("actionReload")->trigger();
            break;
        case Wait::Apply:
            late.arm(WaitingDevice::isApply, act, LateMs);
            live.action("actionApply")->trigger();
            break;
        case Wait::Restore:
            late.arm(WaitingDevice::isRestore, act, LateMs);
            live.action("actionDefault")->trigger();
            break;
        case Wait::Live:
            late.arm(WaitingDevice::isLive, act, LateMs);
            QMetaObject::invokeMethod(page(), "onPollTick");
            break;
        }
        late.disarm();
        FakeHidBus::setWaitsRunEventLoop(true);
        if (!late.acted())
            faults << QStringLiteral("%1: the wait never came").arg(QLatin1String(waitName(wait)));
        return late.acted() && page();
    }

    // The focus comes back to `w` once the wait is over.
    void focusBack(Wait wait, QWidget *w)
    {
        if (!w)
            return;
        // A control the page's rules took out of reach with the new values (a feature
        // the device has off) cannot have the keyboard.
        const auto missed = [w]() { return !hasKeyboard(w) && w->isEnabled() && w->isVisible(); };
        QDeadlineTimer bound(2000);
        while (missed() && !bound.hasExpired())
            QTest::qWait(10);
        if (missed()) {
            QWidget *f = live.window->focusWidget();
            faults << QStringLiteral("%1: the focus is on %2, it was on %3")
                          .arg(QLatin1String(waitName(wait)),
                               f ? (page()->isAncestorOf(f) ? nameOf(f, page()) : f->objectName())
                                 : QStringLiteral("nothing"),
                               nameOf(w, page()));
        }
    }

    // The user applies with no edit: the device keeps every byte. Then the page reads
    // the device: it shows what it showed.
    void applyThenRead(const QString &where, const Shown &shownAfter)
    {
        const Config held = storeOf(*live.dev);
        boxes->clear();
        if (page()->apply() != 0)
            faults << where + QStringLiteral(": an Apply with no edit failed: ")
                          + boxes->texts().join(QLatin1Char('|'));
        for (const QString &c : storeDifferences(row.orqType, held, storeOf(*live.dev)))
            faults << where + QStringLiteral(": an Apply with no edit changed ") + c;
        if (page()->reload() != 0) {
            faults << where + QStringLiteral(": the page could not read the device again");
            return;
        }
        for (const QString &c : changes(page(), shownAfter, showing(page(), form, true)))
            faults << where + QStringLiteral(": shows what the device does not hold, ") + c;
    }

    void operation(Wait wait, int k)
    {
        const QString where = QLatin1String(waitName(wait));
        activate();
        QWidget *focus = focusFor(page(), form, k);
        if (focus)
            tabInto(focus);
        const Config held = storeOf(*live.dev);
        Shown before, after;
        QStringList took;
        if (!run(wait, &before, &after, &took))
            return;
        for (const QString &t : qAsConst(took))
            faults << where + QStringLiteral(": ") + t;
        for (const QString &c : changes(page(), before, after))
            faults << where + QStringLiteral(": moved during the wait, ") + c;
        focusBack(wait, focus);
        const Shown shownAfter = showing(page(), form, true);
        if (wait == Wait::Apply) {
            for (const QString &c : storeDifferences(row.orqType, held, storeOf(*live.dev)))
                faults << where + QStringLiteral(": changed ") + c;
        }
        applyThenRead(where, shownAfter);
    }

    // The tries made during the poll's wait are edits: they stay. What the page shows
    // once they are made, and what the device holds after the Apply that follows.
    bool editDuringPoll(const QString &focusPath, Shown *edited, Config *store)
    {
        const QString where = QLatin1String(waitName(Wait::Live));
        activate();
        if (QWidget *focus = atPath(page(), focusPath))
            tabInto(focus);
        Shown before;
        QStringList took;
        if (!run(Wait::Live, &before, edited, &took))
            return false;
        if (*edited == before)
            faults << where + QStringLiteral(": took no edit during the wait");
        for (const QString &c : changes(page(), *edited, showing(page(), form, false)))
            faults << where + QStringLiteral(": an edit made during the wait did not stay, ") + c;
        boxes->clear();
        page()->apply();
        *store = storeOf(*live.dev);
        return true;
    }

    // The same tries with no wait.
    void editAtRest(const QString &focusPath, Shown *edited, Config *store)
    {
        activate();
        if (QWidget *focus = atPath(page(), focusPath))
            tabInto(focus);
        Keys keys{page(), false, 0, {}};
        tryEverything(page(), form, keys);
        *edited = showing(page(), form, false);
        boxes->clear();
        page()->apply();
        *store = storeOf(*live.dev);
    }
};

} // namespace

void TestWaitSweep::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    // The user's tries run inside the waits: on a loaded machine they must not outlast them.
    DeviceExchange::setWaitScale(4);
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
    OrqList::instance();
}

void TestWaitSweep::cleanupTestCase()
{
    DeviceExchange::setWaitScale(1);
    boxes.reset();
    settings.reset();
}

void TestWaitSweep::triesDuringEachWait_data()
{
    addRowData(rowsWithForm());
}

void TestWaitSweep::triesDuringEachWait()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    QElapsedTimer clock;
    clock.start();
    // The row's defaults, each value of the length the page writes it: the device's
    // factory values. Before the Reload it holds other values in every field.
    Config defaultsHeld = deviceConfig(row);
    Config varied;
    {
        auto probe = offlinePage(r);
        const Config own = whole(written(probe.get()));
        for (const OrqParam &p : own) {
            if (defaultsHeld.value(p.param()).size() != p.size())
                defaultsHeld[p.param()] = p;
        }
        varied = overlay(defaultsHeld, allVaried(defaultsHeld, r.orqType, formLimits(probe.get()),
                                                 quint32(row) * 100 + 17));
    }
    // The page the live poll's wait runs on, and a page that sees the same tries with no
    // wait: each fresh from reading the factory values, so that nothing the page did
    // before tells them apart.
    const auto opened = [&]() {
        auto live = std::make_unique<LiveWindow>();
        if (!live->open(r, defaultsHeld, answersAsModel(r)))
            return std::unique_ptr<LiveWindow>();
        live->page->stopPoll();
        live->dev->markFactoryDefaults();
        return live;
    };
    std::unique_ptr<LiveWindow> live = opened();
    QVERIFY2(live, "no page read the device");
    const bool polls = [&live]() {
        for (const auto &q : live->dev->requests()) {
            if (WaitingDevice::isLive(q))
                return true;
        }
        return false;
    }();
    const Form form = formOf(r, live->page);
    QStringList faults;
    if (polls) {
        Sweep during{r, *live, boxes.get(), form, {}};
        QWidget *focus = focusFor(live->page, form, 3);
        const QString focusPath = focus ? pathOf(focus, live->page) : QString();
        Shown edited;
        Config written;
        if (during.editDuringPoll(focusPath, &edited, &written)) {
            // One device on the bus at a time: the window finds the one plugged in.
            live.reset();
            live = opened();
            QVERIFY2(live, "no page read the device the second time");
            Sweep atRest{r, *live, boxes.get(), form, {}};
            Shown editedAtRest;
            Config writtenAtRest;
            atRest.editAtRest(focusPath, &editedAtRest, &writtenAtRest);
            // Controls that no read sets (the values of a test command) may differ: what
            // counts is what reaches the device.
            const QString otherwise =
                editedAtRest == edited
                    ? QString()
                    : QStringLiteral(" (the tries moved otherwise with no wait: %1)")
                          .arg(changes(live->page, edited, editedAtRest).join(QStringLiteral(", ")));
            for (const QString &c : storeDifferences(r.orqType, writtenAtRest, written))
                during.faults << QStringLiteral("the live poll: the Apply after the wait wrote "
                                                "otherwise than the same edits with no wait, ")
                                     + c + otherwise;
            faults << atRest.faults;
        }
        faults << during.faults;
    }
    Sweep s{r, *live, boxes.get(), form, {}};
    for (const OrqParam &p : varied)
        live->dev->setParam(p.param(), p.data(), p.isBuf());
    s.operation(Wait::Reload, 0);
    if (live->page)
        s.operation(Wait::Apply, 1);
    if (live->page)
        s.operation(Wait::Restore, 2);
    faults << s.faults;
    qInfo("%s: %lld ms", qPrintable(tagOf(r)), clock.elapsed());
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.mid(0, 60).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(faults.size())));
}

QTEST_MAIN(TestWaitSweep)
#include "tst_waitsweep.moc"
