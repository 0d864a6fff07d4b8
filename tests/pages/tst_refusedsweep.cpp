#include <QtTest>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

#include "FormControls.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"

// Every catalogue row's page, in the main window on a device that differs from the
// defaults in every field, given lists it refuses or entries it does not take:
// - cutRanges: each value box moved to a bound that cuts another box, a refused file and
//   refused frames, the box moved back, Apply: the device holds what the same moves
//   without the refused lists leave;
// - flippedFlags: a file of what the device holds with one standard entry flagged
//   otherwise than the page holds it: the load names the entry, and Apply leaves the
//   device as it was.
// Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;
using namespace KeyboardKit;

class TestRefusedSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRow_data();
    void everyRow();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// The standard parameters a page declares and writes (keep alive, radio configuration,
// timestamp, data logging, thresholds...).
struct SetupOf : OrqPage
{
    using OrqPage::setup;
};

QSet<quint8> standardIds(OrqObject *page)
{
    QSet<quint8> ids;
    auto *p = qobject_cast<OrqPage *>(page);
    if (!p)
        return ids;
    const auto setup = &SetupOf::setup;
    for (const OrqPage::Standard &s : (p->*setup)().standard) {
        if (s.written && s.kind != OrqPage::Standard::Own && s.kind != OrqPage::Standard::Bound)
            ids.insert(s.id);
    }
    return ids;
}

// The list `read` with its first entry the page refuses by its length: one byte more.
// Empty when the page takes every such entry.
QList<OrqParam> refusedList(const Row &r, const Config &read, Source source, const QString &dir,
                            ModalHelper *boxes)
{
    auto twin = offlinePage(r);
    if (!twin)
        return {};
    for (const OrqParam &p : read) {
        if (p.index() != 0 || !twin->isParamDefined(p.param()) || isRuled(r.orqType, p.param()))
            continue;
        QList<OrqParam> list;
        for (const OrqParam &q : read) {
            if (q.param() != p.param())
                list << q;
        }
        list << (p.isBuf() ? OrqParam(p.param(), p.data() + '\0', quint8(0))
                           : OrqParam(p.param(), p.data() + '\0'));
        const int asked = boxes->count();
        if (!loadAsUser(twin.get(), list, source, dir) && boxes->count() > asked)
            return list;
    }
    return {};
}

struct Sweep
{
    const Row &row;
    LiveWindow &live;
    Config read;
    QList<OrqParam> refusedFile;
    QList<OrqParam> refusedFrames;
    QString dir;
    ModalHelper *boxes;
    QStringList faults;
    // Still open on the model 8 page: its two limits bound each other only when a shown
    // value changes, so a refused list shown on trial can leave a bound open and a limit
    // moved across it writes the other limit as the refused list held it.
    QStringList open;
    int cases = 0;

    bool again()
    {
        if (live.reread(read))
            return true;
        faults << QStringLiteral("the page could not read the device again");
        return false;
    }

    QAbstractSpinBox *boxAt(const QString &path)
    {
        QWidget *w = atPath(live.page, path);
        if (!w)
            return nullptr;
        reach(w, live.page);
        auto *box = qobject_cast<QAbstractSpinBox *>(w);
        if (!box || !box->isVisibleTo(live.page) || !box->isEnabled() || box->isReadOnly())
            return nullptr;
        return box;
    }

    // What every value box shows.
    QStringList screen(const QStringList &paths)
    {
        QStringList shownNow;
        for (const QString &path : paths) {
            QWidget *w = atPath(live.page, path);
            shownNow << (w ? shown(w) : QString());
        }
        return shownNow;
    }

    // The box at `path` set to `bound`, the refused lists given or not, the box set back,
    // Apply: what the device then holds.
    bool moved(const QString &path, double bound, bool refusedBetween, Config *store)
    {
        if (!again())
            return false;
        QAbstractSpinBox *box = boxAt(path);
        if (!box)
            return false;
        const double was = KeyTyping::valueOf(box);
        KeyTyping::setValue(box, bound);
        emit box->editingFinished();
        if (refusedBetween) {
            for (const auto &given : {qMakePair(Source::File, refusedFile), qMakePair(Source::Frames, refusedFrames)}) {
                if (given.second.isEmpty())
                    continue;
                const int asked = boxes->count();
                if (loadAsUser(live.page, given.second, given.first, dir) || boxes->count() == asked)
                    faults << QStringLiteral("%1 at %2: the %3 was not refused")
                                  .arg(nameOf(box, live.page))
                                  .arg(bound)
                                  .arg(given.first == Source::File ? QStringLiteral("file")
                                                                   : QStringLiteral("frames"));
            }
        }
        KeyTyping::setValue(box, was);
        emit box->editingFinished();
        live.page->apply();
        *store = storeOf(*live.dev);
        return true;
    }

    void cutRanges()
    {
        if (refusedFile.isEmpty() && refusedFrames.isEmpty())
            return;
        QStringList paths;
        for (const QString &path : controlPaths(live.page)) {
            QWidget *w = atPath(live.page, path);
            if (qobject_cast<QSpinBox *>(w) || qobject_cast<QDoubleSpinBox *>(w))
                paths << path;
        }
        // The moves that cut another box: each bound of each box, from what was read.
        if (!again())
            return;
        QList<QPair<QString, double>> cuts;
        for (const QString &path : qAsConst(paths)) {
            QAbstractSpinBox *box = boxAt(path);
            if (!box)
                continue;
            auto *spin = qobject_cast<QSpinBox *>(box);
            auto *spinDouble = qobject_cast<QDoubleSpinBox *>(box);
            const double was = KeyTyping::valueOf(box);
            for (double bound : {spin ? double(spin->minimum()) : spinDouble->minimum(),
                                 spin ? double(spin->maximum()) : spinDouble->maximum()}) {
                const QStringList before = screen(paths);
                KeyTyping::setValue(box, bound);
                QStringList after = screen(paths);
                after[paths.indexOf(path)] = before.at(paths.indexOf(path));
                if (after != before)
                    cuts << qMakePair(path, bound);
                KeyTyping::setValue(box, was);
            }
        }
        for (const auto &cut : qAsConst(cuts)) {
            Config plain, refused;
            if (!moved(cut.first, cut.second, false, &plain) || !moved(cut.first, cut.second, true, &refused))
                continue;
            ++cases;
            QStringList differ;
            for (quint8 id : differingIds(plain, refused)) {
                if (id != 2 && !isRuled(row.orqType == 96 ? 32 : row.orqType, id))
                    differ << QStringLiteral("%1 (%2): %3 -> %4")
                                  .arg(id)
                                  .arg(live.page->paramName(id), hexOf(plain, id), hexOf(refused, id));
            }
            if (!differ.isEmpty() && row.orqType == 8 && cut.first.contains(QLatin1String("_ZENTA_r20")))
                open << QStringLiteral("%1 to %2 and back, refused lists between: %3 (without -> with)")
                            .arg(nameOf(atPath(live.page, cut.first), live.page))
                            .arg(cut.second)
                            .arg(differ.join(QStringLiteral(", ")));
            else if (!differ.isEmpty())
                faults << QStringLiteral("%1 to %2 and back, refused lists between: %3 (without -> with)")
                              .arg(nameOf(atPath(live.page, cut.first), live.page))
                              .arg(cut.second)
                              .arg(differ.join(QStringLiteral(", ")));
        }
    }

    void flippedFlags()
    {
        if (!again())
            return;
        QList<OrqParam> list;
        for (const OrqParam &p : read) {
            if (live.page->isParamDefined(p.param()))
                list << p;
        }
        const QSet<quint8> standard = standardIds(live.page);
        for (int k = 0; k < list.size(); ++k) {
            const OrqParam &p = list.at(k);
            if (p.index() != 0 || !standard.contains(p.param()))
                continue;
            QList<OrqParam> file = list;
            file[k] = p.isBuf() ? OrqParam(p.param(), p.data()) : OrqParam(p.param(), p.data(), quint8(0));
            const QString entry = QStringLiteral("    - %1 (%2)").arg(live.page->paramName(p.param())).arg(p.param());
            boxes->clear();
            loadAsUser(live.page, file, Source::File, dir);
            ++cases;
            bool named = false;
            for (const ModalHelper::Box &b : boxes->boxes())
                named = named || b.text.contains(entry);
            if (!named)
                faults << QStringLiteral("id %1 flagged %2: not named (%3)")
                              .arg(p.param())
                              .arg(p.isBuf() ? QStringLiteral("plain") : QStringLiteral("buffered"),
                                   boxes->texts().join(QStringLiteral(" | ")));
            const QString status = PageKit::status(live.page);
            if (status.contains(QLatin1String("has succeeded")))
                faults << QStringLiteral("id %1 flipped: %2").arg(p.param()).arg(status);
            live.page->apply();
            const QStringList differ = storeDifferences(row.orqType, read, storeOf(*live.dev));
            if (!differ.isEmpty()) {
                faults << QStringLiteral("id %1 flipped, then Apply: %2").arg(p.param()).arg(differ.join(QStringLiteral(", ")));
                if (!again())
                    return;
            }
        }
    }
};

} // namespace

void TestRefusedSweep::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestRefusedSweep::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestRefusedSweep::everyRow_data()
{
    addRowData(rowsWithForm());
}

void TestRefusedSweep::everyRow()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config base, held;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        base = overlay(whole(written(reader.get())), defaults(row, reader.get()));
        held = overlay(base, allVaried(defaults(row, reader.get()), r.orqType, formLimits(reader.get()),
                                       quint32(row) * 100 + 88));
        held = asDeviceAnswers(reader.get(), held);
    }
    QElapsedTimer clock;
    clock.start();
    LiveWindow live;
    QVERIFY2(live.open(r, held), "no page read the device");
    live.page->setReadWait(500);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Config read = storeOf(*live.dev);
    Sweep s{r, live, read, {}, {}, dir.path(), boxes.get(), {}};
    s.refusedFile = refusedList(r, read, Source::File, dir.path(), boxes.get());
    s.refusedFrames = refusedList(r, read, Source::Frames, dir.path(), boxes.get());
    s.cutRanges();
    s.flippedFlags();
    qInfo("%s: %d cases in %lld ms", qPrintable(tagOf(r)), s.cases, clock.elapsed());
    if (!s.open.isEmpty() && s.faults.isEmpty()) {
        QEXPECT_FAIL("", qPrintable(QStringLiteral("the model 8 limits through a refused list: ")
                                    + s.open.join(QStringLiteral("; "))),
                     Continue);
        QVERIFY(s.open.isEmpty());
    }
    if (!s.faults.isEmpty())
        QFAIL(qPrintable(s.faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(s.faults.size())));
}

QTEST_MAIN(TestRefusedSweep)
#include "tst_refusedsweep.moc"
