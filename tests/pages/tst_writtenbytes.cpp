#include <QtTest>

#include <memory>

#include "PageConfigs.h"
#include "catalogue/OrqList.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

using namespace PageConfigs;

// The bytes every catalogue row's page writes offline, in the order it writes them:
// as a new page, after reading the row's defaults, and after two seeded lists in
// which every parameter differs, read one over the other. They are kept in
// data/written_bytes.txt so that a change meant to leave the pages' behaviour alone
// shows that it did; ORQ_WRITE_GOLDEN=1 writes the file afresh from the pages.
class TestWrittenBytes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRow();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QString goldenPath()
{
    return QStringLiteral(ORQ_TEST_AREA_DIR "/data/written_bytes.txt");
}

// The parameters' bytes are the time of the computer on the DIN-rail I/O family: they
// change from one run to the next.
bool clockParam(quint32 orqType, quint8 id)
{
    static const QList<quint32> rail = {9, 11, 12, 13, 14, 15, 17};
    return id == 2 && rail.contains(orqType);
}

QString line(const Row &r, const QString &what, OrqObject *page)
{
    QStringList out;
    for (const OrqParam &p : written(page)) {
        const QString id = p.isBuf() ? QStringLiteral("%1[%2]").arg(p.param()).arg(p.index())
                                     : QString::number(p.param());
        out << id + QLatin1Char('=')
                   + (clockParam(r.orqType, p.param()) ? QStringLiteral("<clock>")
                                                       : QString::fromLatin1(p.data().toHex()));
    }
    return QStringLiteral("%1 %2: %3").arg(tagOf(r), what, out.join(QLatin1Char(' ')));
}

QList<OrqParam> asList(const Config &c)
{
    return c.values();
}

} // namespace

void TestWrittenBytes::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestWrittenBytes::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestWrittenBytes::everyRow()
{
    QStringList lines;
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const Row r = rowAt(i);
        auto page = offlinePage(r);
        if (!page || written(page.get()).isEmpty())
            continue;
        lines << line(r, QStringLiteral("new"), page.get());
        const Config base = defaults(i, page.get());
        QList<OrqParam> l = asList(base);
        page->setValues(l);
        lines << line(r, QStringLiteral("default"), page.get());

        const QList<qint64> limits = formLimits(page.get());
        page = offlinePage(r);
        for (quint32 k = 0; k < 2; ++k) {
            QList<OrqParam> varied = asList(allVaried(base, r.orqType, limits, quint32(i) * 100 + k));
            page->setValues(varied);
            lines << line(r, QStringLiteral("list %1").arg(k), page.get());
        }
    }
    QVERIFY(!lines.isEmpty());

    bool recorded = false;
    const QString differences = goldenDifferences(goldenPath(), lines, &recorded);
    if (recorded)
        QSKIP("written bytes recorded afresh");
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(boxes->count(), 0);
}

QTEST_MAIN(TestWrittenBytes)
#include "tst_writtenbytes.moc"
