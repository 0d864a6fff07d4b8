#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>

#include <functional>
#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "FormControls.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/WaitingDevice.h"

// What the user does while a page waits for its device, on the page of every catalogue
// row with a form, made by the HID factory: during each wait (Apply, Reload, Default
// configuration, the live poll) on a device that answers late, the user acts on the
// page (userActs); once the wait is over each control the user set still shows what the
// user set, the page still writes the user's edits, and the user applies: the device holds
// what the wait read or wrote with exactly those edits over it (where the wait brought a
// value of its own, the controls the user left show it), nothing else moved, and no
// success was said for what did not go out. Rows
// are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;

class TestWaitSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void actsDuringEachWait_data();
    void actsDuringEachWait();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

enum class Wait { Apply, Reload, Restore, Live };

const char *nameOf(Wait w)
{
    switch (w) {
    case Wait::Apply: return "apply";
    case Wait::Reload: return "reload";
    case Wait::Restore: return "default configuration";
    case Wait::Live: return "live poll";
    }
    return "";
}

// --- What the user does during a wait ---------------------------------------------------

// One act of the user on the page during a wait: `run` does it as the user does.
struct UserAct
{
    QString what;
    std::function<void()> run;
};

// One edit of each value control the user can reach: the next item of a combo box, one
// arrow step of a spin box, a toggle of a check box or a checkable group, a click on a
// radio button not checked. Controls a rule of the page disables or hides by the time
// their turn comes are left alone, as they are for the user.
QList<UserAct> controlEdits(QWidget *page)
{
    QList<UserAct> acts;
    for (const QString &path : controlPaths(page)) {
        acts << UserAct{path, [page, path]() {
            QWidget *w = atPath(page, path);
            if (!w || !w->isEnabled() || !w->isVisibleTo(page))
                return;
            reach(w, page);
            if (!w->isEnabled() || !w->isVisibleTo(page))
                return;
            if (auto *c = qobject_cast<QComboBox *>(w)) {
                for (int k = 1; k < c->count(); ++k) {
                    const int i = (c->currentIndex() + k) % c->count();
                    if (itemEnabled(c, i)) {
                        activate(c, i);
                        return;
                    }
                }
            } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
                const auto *i = qobject_cast<QSpinBox *>(w);
                const auto *f = qobject_cast<QDoubleSpinBox *>(w);
                const bool up = i ? i->value() < i->maximum() : f && f->value() < f->maximum();
                s->setFocus();
                QTest::keyClick(s, up ? Qt::Key_Up : Qt::Key_Down);
            } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
                if (!r->isChecked())
                    r->click();
            } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                b->click();
            } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                g->setChecked(!g->isChecked());
                emit g->clicked(g->isChecked());
            }
        }};
    }
    return acts;
}

// Everything the user does on the page during one wait.
QList<UserAct> userActs(QWidget *page)
{
    return controlEdits(page);
}

// --- What the device holds --------------------------------------------------------------

// What the page writes now, its pending list left as it is.
Config writesNow(OrqObject *page)
{
    const QList<OrqParam> pending = page->params();
    const Config c = whole(written(page));
    page->params() = pending;
    return c;
}

// The device's store as the page's registry has it.
Config storeOf(const EmulatedDevice &dev, const OrqObject *page)
{
    Config c;
    for (quint8 id : dev.paramIds())
        c[id] = page->isParamBuffered(id) ? OrqParam(id, dev.param(id), quint8(0))
                                          : OrqParam(id, dev.param(id));
    return c;
}

// Whether a live request of the page's poll came since the page was made.
bool polls(const EmulatedDevice &dev)
{
    for (const auto &r : dev.requests()) {
        if (WaitingDevice::isLive(r))
            return true;
    }
    return false;
}

// A device whose reads answer as the model's firmware does (the DIN-rail I/O devices
// before 1.5.4 send their radio record behind its chunk index), its store as written.
std::function<void(EmulatedDevice &)> answersAsModel(const Row &r)
{
    auto probe = offlinePage(r);
    return [probe = std::shared_ptr<OrqObject>(std::move(probe))](EmulatedDevice &dev) {
        dev.setSysHandler(0x04, [&dev, probe](const QByteArray &args) {
            if (!args.isEmpty())
                return EmulatedDevice::SysAnswer::refuse(2);
            const QMap<quint8, QByteArray> held = [&dev]() {
                QMap<quint8, QByteArray> m;
                for (quint8 id : dev.paramIds())
                    m[id] = dev.param(id);
                return m;
            }();
            Config asStored;
            for (quint8 id : held.keys())
                asStored[id] = dev.isBuffered(id) ? OrqParam(id, held[id], quint8(0))
                                                  : OrqParam(id, held[id]);
            const Config answered = asDeviceAnswers(probe.get(), asStored);
            for (const OrqParam &p : answered)
                dev.setParam(p.param(), p.data(), dev.isBuffered(p.param()));
            const QByteArray answer = dev.encodeStore();
            for (quint8 id : held.keys())
                dev.setParam(id, held[id], dev.isBuffered(id));
            return EmulatedDevice::SysAnswer::ok(answer);
        });
    };
}

} // namespace

void TestWaitSweep::initTestCase()
{
    // The user's acts run inside the waits: on a loaded machine they must not outlast them.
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

void TestWaitSweep::actsDuringEachWait_data()
{
    addRowData(rowsWithForm());
}

void TestWaitSweep::actsDuringEachWait()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    // The row's defaults, each value of the length the page writes it.
    Config held = deviceConfig(row);
    {
        auto probe = offlinePage(r);
        const Config own = whole(written(probe.get()));
        for (const OrqParam &p : own) {
            if (held.value(p.param()).size() != p.size())
                held[p.param()] = p;
        }
    }
    WaitingDevice d(int(r.orqType), int(r.orqRev), int(r.nebType),
                    r.orqSubType != 0 ? int(r.orqSubType) : -1, held.values(),
                    answersAsModel(r));
    d.dev.markFactoryDefaults();
    QVERIFY2(d.page, "no page made");
    OrqObject *page = d.page.get();
    const bool hasPoll = polls(d.dev);
    boxes->clear();

    QStringList faults;
    int edited = 0;
    for (Wait wait : {Wait::Apply, Wait::Reload, Wait::Restore, Wait::Live}) {
        if (wait == Wait::Live && !hasPoll)
            continue;
        const QString where = QString::fromLatin1(nameOf(wait));
        // What the page wrote when the wait began, and once the user acted.
        Config start;
        Config shown;
        QMap<QString, QString> controlsBefore;
        QMap<QString, QString> controlsSet;
        const QStringList paths = controlPaths(page);
        // What the enabled controls show: a control disabled (a threshold switched off)
        // writes nothing.
        const auto showing = [&]() {
            QMap<QString, QString> m;
            for (const QString &path : paths) {
                QWidget *w = atPath(page, path);
                if (w && w->isEnabled())
                    m[path] = FormControls::shown(w);
            }
            return m;
        };
        const auto act = [&]() {
            start = writesNow(page);
            controlsBefore = showing();
            for (const UserAct &a : userActs(page))
                a.run();
            shown = writesNow(page);
            controlsSet = showing();
        };
        switch (wait) {
        case Wait::Apply:
            d.actDuring(WaitingDevice::isApply, act);
            page->apply();
            break;
        case Wait::Reload:
            d.actDuring(WaitingDevice::isRead, act);
            page->reload();
            break;
        case Wait::Restore:
            d.actDuring(WaitingDevice::isRestore, act);
            page->restoreDefaults();
            break;
        case Wait::Live:
            // A tick of the page's poll, come now.
            d.actDuring(WaitingDevice::isLive, act);
            QMetaObject::invokeMethod(page, "onPollTick");
            break;
        }
        if (!d.acted()) {
            faults << where + QStringLiteral(": the wait never came");
            continue;
        }
        // Over: what the user edited is still written as the user left it; the rest is
        // what the wait read or wrote.
        Config edits;
        for (quint8 id : differingIds(start, shown)) {
            if (shown.contains(id))
                edits[id] = shown[id];
        }
        edited += edits.size();
        const Config after = writesNow(page);
        const Config before = storeOf(d.dev, page);
        // Each control the user set while the factory values were restored shows what the
        // user set.
        const QMap<QString, QString> controlsAfter = showing();
        for (auto it = controlsSet.cbegin(); wait == Wait::Restore && it != controlsSet.cend(); ++it) {
            if (controlsBefore.value(it.key()) != it.value()
                && controlsAfter.value(it.key()) != it.value())
                faults << QStringLiteral("%1: %2 set to %3, shows %4 after the wait")
                              .arg(where, it.key(), it.value(), controlsAfter.value(it.key()));
        }
        // A value the wait brought other than the page showed (the factory values) shows
        // the user's controls over it (a period combo sets both halves of a period): the
        // controls above say what is the user's, and the page writes it.
        for (quint8 id : after.keys()) {
            if (!(before.value(id) == start.value(id)))
                edits[id] = after.value(id);
        }
        for (quint8 id : edits.keys()) {
            if (!(before.value(id) == start.value(id)))
                continue;
            if (!(after.value(id) == edits[id]) && !isRuled(r.orqType, id))
                faults << QStringLiteral("%1: %2 edited to %3, written after the wait %4")
                              .arg(where).arg(id).arg(hexOf(edits, id), hexOf(after, id));
        }
        // The user applies: the device holds what was shown, and nothing else moved.
        boxes->clear();
        const int result = page->apply();
        const Config now = storeOf(d.dev, page);
        const Config expected = overlay(before, edits);
        for (quint8 id : differingIds(expected, now)) {
            if (!isRuled(r.orqType, id))
                faults << QStringLiteral("%1: device %2 is %3, the user set %4")
                              .arg(where).arg(id).arg(hexOf(now, id), hexOf(expected, id));
        }
        const QString status = page->statusBar() ? page->statusBar()->currentMessage() : QString();
        if (result != 0 && status.contains(QStringLiteral("succeeded")))
            faults << where + QStringLiteral(": a failed apply said ") + status;
        if (result != 0)
            faults << where + QStringLiteral(": the apply after the wait failed: ")
                          + boxes->texts().join(QLatin1Char('|'));
    }
    // A page that writes something has a control the user edits.
    if (edited == 0 && !written(page).isEmpty())
        faults << QStringLiteral("no edit during any wait");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWaitSweep)
#include "tst_waitsweep.moc"
