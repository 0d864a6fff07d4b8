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
// are read back by the import exactly, without a box; a chunk of a record imported makes
// known its own bytes only.
class TestFrameSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportReadBack_data();
    void exportReadBack();
    void chunksOfRecords_data();
    void chunksOfRecords();
    void unwrittenEntries_data();
    void unwrittenEntries();
    void sharedNames_data();
    void sharedNames();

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

// A frame holding the tail of a buffered record, imported on a page on its device: laid
// over the record the page read, or held back and named where the page did not read it.
void TestFrameSweep::chunksOfRecords_data()
{
    addRowData(rowsWithBufferedRecords());
}

void TestFrameSweep::chunksOfRecords()
{
    QFETCH(int, row);
    const QStringList faults = chunkFaults(row, Source::Frames);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestFrameSweep::unwrittenEntries_data()
{
    addRowData(classRows());
}

// Frames holding the parameters a page registers and does not write, imported on a page
// on its device and applied: the device keeps its own, and the apply names them.
void TestFrameSweep::unwrittenEntries()
{
    QFETCH(int, row);
    const QStringList faults = unwrittenFaults(row, Source::Frames, boxes.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Ids a page registers under one name, some written, some only loaded by the user: a
// save keeps each of them, and the file opened again gives each back.
void TestFrameSweep::sharedNames_data()
{
    addSharedNameData();
}

void TestFrameSweep::sharedNames()
{
    QFETCH(int, row);
    QFETCH(int, technology);
    const QStringList faults = sharedNameFaults(row, Source::Frames, technology);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestFrameSweep)
#include "tst_framesweep.moc"
