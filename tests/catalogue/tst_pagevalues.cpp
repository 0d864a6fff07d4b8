#include <QtTest>

#include <algorithm>
#include <memory>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// Every page of the catalogue gives back its own configuration: what getValues
// writes, handed to setValues, is written again byte for byte. Otherwise a save and
// a load, or a read and an apply, change the device. Pages join by being catalogue rows.
class TestPageValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ownValuesReadBack_data();
    void ownValuesReadBack();

private:
    std::unique_ptr<SettingsSandbox> m_settings;
    std::unique_ptr<ModalHelper> m_boxes;
};

namespace {

// One line per parameter, so that a difference names the parameter it is in.
QStringList lines(const QList<OrqParam> &params)
{
    QStringList out;
    for (const OrqParam &p : params)
        out << QStringLiteral("%1%2@%3: %4")
                   .arg(p.param())
                   .arg(p.isBuf() ? QStringLiteral(" buf") : QString())
                   .arg(p.index())
                   .arg(QString::fromLatin1(p.data().toHex(' ')));
    return out;
}

QList<OrqParam> written(OrqObject *page)
{
    page->clearParams();
    page->getValues();
    QList<OrqParam> params = page->params();
    // The DIN-rail digital I/O family writes the computer's clock, which moves on
    // between two writes.
    static const QList<int> clockWriters = {9, 11, 12, 13, 14, 15, 17};
    if (clockWriters.contains(page->orqType())) {
        params.erase(std::remove_if(params.begin(), params.end(),
                                    [](const OrqParam &p) { return p.param() == 2; }),
                     params.end());
    }
    return params;
}

} // namespace

void TestPageValues::initTestCase()
{
    m_settings.reset(new SettingsSandbox);
    // Offline pages show no boxes; one that does must not hang the test.
    m_boxes.reset(new ModalHelper);
}

void TestPageValues::ownValuesReadBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("defaults");

    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const QString name = QStringLiteral("row %1: model %2.%3 rev %4 radio %5")
                                 .arg(i)
                                 .arg(list->orqTypeAt(i))
                                 .arg(list->orqSubTypeAt(i))
                                 .arg(list->minRevAt(i), 0, 16)
                                 .arg(list->nebTypeAt(i));
        QTest::newRow(qPrintable(name + QStringLiteral(", as opened"))) << i << false;
        if (QFile::exists(list->defaultConfigAt(i)))
            QTest::newRow(qPrintable(name + QStringLiteral(", default file"))) << i << true;
    }
}

void TestPageValues::ownValuesReadBack()
{
    QFETCH(int, row);
    QFETCH(bool, defaults);

    const OrqList *list = OrqList::instance();
    // Devices reporting 96 are variants of the model 32 and open as such.
    const quint32 orqType = list->orqTypeAt(row) == 96 ? 32 : list->orqTypeAt(row);
    m_boxes->clear();
    auto open = [&]() {
        return std::unique_ptr<OrqObject>(createOfflinePage(
            nullptr, orqType, list->orqSubTypeAt(row), quint32(list->minRevAt(row)),
            list->nebTypeAt(row)));
    };
    std::unique_ptr<OrqObject> page = open();
    QVERIFY2(page, "the catalogue row has no page");
    if (defaults) {
        page->loadDefaultConfig();
        // Some rows name the default file of another radio module: refused, and said so.
        m_boxes->clear();
    }

    const QList<OrqParam> first = written(page.get());
    if (first.isEmpty())
        QSKIP("the page has no form yet");

    QList<OrqParam> handed = first;
    page->setValues(handed);
    QCOMPARE(lines(written(page.get())), lines(first));

    // The same on a page just opened, as when a saved file is loaded later.
    std::unique_ptr<OrqObject> fresh = open();
    handed = first;
    fresh->setValues(handed);
    QCOMPARE(lines(written(fresh.get())), lines(first));
    QVERIFY2(m_boxes->count() == 0, qPrintable(m_boxes->texts().join(QLatin1String(" | "))));
}

QTEST_MAIN(TestPageValues)
#include "tst_pagevalues.moc"
