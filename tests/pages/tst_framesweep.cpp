#include <QtTest>
#include <QClipboard>
#include <QGuiApplication>

#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "tools/DlgMakeFrames.h"
#include "tools/WdgMakeFrames.h"

using namespace PageConfigs;

// Every catalogue row's settings, exported as frame text with either payload budget,
// are read back by the import exactly, without a box.
class TestFrameSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportReadBack_data();
    void exportReadBack();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// "id@index=hex", one per parameter a whole, what the frames can carry.
QStringList described(const QList<OrqParam> &params)
{
    QStringList out;
    const Config c = whole(params);
    for (auto it = c.cbegin(); it != c.cend(); ++it) {
        if (!OrqFrame::isEncodable(it.value()))
            continue;
        out << QStringLiteral("%1@%2=%3")
                   .arg(it.key())
                   .arg(it.value().index())
                   .arg(QString::fromLatin1(it.value().data().toHex()));
    }
    return out;
}

} // namespace

void TestFrameSweep::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestFrameSweep::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestFrameSweep::exportReadBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("budget");
    for (int i = 0; i < OrqList::instance()->count(); ++i) {
        for (int budget : {8, 51})
            QTest::newRow(qPrintable(QStringLiteral("%1 budget %2").arg(tagOf(rowAt(i))).arg(budget)))
                << i << budget;
    }
}

void TestFrameSweep::exportReadBack()
{
    QFETCH(int, row);
    QFETCH(int, budget);
    auto page = offlinePage(rowAt(row));
    if (!page)
        QSKIP("no page for this row");
    const QList<OrqParam> params = written(page.get());
    if (params.isEmpty())
        QSKIP("the page writes nothing");
    boxes->clear();

    WdgMakeFrames exporter;
    exporter.setNames(page->paramNames());
    exporter.setBufferedIds(page->bufferedParams());
    exporter.setMaxPayload(budget);
    exporter.makeFrames(params.toVector());
    const QString text = WdgMakeFrames::framesText(exporter.frames());
    QVERIFY(!text.isEmpty());

    QGuiApplication::clipboard()->setText(text);
    DlgMakeFrames importer(nullptr, page->paramNames(), page->bufferedParams());
    auto *w = importer.findChild<WdgMakeFrames *>(QStringLiteral("widget_view"));
    QVERIFY(w);
    QVERIFY(QMetaObject::invokeMethod(w, "onImportFramesFromClipboard"));
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(importer.frames().size(), exporter.frames().size());

    QList<OrqParam> read;
    for (const OrqFrame &f : importer.frames())
        QVERIFY(f.toParams(&read, &page->bufferedParams(), true) >= 0);
    QCOMPARE(described(read), described(params));
}

QTEST_MAIN(TestFrameSweep)
#include "tst_framesweep.moc"
