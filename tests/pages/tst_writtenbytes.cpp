#include <QtTest>
#include <QTranslator>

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
// The parameters every row registers (id, name, that is the key of a saved file,
// error text and buffered flag), in English and in French, are kept alike in
// data/registered_params.txt.
class TestWrittenBytes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRow();
    void everyRowRegisters();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QString goldenPath(const char *name = "written_bytes.txt")
{
    return QStringLiteral(ORQ_TEST_AREA_DIR "/data/") + QLatin1String(name);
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

// One line a parameter; a row that registers what the row before it did, in the same
// language, is one line saying so.
QStringList rowLines(const Row &r, const QString &language, QStringList *previous)
{
    auto page = offlinePage(r);
    if (!page)
        return {};
    QStringList params;
    const QList<quint8> ids = page->paramNames().keys();
    for (quint8 id : ids)
        params << QStringLiteral("%1: \"%2\" \"%3\"%4")
                      .arg(id)
                      .arg(page->paramName(id), page->paramErrorText(id),
                           page->isParamBuffered(id) ? QStringLiteral(" buffered") : QString());
    const QString tag = tagOf(r) + QLatin1Char(' ') + language;
    if (params == *previous)
        return {tag + QStringLiteral(" as above")};
    *previous = params;
    QStringList out;
    for (const QString &p : qAsConst(params))
        out << tag + QLatin1Char(' ') + p;
    return out;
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

void TestWrittenBytes::everyRowRegisters()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));

    QStringList lines;
    QStringList english;
    QStringList inFrench;
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const Row r = rowAt(i);
        lines << rowLines(r, QStringLiteral("en"), &english);
        QCoreApplication::installTranslator(&french);
        lines << rowLines(r, QStringLiteral("fr"), &inFrench);
        QCoreApplication::removeTranslator(&french);
    }
    QVERIFY(!lines.isEmpty());

    bool recorded = false;
    const QString differences =
        goldenDifferences(goldenPath("registered_params.txt"), lines, &recorded);
    if (recorded)
        QSKIP("registered parameters recorded afresh");
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(boxes->count(), 0);
}

QTEST_MAIN(TestWrittenBytes)
#include "tst_writtenbytes.moc"
