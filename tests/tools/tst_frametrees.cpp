/*
 * Checks how two tree views of a frame builder show, select, remove and export frames and
 * parameters. The tests fill a view through its own calls, then read the result back from its item
 * model, its selection and its signals. Small helpers build frames from hex text, flatten rows
 * into strings, select rows in a given order and sample a context menu while it is open. Tests
 * that depend on geometry, focus or a popup show the view first and wait for the window; the
 * others work on a hidden view. No state passes from one test to the next, since each builds its
 * own views.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>

#include "device/OrqFrame.h"
#include "tools/WdgTreeViewFrame.h"
#include "tools/WdgTreeViewParams.h"

// The frame view and the parameter view of the frame builder.
class TestFrameTrees : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills the table, and
    // the test runs once for each row of it.
    void frameRows_data();
    void frameRows();
    void removeIdenticalFrames();
    void expandManyShownFrames();
    void selectedFramesInSelectionOrder();
    void childRowsAreNoFrames();
    void removeParamsKeepsOtherChunk();
    void paramRows();
    void frameMenu_data();
    void frameMenu();
    void paramMenu_data();
    void paramMenu();
    void shortcutsWithoutMenu();
    void allEntriesSelectEverything();
};

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

OrqFrame frameOf(const QByteArray &bytes)
{
    OrqFrame f;
    // A result of zero or less counts as a frame that could not be read. qFatal ends the run
    // there, so a typing error in a test's hex text cannot pass for an empty frame.
    if (f.setFrame(bytes) <= 0)
        qFatal("bad test frame %s", bytes.toHex().constData());
    return f;
}

// The views keep their item model in a member named like the base's getter.
const QAbstractItemModel *modelOf(const QAbstractItemView *view)
{
    // Called through the base pointer, so the name resolves to the getter and not to the member of
    // the derived view that hides it.
    return view->model();
}

// Flattens one level of the tree: each row becomes its cells joined by '|', empty cells included.
// A top-level frame row with text only in its first of three columns reads "0402||". Child rows
// need their parent's index passed in.
QStringList rowTexts(const QAbstractItemModel *m, const QModelIndex &parent = QModelIndex())
{
    QStringList out;
    for (int r = 0; r < m->rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(parent); ++c)
            cells << m->index(r, c, parent).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void selectRows(QTreeView *view, const QList<int> &rows, const QModelIndex &parent = QModelIndex())
{
    // Clearing first makes the call replace the old selection; an empty list therefore leaves
    // nothing selected. Rows are then added one by one, so their order in the list is the order of
    // selection.
    view->selectionModel()->clearSelection();
    for (int r : rows)
        view->selectionModel()->select(modelOf(view)->index(r, 0, parent),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Opens the view's context menu at `pos` and records the enabled state of its
// entries (by text) while it is open; the menu is then closed.
QMap<QString, bool> menuStates(QTreeView *view, const QPoint &pos)
{
    QMap<QString, bool> states;
    // Queued before the signal goes out, because the emit below does not return while the menu
    // runs its own event loop; the zero timer fires inside that loop. The captures by reference
    // rely on this, as they are locals of this function.
    QTimer::singleShot(0, [&]() {
        QWidget *popup = QApplication::activePopupWidget();
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return;
        // Separators and hidden entries are left out, so the size of the result is the number of
        // entries a user could see.
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator() && a->isVisible())
                states[a->text()] = a->isEnabled();
        }
        // Ends the menu's event loop; without it the emit would block and the test would hang.
        menu->close();
    });
    emit view->customContextMenuRequested(pos);
    return states;
}

const QMap<quint8, bool> buffered{{20, true}, {13, true}};
} // namespace

void TestFrameTrees::frameRows_data()
{
    QTest::addColumn<bool>("withNames");
    QTest::addColumn<QStringList>("children");
    // In D4032FABCD, 0xD4 has 0x14 (20) in its low bits, 03 is the number of bytes that follow, 2F
    // is the index 47 and ABCD the data. Child rows leave the first column empty, hence the
    // leading '|'.
    QTest::newRow("numbers only") << false << QStringList{"|3|01", "|20|[47] ABCD"};
    QTest::newRow("registered names")
        << true << QStringList{"|3 - Keep alive|01", "|20 - Data logging|[47] ABCD"};
}

void TestFrameTrees::frameRows()
{
    QFETCH(bool, withNames);
    QFETCH(QStringList, children);
    WdgTreeViewFrame view;
    QMap<quint8, QString> names;
    if (withNames)
        names = {{3, "Keep alive"}, {20, "Data logging"}};
    // Parameter 3 = 01, then a chunk of buffered 20 at index 47 (0x2F).
    view.addFrame(frameOf(hex("0301 D4032FABCD")), names, buffered);
    const QAbstractItemModel *m = modelOf(&view);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Frames"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Parameter"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QCOMPARE(rowTexts(m), QStringList{"0301D4032FABCD||"});
    QCOMPARE(rowTexts(m, m->index(0, 0)), children);
    QCOMPARE(view.frames().size(), 1);
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Expanding every frame of a shown view lays the whole tree out once: the columns are
// sized after it, not from inside it, however many frames there are.
void TestFrameTrees::expandManyShownFrames()
{
    WdgTreeViewFrame view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Eight parameters of one byte each, so 40 frames give 320 child rows to lay out.
    const QByteArray bytes = hex("0301 0402 0503 0604 0705 0806 0907 0A08");
    constexpr int Frames = 40;
    for (int i = 0; i < Frames; ++i)
        view.addFrame(frameOf(bytes), {}, {});
    int sizedWhileLaidOut = 0;
    // Connected after the frames are added, so that only resizes caused by the expansion are
    // counted. A last frame still collapsed means the columns were resized before the expansion
    // was complete.
    connect(view.header(), &QHeaderView::sectionResized, &view, [&view, &sizedWhileLaidOut] {
        // The tree's rows are not all there yet while it lays them out.
        if (!view.isExpanded(modelOf(&view)->index(Frames - 1, 0)))
            ++sizedWhileLaidOut;
    });
    view.expandFrames();
    QCOMPARE(sizedWhileLaidOut, 0);
    const QAbstractItemModel *m = modelOf(&view);
    // Rules out a count of zero that came from nothing having been expanded.
    for (int i = 0; i < Frames; ++i)
        QVERIFY(view.isExpanded(m->index(i, 0)));
    QCOMPARE(view.frames().size(), Frames);
}

void TestFrameTrees::removeIdenticalFrames()
{
    WdgTreeViewFrame view;
    const OrqFrame a = frameOf(hex("0301")), b = frameOf(hex("0402"));
    for (const OrqFrame &f : {a, b, a})
        view.addFrame(f, {}, {});
    view.expandFrames();
    // The last one is selected, but either copy may go: the view looks the same.
    selectRows(&view, {2});
    // Frames are matched by content and not by row: from 0301, 0402, 0301 the copy in row 0 goes
    // although row 2 was selected, which leaves 0402, 0301.
    view.removeFrames(view.selectedFrames(), {}, {});
    QCOMPARE(rowTexts(modelOf(&view)), (QStringList{"0402||", "0301||"}));
    QCOMPARE(view.frames().size(), 2);
    QCOMPARE(view.frames().at(0).data(), b.data());
    // All frames were expanded before the removal; the rows that remain are expected collapsed.
    QVERIFY(!view.isExpanded(modelOf(&view)->index(0, 0)));
    // Nothing identical: nothing goes.
    view.removeFrames({frameOf(hex("0501"))}, {}, {});
    QCOMPARE(view.frames().size(), 2);
    view.clearFrames();
    QCOMPARE(modelOf(&view)->rowCount(), 0);
    QVERIFY(view.frames().isEmpty());
}

void TestFrameTrees::selectedFramesInSelectionOrder()
{
    WdgTreeViewFrame view;
    for (const char *h : {"0301", "0402", "0503"})
        view.addFrame(frameOf(hex(h)), {}, {});
    // Row 2 is selected before row 0, so 0503 must come before 0301. Sorting the result by row
    // would break this.
    selectRows(&view, {2, 0});
    const QVector<OrqFrame> sel = view.selectedFrames();
    QCOMPARE(sel.size(), 2);
    QCOMPARE(sel.at(0).data(), hex("0503"));
    QCOMPARE(sel.at(1).data(), hex("0301"));
}

void TestFrameTrees::childRowsAreNoFrames()
{
    WdgTreeViewFrame view;
    view.addFrame(frameOf(hex("03010402")), {}, {});
    view.expandFrames();
    selectRows(&view, {0, 1}, modelOf(&view)->index(0, 0));
    // Two child rows of three columns give six indexes. This proves that the selection is not
    // empty, so the empty frame list below comes from child rows being ignored.
    QCOMPARE(view.selectionModel()->selectedIndexes().size(), 6);
    QVERIFY(view.selectedFrames().isEmpty());
}

void TestFrameTrees::removeParamsKeepsOtherChunk()
{
    WdgTreeViewParams view;
    // Two chunks of buffered 13 that do not touch, and a plain parameter.
    const QVector<OrqParam> params{OrqParam(13, hex("AABB"), 0), OrqParam(3, quint8(5)),
                                   OrqParam(13, hex("CC"), 10)};
    view.setParams(params, {});
    // Row 2 is the chunk at index 10. The first chunk has the same number 13 but covers indexes 0
    // and 1, so removing by number alone would take the wrong row.
    selectRows(&view, {2});
    const QVector<OrqParam> sel = view.selectedParams();
    QCOMPARE(sel.size(), 1);
    QCOMPARE(sel.first().index(), quint8(10));
    // The chunk that was moved leaves; the other chunk stays.
    view.removeParams(sel, {});
    QCOMPARE(rowTexts(modelOf(&view)), (QStringList{"13|[0] AABB", "3|05"}));
    QCOMPARE(view.params().size(), 2);
    QCOMPARE(view.params().first(), params.first());
    // An entry the view does not hold removes nothing.
    view.removeParams({OrqParam(9, quint8(1))}, {});
    QCOMPARE(view.params().size(), 2);
}

void TestFrameTrees::paramRows()
{
    WdgTreeViewParams view;
    const QMap<quint8, QString> names{{3, "Keep alive"}};
    // Two calls in a row show that addParams appends, while setParams further down replaces the
    // whole content.
    view.addParams({OrqParam(3, quint8(0x0A))}, names);
    view.addParams({OrqParam(25, quint16(0x03E9)), OrqParam(20, hex("00FF"), 4)}, names);
    QCOMPARE(modelOf(&view)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Parameters"));
    QCOMPARE(modelOf(&view)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    // A 16-bit value is shown low byte first: 0x03E9 reads E903. A parameter without a name shows
    // its number alone, and a chunk puts its index in brackets before the data.
    QCOMPARE(rowTexts(modelOf(&view)), (QStringList{"3 - Keep alive|0A", "25|E903", "20|[4] 00FF"}));
    QCOMPARE(view.params().size(), 3);
    view.setParams({OrqParam(4, quint8(1))}, {});
    QCOMPARE(rowTexts(modelOf(&view)), QStringList{"4|01"});
}

void TestFrameTrees::frameMenu_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("importVisible");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    const QString imp = "Import frames from clipboard", expSel = "Export selected frames to clipboard",
                  expAll = "Export all frames to clipboard", remSel = "Remove selected frames",
                  remAll = "Remove all frames";
    // The two lists together must name every visible entry, since the test compares their total
    // with the menu's. Here three entries are visible; in export mode there are four. "Remove all
    // frames" stays enabled even with no frames.
    QTest::newRow("import mode, empty") << 0 << QList<int>() << true
                                        << QStringList{imp, remAll} << QStringList{remSel};
    QTest::newRow("export mode, frames, none selected")
        << 2 << QList<int>() << false << QStringList{expAll, remAll}
        << QStringList{expSel, remSel};
    QTest::newRow("export mode, one selected")
        << 2 << QList<int>{1} << false << QStringList{expSel, expAll, remSel, remAll}
        << QStringList();
}

void TestFrameTrees::frameMenu()
{
    QFETCH(int, frames);
    QFETCH(QList<int>, selected);
    QFETCH(bool, importVisible);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);

    WdgTreeViewFrame view;
    view.setImportActionVisible(importVisible);
    view.setExportActionsVisible(!importVisible);
    // Builds two-byte frames that differ in their parameter number: 0301, then 0401.
    for (int i = 0; i < frames; ++i)
        view.addFrame(frameOf(QByteArray(1, char(3 + i)) + '\x01'), {}, {});
    selectRows(&view, selected);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QMap<QString, bool> states = menuStates(&view, QPoint(5, 200));
    QCOMPARE(states.size(), enabled.size() + disabled.size());
    for (const QString &t : enabled)
        QVERIFY2(states.value(t, false), qPrintable(t));
    // Presence is tested separately, because a missing entry would otherwise read as a disabled
    // one.
    for (const QString &t : disabled)
        QVERIFY2(states.contains(t) && !states.value(t), qPrintable(t));
    // Closed again: the view's own actions work again, so their shortcuts do
    // (a hidden action stays disabled).
    for (QAction *a : view.actions())
        QVERIFY2(a->isEnabled() == a->isVisible(), qPrintable(a->text()));
}

void TestFrameTrees::paramMenu_data()
{
    QTest::addColumn<int>("params");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<bool>("addSelected");
    QTest::addColumn<bool>("addAll");
    // Both rows are selected here too, yet "Add selected" is expected disabled: it depends on the
    // point clicked as well as on the selection.
    QTest::newRow("empty area, rows selected") << 2 << false << false << true;
    QTest::newRow("on a row") << 2 << true << true << true;
    QTest::newRow("empty view") << 0 << false << false << false;
}

void TestFrameTrees::paramMenu()
{
    QFETCH(int, params);
    QFETCH(bool, onRow);
    QFETCH(bool, addSelected);
    QFETCH(bool, addAll);

    WdgTreeViewParams view;
    QVector<OrqParam> list;
    for (int i = 0; i < params; ++i)
        list << OrqParam(quint8(3 + i), quint8(1));
    view.setParams(list, {});
    selectRows(&view, params ? QList<int>{0, 1} : QList<int>());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A row's rectangle is known only once the view is laid out, so this must come after the
    // window is exposed.
    const QPoint pos = onRow ? view.visualRect(modelOf(&view)->index(1, 0)).center() : QPoint(5, 200);
    // Guards the fixed point (5, 200): if rows ever reached down to it, the empty-area cases would
    // test something else.
    QVERIFY(view.indexAt(pos).isValid() == onRow);
    const QMap<QString, bool> states = menuStates(&view, pos);
    QCOMPARE(states.value("Add selected parameters to frames"), addSelected);
    QCOMPARE(states.value("Add all parameters to frames"), addAll);
    for (QAction *a : view.actions())
        QVERIFY(a->isEnabled());
}

void TestFrameTrees::shortcutsWithoutMenu()
{
    WdgTreeViewFrame view;
    view.addFrame(frameOf(hex("0301")), {}, {});
    view.show();
    view.activateWindow();
    // Qt delivers shortcuts to the active window only, so the key clicks must wait for activation
    // and focus.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    QSignalSpy exportSpy(&view, &WdgTreeViewFrame::onExportSelectedFramesToClipboard);
    QSignalSpy removeSpy(&view, &WdgTreeViewFrame::onRemoveSelectedFrames);
    // No row is selected, and the signals are still expected: the shortcut itself does not check
    // the selection.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(exportSpy.count(), 1);
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(removeSpy.count(), 1);
    // The entries carry their icons (named without extension).
    for (QAction *a : view.actions())
        QVERIFY2(!a->icon().isNull() && !a->icon().availableSizes().isEmpty(),
                 qPrintable(a->text()));
    // Relies on the order in which the view registers its actions: export first, remove second.
    // Reordering them breaks these two checks.
    QCOMPARE(view.actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(view.actions().at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

void TestFrameTrees::allEntriesSelectEverything()
{
    WdgTreeViewFrame frames;
    for (const char *h : {"0301", "0402"})
        frames.addFrame(frameOf(hex(h)), {}, {});
    QSignalSpy exportSpy(&frames, &WdgTreeViewFrame::onExportSelectedFramesToClipboard);
    // Filled inside the signal's handler, because a receiver reads the selection at that moment;
    // selecting the frames after the emit would be too late. Nothing is selected beforehand, so
    // the two frames found come from the entry itself.
    QVector<OrqFrame> atSignal;
    connect(&frames, &WdgTreeViewFrame::onExportSelectedFramesToClipboard, this,
            [&]() { atSignal = frames.selectedFrames(); });
    QAction *exportAll = nullptr;
    for (QAction *a : frames.findChild<QMenu *>()->actions())
        exportAll = a->text() == "Export all frames to clipboard" ? a : exportAll;
    // Stops the test when the text was not found, before the null pointer is used.
    QVERIFY(exportAll);
    exportAll->trigger();
    QCOMPARE(exportSpy.count(), 1);
    QCOMPARE(atSignal.size(), 2);

    WdgTreeViewParams params;
    params.setParams({OrqParam(3, quint8(1)), OrqParam(4, quint8(2))}, {});
    QSignalSpy addSpy(&params, &WdgTreeViewParams::onSelectedParamsToFrames);
    // Taken by position, so the text is checked before the entry is triggered.
    QAction *addAll = params.findChild<QMenu *>()->actions().at(1);
    QCOMPARE(addAll->text(), QStringLiteral("Add all parameters to frames"));
    addAll->trigger();
    QCOMPARE(addSpy.count(), 1);
    QCOMPARE(params.selectedParams().size(), 2);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFrameTrees)
#include "tst_frametrees.moc"
