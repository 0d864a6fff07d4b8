#include <QtTest>
#include <QComboBox>
#include <QPointer>

#include <memory>

#include "FormControls.h"
#include "PageConfigs.h"
#include "support/Catalogues.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// Edits after the catalogue changed under an open page (the system's locale changed):
// every catalogue row's page reads a list in English, the catalogue changes to one in
// which every text with letters reads otherwise, and the user picks each item of each
// combo box, then the same item on the next combo offering it (a second input on the
// same counter). The page writes, shows and asks what a page that never changed its
// catalogue does after the same picks: the rules an edit sets off (a coupled field, an
// item one input at a time, the controls a mode shows) hang on no text.
// Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;

class TestCatalogueEdits : public QObject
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

// What the picks left on a page: the list it writes, and the state of each value control
// (shown, enabled, the item chosen and the items that may not be chosen).
QStringList stateOf(OrqObject *page, const QList<QPointer<QWidget>> &controls, const QStringList &names)
{
    QStringList state;
    for (const OrqParam &p : whole(written(page))) {
        if (isRuled(page->orqType() == 96 ? 32 : page->orqType(), p.param()))
            continue;
        state << QStringLiteral("id %1 = %2").arg(p.param()).arg(QString::fromLatin1(p.data().toHex()));
    }
    for (int k = 0; k < controls.size(); ++k) {
        const QWidget *w = controls.at(k);
        if (!w) {
            state << names.value(k) + QStringLiteral(": gone");
            continue;
        }
        QString s = QStringLiteral("%1: %2%3").arg(names.value(k), QLatin1String(w->isVisibleTo(page) ? "shown" : "hidden"),
                                                   QLatin1String(w->isEnabled() ? "" : ", disabled"));
        if (auto *c = qobject_cast<const QComboBox *>(w)) {
            s += QStringLiteral(", item %1 of %2, off:").arg(c->currentIndex()).arg(c->count());
            for (int i = 0; i < c->count(); ++i) {
                if (!itemEnabled(c, i))
                    s += QStringLiteral(" %1").arg(i);
            }
        }
        state << s;
    }
    return state;
}

QList<QPointer<QWidget>> controlsAt(QWidget *page, const QStringList &paths)
{
    QList<QPointer<QWidget>> controls;
    for (const QString &path : paths)
        controls << atPath(page, path);
    return controls;
}

QStringList comboPaths(QWidget *page)
{
    QStringList combos;
    for (const QString &path : controlPaths(page)) {
        if (qobject_cast<QComboBox *>(atPath(page, path)))
            combos << path;
    }
    return combos;
}

} // namespace

void TestCatalogueEdits::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestCatalogueEdits::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestCatalogueEdits::everyRow_data()
{
    addRowData(rowsWithForm());
}

void TestCatalogueEdits::everyRow()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Catalogues catalogues;
    const QString built = QStringLiteral("en"), after = QStringLiteral("shifted");
    catalogues.use(built);
    // The twin keeps the first catalogue throughout.
    auto twin = offlinePage(r);
    auto page = offlinePage(r);
    QVERIFY(twin && page);
    const Config base = whole(written(twin.get()));
    const QStringList paths = controlPaths(twin.get());
    const QList<QPointer<QWidget>> twinControls = controlsAt(twin.get(), paths);
    const QList<QPointer<QWidget>> pageControls = controlsAt(page.get(), paths);
    QStringList names;
    for (QWidget *w : twinControls)
        names << (w ? nameOf(w, twin.get()) : QString());
    const QStringList combos = comboPaths(twin.get());
    QStringList differences;
    int picks = 0;
    // The page's own values, small codes, and any bytes.
    for (int k : {-1, 3, 17}) {
        const Config list = k < 0 ? base : distinctValues(base, r.orqType, k);
        for (const QString &path : combos) {
            auto *combo = qobject_cast<QComboBox *>(atPath(twin.get(), path));
            const int items = combo ? combo->count() : 0;
            for (int i = 0; i < items; ++i) {
                // Both read the list in the first catalogue.
                catalogues.use(built);
                for (OrqObject *p : {twin.get(), page.get()}) {
                    QList<OrqParam> l = list.values();
                    p->setValues(l);
                }
                auto *first = qobject_cast<QComboBox *>(atPath(twin.get(), path));
                const QString text = first && i < first->count() ? first->itemText(i) : QString();
                QStringList steps{path};
                for (int n = combos.indexOf(path) + 1; n < combos.size(); ++n) {
                    auto *next = qobject_cast<QComboBox *>(atPath(twin.get(), combos.at(n)));
                    if (next && next->findText(text) >= 0) {
                        steps << combos.at(n);
                        break;
                    }
                }
                int twinAsked = 0, pageAsked = 0;
                for (int step = 0; step < steps.size(); ++step) {
                    // The item of the twin's text, at the same place on the page.
                    auto *shown = qobject_cast<QComboBox *>(atPath(twin.get(), steps.at(step)));
                    const int item = step == 0 ? i : (shown ? shown->findText(text) : -1);
                    const auto pick = [&](OrqObject *p, int *asked) {
                        auto *w = qobject_cast<QComboBox *>(atPath(p, steps.at(step)));
                        if (!w)
                            return false;
                        reach(w, p);
                        if (!w->isVisibleTo(p) || !w->isEnabled() || item < 0 || item >= w->count()
                            || !itemEnabled(w, item))
                            return false;
                        const int before = boxes->count();
                        activate(w, item);
                        *asked += boxes->count() - before;
                        return true;
                    };
                    catalogues.use(built);
                    const bool twinPicked = pick(twin.get(), &twinAsked);
                    const QStringList twinState = stateOf(twin.get(), twinControls, names);
                    catalogues.use(after);
                    const bool pagePicked = pick(page.get(), &pageAsked);
                    const QStringList pageState = stateOf(page.get(), pageControls, names);
                    const QString what =
                        QStringLiteral("list %1, %2 item %3 (\"%4\")%5")
                            .arg(k)
                            .arg(path)
                            .arg(i)
                            .arg(text, step ? QStringLiteral(", then on ") + steps.at(step) : QString());
                    if (twinPicked != pagePicked) {
                        differences << QStringLiteral("%1: picked %2 in %3, %4 in %5")
                                           .arg(what)
                                           .arg(twinPicked)
                                           .arg(built)
                                           .arg(pagePicked)
                                           .arg(after);
                        break;
                    }
                    if (!twinPicked)
                        break;
                    ++picks;
                    if (twinAsked != pageAsked)
                        differences << QStringLiteral("%1: %2 questions in %3, %4 in %5")
                                           .arg(what)
                                           .arg(twinAsked)
                                           .arg(built)
                                           .arg(pageAsked)
                                           .arg(after);
                    for (int n = 0; n < qMax(twinState.size(), pageState.size()); ++n) {
                        if (twinState.value(n) != pageState.value(n))
                            differences << QStringLiteral("%1: %2 in %3, %4 in %5")
                                               .arg(what, twinState.value(n), built, pageState.value(n), after);
                    }
                }
            }
        }
    }
    catalogues.use(QString());
    qInfo("%s: %d picks compared", qPrintable(tagOf(r)), picks);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 16).join(QLatin1Char('\n'))
                                                + QStringLiteral("\n(%1 differences)").arg(differences.size())));
}

QTEST_MAIN(TestCatalogueEdits)
#include "tst_catalogueedits.moc"
