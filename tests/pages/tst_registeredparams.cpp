#include <QtTest>
#include <QTranslator>

#include <memory>

#include "PageConfigs.h"
#include "catalogue/OrqList.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

using namespace PageConfigs;

// The parameters every catalogue row's page registers offline: id, name (the key of a
// saved file), error text and buffered flag, in English and in French. They are kept
// in data/registered_params.txt so that a change meant to leave the pages alone shows
// that it did; ORQ_WRITE_GOLDEN=1 writes the file afresh from the pages.
class TestRegisteredParams : public QObject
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
    return QStringLiteral(ORQ_TEST_AREA_DIR "/data/registered_params.txt");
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

void TestRegisteredParams::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestRegisteredParams::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestRegisteredParams::everyRow()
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
    const QString differences = goldenDifferences(goldenPath(), lines, &recorded);
    if (recorded)
        QSKIP("registered parameters recorded afresh");
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(boxes->count(), 0);
}

QTEST_MAIN(TestRegisteredParams)
#include "tst_registeredparams.moc"
