/*
 * Drives the frame builder widget and its dialog as a user would: it finds child widgets by object
 * name, clicks their buttons, picks popup menu entries and compares the resulting frames with
 * expected hex text. Most tests put parameters into a Builder, move them into frames and then
 * remove, rebuild, delete or export them; the import tests go the other way, from clipboard text
 * to a dialog. Message boxes are counted through the shared `boxes` helper, which is renewed
 * around each data row. Menus and modal dialogs block the click that opens them, so the reaction
 * is queued or prepared beforehand.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <functional>

#include "device/OrqFrame.h"
#include "support/Artifacts.h"
#include "support/FileChooserStub.h"
#include "support/ModalHelper.h"
#include "tools/DlgMakeFrames.h"
#include "tools/WdgMakeFrames.h"
#include "tools/WdgTreeViewFrame.h"
#include "tools/WdgTreeViewParams.h"

// Lets addColumn and QFETCH carry a parameter list as a test data column.
Q_DECLARE_METATYPE(QVector<OrqParam>)

// The frame builder and its dialog: packing, moving frames back, rebuilding, the
// clipboard text and the QR Code image both ways.
class TestFrames : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before and cleanup after each test function, and once per data row where a
    // `_data` slot supplies rows. Any other private slot is run as a test, so helpers belong
    // outside this section.
    void init();
    void cleanup();

    void dialogModes_data();
    void dialogModes();
    void packing_data();
    void packing();
    void unplaceableStayInView_data();
    void unplaceableStayInView();
    void deleteAll_data();
    void deleteAll();
    void frameBackToParams();
    void rebuildJoinsChunks();
    void expandCollapse();
    void import_data();
    void import();
    void pastedFramesShowTheirParameters_data();
    void pastedFramesShowTheirParameters();
    void exportText_data();
    void exportText();
    void qrCode_data();
    void qrCode();
    void qrCodeSaveFails();
    void frenchTexts();

private:
    // Owned by the fixture: created in init, deleted in cleanup, so a box count never carries over
    // from one row to the next.
    ModalHelper *boxes = nullptr;
};

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Searches the whole subtree for an object that matches both the name and the type T. A missing
// child aborts the run with its name, so callers can use the result without a null check; renaming
// a widget in the form means changing the strings here too.
template<typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

WdgTreeViewFrame *frameView(QObject *b)
{
    return child<WdgTreeViewFrame>(b, "widget_TreeViewFrames");
}

WdgTreeViewParams *paramView(QObject *b)
{
    return child<WdgTreeViewParams>(b, "widget_TreeViewParams");
}

QStringList frameHex(const QVector<OrqFrame> &frames)
{
    QStringList out;
    for (const OrqFrame &f : frames)
        out << QString::fromLatin1(f.data().toHex().toUpper());
    return out;
}

// "id:hex" or "id[index]:hex" per entry.
QStringList paramTexts(const QVector<OrqParam> &params)
{
    QStringList out;
    for (const OrqParam &p : params) {
        QString t = QString::number(p.param());
        if (p.isBuf())
            t += QStringLiteral("[%1]").arg(p.index());
        out << t + QLatin1Char(':') + QString::fromLatin1(p.data().toHex().toUpper());
    }
    return out;
}

// Ids whose values may be spread over frames in chunks. In a frame, the first payload byte of such
// an entry is the chunk's index, its offset in the whole value. Plain test parameters must
// therefore avoid 13 and 20.
const QMap<quint8, bool> buffered{{20, true}, {13, true}};

// A builder in export mode over `params`, budget `budget`.
struct Builder
{
    WdgMakeFrames w;
    // Only id 3 gets a name. The budget is the largest frame size in bytes that the packing may
    // use.
    Builder(const QVector<OrqParam> &params, int budget)
    {
        w.setParams(params);
        w.setNames({{3, "Keep alive"}});
        w.setBufferedIds(buffered);
        w.setMaxPayload(budget);
        w.setExportMode();
    }
    // Follows the user's path: select the entries in the parameter view, then press the button
    // that packs the selection into frames. What cannot be placed stays in the parameter view.
    void moveAll()
    {
        paramView(&w)->selectAll();
        child<QToolButton>(&w, "toolButton_addToViewFrames")->click();
    }
    QString counter() { return child<QLabel>(&w, "label_counterFrames")->text(); }
};

// Picks the entry `text` of the next popup menu.
void pickMenuEntry(const QString &text)
{
    // Call this before the click that opens the menu. The zero timer only queues the pick; it runs
    // once events are processed again, and by then the menu must be the active popup.
    QTimer::singleShot(0, [text]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The menu is closed before the entry is triggered, so anything the entry opens does not
        // compete with an active popup. If no entry has this text, the menu still closes and
        // nothing is triggered, which shows up in the caller's later checks.
        QAction *found = nullptr;
        for (QAction *a : menu->actions())
            found = a->text() == text ? a : found;
        menu->close();
        if (found)
            found->trigger();
    });
}

// Replaces the selection, adding the rows one at a time in the order given. That order matters:
// exporting selected frames follows it, not the row order. An empty list just clears the
// selection.
void select(WdgTreeViewFrame *view, const QList<int> &rows)
{
    QAbstractItemView *v = view;
    v->selectionModel()->clearSelection();
    for (int r : rows)
        v->selectionModel()->select(v->model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

void TestFrames::init()
{
    boxes = new ModalHelper;
    // Text left by an earlier row could otherwise make an import or export check pass by accident.
    QGuiApplication::clipboard()->clear();
}

void TestFrames::cleanup()
{
    delete boxes;
}

void TestFrames::dialogModes_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<quint32>("budget");
    QTest::addColumn<int>("shown");
    QTest::newRow("export, radio frame of 51") << true << 51u << 51;
    QTest::newRow("export, 8") << true << 8u << 8;
    // Budgets outside the spin box range are clamped to 8 or 1024 rather than refused.
    QTest::newRow("export, 3 raised to 8") << true << 3u << 8;
    QTest::newRow("export, 2000 capped") << true << 2000u << 1024;
    // NoBudget is a quint32 while the spin box holds an int, so a plain conversion could turn
    // negative and land on the lower limit; the expected 1024 shows that the clamp comes first.
    QTest::newRow("export, no limit does not wrap") << true << OrqFrame::NoBudget << 1024;
    // An import dialog takes no budget and starts at 8; the 0 in this row is not passed on.
    QTest::newRow("import") << false << 0u << 8;
}

void TestFrames::dialogModes()
{
    QFETCH(bool, exporting);
    QFETCH(quint32, budget);
    QFETCH(int, shown);

    const QVector<OrqParam> params{OrqParam(3, quint8(5))};
    std::unique_ptr<DlgMakeFrames> dlg(
        exporting ? new DlgMakeFrames(nullptr, params, {{3, "Keep alive"}}, buffered, budget)
                  : new DlgMakeFrames(nullptr, {{3, "Keep alive"}}, buffered));
    QCOMPARE(dlg->windowTitle(), exporting ? QString("Export frames") : QString("Import frames"));
    QVERIFY(dlg->minimumSize() == QSize(800, 400));
    const auto buttons = child<QDialogButtonBox>(dlg.get(), "buttonBox")->standardButtons();
    QCOMPARE(buttons, exporting ? QDialogButtonBox::StandardButtons(QDialogButtonBox::Close)
                                : QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(child<QSpinBox>(dlg.get(), "spinBox_maxLoad")->value(), shown);
    // The dialog has not been shown, so isVisible() would be false for each child. isVisibleTo()
    // tells whether the child would appear once the dialog does.
    for (const char *name : {"widget_ViewParams", "toolButton_export", "label_maxload",
                             "spinBox_maxLoad", "toolButton_reMakeFrames"})
        QVERIFY2(child<QWidget>(dlg.get(), name)->isVisibleTo(dlg.get()) == exporting, name);
    QVERIFY(child<QWidget>(dlg.get(), "toolButton_import")->isVisibleTo(dlg.get()) != exporting);
    QCOMPARE(paramTexts(paramView(dlg.get())->params()),
             exporting ? QStringList{"3:05"} : QStringList());
    QVERIFY(dlg->frames().isEmpty());
    QCOMPARE(child<QLabel>(dlg.get(), "label_counterFrames")->text(),
             QStringLiteral("Counter frames: 0"));

    // OK accepts; Cancel and Close reject.
    auto *box = child<QDialogButtonBox>(dlg.get(), "buttonBox");
    const auto button = exporting ? QDialogButtonBox::Close : QDialogButtonBox::Ok;
    // Queued before exec(), which blocks until the dialog closes; the click then arrives inside
    // its event loop.
    QTimer::singleShot(0, [&]() { box->button(button)->click(); });
    QCOMPARE(dlg->exec(), exporting ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void TestFrames::packing_data()
{
    QTest::addColumn<QVector<OrqParam>>("params");
    QTest::addColumn<int>("budget");
    QTest::addColumn<QStringList>("frames");

    QVector<OrqParam> five;
    for (quint8 id = 3; id < 8; ++id)
        five << OrqParam(id, quint8(id));
    // Each entry starts with a header byte: the low six bits hold the id, the top two a size code,
    // where 0, 1 and 2 mean one, two and four payload bytes and 3 means that a length byte
    // follows. A one-byte value thus takes two bytes, so four of them fill the budget of 8 and the
    // fifth opens a new frame.
    QTest::newRow("five one-byte parameters") << five << 8
                                              << QStringList{"0303040405050606", "0707"};
    // A four-byte value takes five bytes, and 0x83 is id 3 with size code 2. Two of them would
    // need 10, so id 4 moves on, while the two bytes of id 5 still fit behind id 3: 5 + 2 = 7.
    QTest::newRow("a smaller one fills the first frame")
        << QVector<OrqParam>{OrqParam(3, quint32(0x11111111)), OrqParam(4, quint32(0x22222222)),
                             OrqParam(5, quint8(0x33))}
        << 8 << QStringList{"83111111110533", "8422222222"};
    // 0xD4 is id 20 with a length byte. The length counts the index byte as well: 06 is one index
    // byte and five data bytes, so the chunks start at offsets 0, 5 and 10, and the last carries
    // the remaining two bytes.
    QTest::newRow("a buffered value spread over frames")
        << QVector<OrqParam>{OrqParam(20, hex("000102030405060708090A0B"), 0)} << 8
        << QStringList{"D406000001020304", "D406050506070809", "D4030A0A0B"};
    // After 0301 six bytes are left. 0x94 announces four payload bytes, index 0 and AABBCC, so no
    // length byte is needed. The rest goes out as 0x54 with two payload bytes: index 3 and DD.
    QTest::newRow("chunk follows a plain parameter")
        << QVector<OrqParam>{OrqParam(3, quint8(1)), OrqParam(20, hex("AABBCCDD"), 0)} << 8
        << QStringList{"03019400AABBCC", "5403DD"};
    // Empty values still take part. The plain one becomes C9 with length 0; the buffered one
    // becomes 14 00, a single payload byte that is just the index. The space in the expected text
    // is for reading and is stripped by the test.
    QTest::newRow("a parameter without data is placed once")
        << QVector<OrqParam>{OrqParam(9, QByteArray()), OrqParam(20, QByteArray(), 0),
                             OrqParam(3, quint8(1))}
        << 8 << QStringList{"C900140003 01"};
    QTest::newRow("large budget, one frame")
        << five << 51 << QStringList{"03030404050506060707"};
}

void TestFrames::packing()
{
    QFETCH(QVector<OrqParam>, params);
    QFETCH(int, budget);
    QFETCH(QStringList, frames);
    for (QString &f : frames)
        f.remove(QLatin1Char(' '));

    Builder b(params, budget);
    b.moveAll();
    QCOMPARE(frameHex(b.w.frames()), frames);
    for (const OrqFrame &f : b.w.frames())
        QVERIFY(f.size() <= budget);
    // Placed parameters leave the parameter view, so an empty view proves that nothing was dropped
    // or kept twice.
    QVERIFY(paramView(&b.w)->params().isEmpty());
    QCOMPARE(b.counter(), QStringLiteral("Counter frames: %1").arg(frames.size()));
    QCOMPARE(boxes->count(), 0);
}

void TestFrames::unplaceableStayInView_data()
{
    QTest::addColumn<QVector<OrqParam>>("params");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("left");
    // Twenty data bytes plus header and length byte need 22, far above the budget of 8, and id 9
    // is not buffered, so it cannot be split. The parameters around it are still packed together.
    QTest::newRow("longer than any frame")
        << QVector<OrqParam>{OrqParam(3, quint8(1)), OrqParam(9, QByteArray(20, 'x')),
                             OrqParam(4, quint8(2))}
        << QStringList{"03010402"} << QStringList{"9:" + QString("78").repeated(20)};
    // The header has six bits for the id, so 63 is the highest that can be written and 70 cannot
    // be placed at any budget.
    QTest::newRow("number beyond the header")
        << QVector<OrqParam>{OrqParam(70, quint8(1)), OrqParam(3, quint8(1))}
        << QStringList{"0301"} << QStringList{"70:01"};
}

void TestFrames::unplaceableStayInView()
{
    QFETCH(QVector<OrqParam>, params);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, left);

    Builder b(params, 8);
    b.moveAll();
    QCOMPARE(frameHex(b.w.frames()), frames);
    QCOMPARE(paramTexts(paramView(&b.w)->params()), left);
    // One box reports what was left out, and its text must contain the id, which is the part of
    // the expected entry before the colon.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Parameters left out"));
    QVERIFY2(boxes->last().text.contains(left.first().section(':', 0, 0)),
             qPrintable(boxes->last().text));
}

void TestFrames::deleteAll_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestFrames::deleteAll()
{
    QFETCH(int, answer);
    const QVector<OrqParam> params{OrqParam(3, quint8(1)), OrqParam(4, quint8(2)),
                                   OrqParam(5, quint32(7))};
    Builder b(params, 8);
    b.moveAll();
    // The entries need 2 + 2 + 5 = 9 bytes, one more than the budget, hence two frames.
    QCOMPARE(b.w.frames().size(), 2);
    // The answer has to be set before the click, because the question blocks until it is answered.
    boxes->answer(QMessageBox::StandardButton(answer));
    child<QToolButton>(&b.w, "toolButton_clean")->click();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Delete all frames"));
    QCOMPARE(boxes->last().text, QStringLiteral("Are you sure to delete all frames ?"));
    // Yes returns the parameters to their view in their first order; No must leave both views and
    // the counter as they were.
    if (answer == QMessageBox::Yes) {
        QVERIFY(b.w.frames().isEmpty());
        QCOMPARE(paramView(&b.w)->params(), params);
        QCOMPARE(b.counter(), QStringLiteral("Counter frames: 0"));
        QCOMPARE(WdgTreeViewFrame::paramText(params.first(), {{3, "Keep alive"}}),
                 QStringLiteral("3 - Keep alive"));
    } else {
        QCOMPARE(b.w.frames().size(), 2);
        QVERIFY(paramView(&b.w)->params().isEmpty());
        QCOMPARE(b.counter(), QStringLiteral("Counter frames: 2"));
    }
    // Without frames nothing is asked, and the view goes back to the start.
    boxes->clear();
    child<QToolButton>(&b.w, "toolButton_clean")->click();
    if (answer == QMessageBox::No) {
        QCOMPARE(boxes->count(), 1); // still frames: asked again, escape keeps them
        return;
    }
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(paramView(&b.w)->params(), params);
}

void TestFrames::frameBackToParams()
{
    Builder b({OrqParam(20, hex("000102030405060708090A0B"), 0), OrqParam(3, quint8(9))}, 8);
    b.moveAll();
    QCOMPARE(frameHex(b.w.frames()),
             (QStringList{"D406000001020304", "D406050506070809", "D4030A0A0B03 09"})
                 .replaceInStrings(" ", ""));
    // The middle chunk goes back; the others stay in frames.
    select(frameView(&b.w), {1});
    // The chunk keeps its index when it returns, so it shows as 20[5] and can later be matched
    // with its neighbours.
    child<QToolButton>(&b.w, "toolButton_removeFromViewFrames")->click();
    QCOMPARE(paramTexts(paramView(&b.w)->params()), QStringList{"20[5]:0506070809"});
    QCOMPARE(b.w.frames().size(), 2);
    QCOMPARE(b.counter(), QStringLiteral("Counter frames: 2"));
    // The last frame goes back too: its chunk touches the one in the view and joins
    // it, its plain parameter becomes an entry of its own.
    select(frameView(&b.w), {1});
    child<QToolButton>(&b.w, "toolButton_removeFromViewFrames")->click();
    QCOMPARE(paramTexts(paramView(&b.w)->params()),
             (QStringList{"20[5]:05060708090A0B", "3:09"}));
}

void TestFrames::rebuildJoinsChunks()
{
    Builder b({OrqParam(20, hex("000102030405060708090A0B"), 0), OrqParam(3, quint8(9))}, 8);
    b.moveAll();
    QCOMPARE(b.w.frames().size(), 3);
    // Changing the budget alone does not repack; the rebuild button does. At 20 the chunks are
    // joined first, so the value fits whole: header, length 0D, index and 12 data bytes make 15,
    // plus 2 for id 3 gives 17.
    child<QSpinBox>(&b.w, "spinBox_maxLoad")->setValue(20);
    child<QToolButton>(&b.w, "toolButton_reMakeFrames")->click();
    QCOMPARE(frameHex(b.w.frames()), QStringList{"D40D00000102030405060708090A0B0309"});
    QCOMPARE(b.counter(), QStringLiteral("Counter frames: 1"));
    // Smaller again: split anew.
    child<QSpinBox>(&b.w, "spinBox_maxLoad")->setValue(8);
    child<QToolButton>(&b.w, "toolButton_reMakeFrames")->click();
    QCOMPARE(b.w.frames().size(), 3);
    QCOMPARE(boxes->count(), 0);
}

void TestFrames::expandCollapse()
{
    // Ids 3 and 4 take 2 + 5 = 7 bytes and id 5 no longer fits, which gives the two rows checked
    // below.
    Builder b({OrqParam(3, quint8(1)), OrqParam(4, quint32(2)), OrqParam(5, quint32(3))}, 8);
    b.moveAll();
    QAbstractItemView *view = frameView(&b.w);
    auto expanded = [&](int row) {
        return static_cast<QTreeView *>(view)->isExpanded(view->model()->index(row, 0));
    };
    auto *expand = child<QToolButton>(&b.w, "toolButton_expand");
    // The expand button is a checked state, on from the start: new frames open by themselves while
    // it is on, and collapsing switches it off.
    QVERIFY(expand->isChecked());
    QVERIFY(expanded(0) && expanded(1));
    child<QToolButton>(&b.w, "toolButton_collapse")->click();
    QVERIFY(!expand->isChecked());
    QVERIFY(!expanded(0) && !expanded(1));
    expand->click();
    QVERIFY(expanded(0) && expanded(1));
}

void TestFrames::import_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("invalid"); // parts reported, as shown
    QTest::addColumn<int>("budget");

    // Lines are cut at the line feed; blanks, tabs and a carriage return inside a line are skipped
    // before the digits are read.
    QTest::newRow("two lines with spaces and CR LF")
        << "03 01\r\n45 0A 00" << QStringList{"0301", "450A00"} << QStringList() << 8;
    // 03 is a header without its value byte, so a frame needs at least two bytes. The empty line
    // between them is passed over without a box, and the good line after them is still taken.
    QTest::newRow("one byte and no digit are invalid")
        << "03\n\nzz\n0402" << QStringList{"0402"} << QStringList{"03", "zz"} << 8;
    // A lost digit or a letter for a digit makes the line invalid, never other bytes.
    QTest::newRow("odd digit count") << "3 01" << QStringList() << QStringList{"3 01"} << 8;
    // The first line has 19 digits and is refused, with its carriage return kept in the reported
    // text. The second has 10 bytes, which raises the budget from 8 to 10.
    QTest::newRow("one digit lost")
        << "030044001000054000A\r\n03004400100B0054000A" << QStringList{"03004400100B0054000A"}
        << QStringList{"030044001000054000A\r"} << 10;
    QTest::newRow("letter O for zero") << "0300440010OB0054000A" << QStringList()
                                       << QStringList{"0300440010OB0054000A"} << 8;
    // Only the listed blanks are skipped: dashes, commas, a 0x prefix, a no-break space and a form
    // feed each make their line invalid.
    QTest::newRow("other characters")
        << "03-01\n03,01\n0x0301\n03\u00a001\n03\f01" << QStringList()
        << QStringList{"03-01", "03,01", "0x0301", "03\u00a001", "03\f01"} << 8;
    QTest::newRow("tabs and blanks between digits") << "\t0 3 0\t1 \r" << QStringList{"0301"}
                                                   << QStringList() << 8;
    // 0x45 announces two payload bytes, but just one follows.
    QTest::newRow("truncated entry") << "4501" << QStringList() << QStringList{"4501"} << 8;
    // Bytes that no entry takes would be lost on the way into the page.
    QTest::newRow("bytes left after the entries")
        << "030A05\nC402010203\n030AC4\n03010402" << QStringList{"03010402"}
        << QStringList{"030A05", "C402010203", "030AC4"} << 8;
    QTest::newRow("blank lines of a CR LF text are empty lines")
        << "0301\r\n\r\n \t\r\n0402\r\n\r\n" << QStringList{"0301", "0402"} << QStringList() << 8;
    QTest::newRow("markup shown as text") << "<b>03</b>" << QStringList() << QStringList{"<b>03</b>"}
                                          << 8;
    QTest::newRow("empty clipboard") << "" << QStringList() << QStringList() << 8;
    // Length 0x12 is 18 data bytes, so with header and length byte the frame has 20 and the budget
    // follows it.
    QTest::newRow("a longer frame raises the budget")
        << "C91200112233445566778899AABBCCDDEEFF0011" << QStringList{"C91200112233445566778899AABBCCDDEEFF0011"}
        << QStringList() << 20;
}

void TestFrames::import()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, invalid);
    QFETCH(int, budget);

    QGuiApplication::clipboard()->setText(clipboard);
    DlgMakeFrames dlg(nullptr, {{3, "Keep alive"}}, buffered);
    auto *w = child<WdgMakeFrames>(&dlg, "widget_view");
    // Through the import button's menu.
    pickMenuEntry("Import frames from clipboard");
    child<QToolButton>(w, "toolButton_import")->click();

    QCOMPARE(frameHex(dlg.frames()), frames);
    // Each invalid line gets its own box, in the order of the lines, and does not stop the others
    // from being imported.
    QCOMPARE(boxes->count(), invalid.size());
    for (int i = 0; i < invalid.size(); ++i) {
        QCOMPARE(boxes->boxes().at(i).title, QStringLiteral("Invalid frames"));
        QCOMPARE(boxes->boxes().at(i).text, QStringLiteral("The frame: '%1' is invalid !").arg(invalid.at(i)));
    }
    QCOMPARE(child<QSpinBox>(w, "spinBox_maxLoad")->value(), budget);
    QCOMPARE(child<QLabel>(w, "label_counterFrames")->text(),
             QStringLiteral("Counter frames: %1").arg(frames.size()));
}

void TestFrames::pastedFramesShowTheirParameters_data()
{
    QTest::addColumn<bool>("expandAll");
    QTest::newRow("all expanded") << true;
    QTest::newRow("opened by its arrow") << false;
}

// After a paste, each frame's parameters and values show in the view without scrolling
// sideways, however wide the frame's own bytes are: with every frame expanded, or with
// "expand" off and the frame opened by its arrow.
void TestFrames::pastedFramesShowTheirParameters()
{
    QFETCH(bool, expandAll);
    QVector<OrqParam> params;
    QMap<quint8, QString> names;
    // Stops before 13, which is a buffered id and would be read as a chunk. Ten values of five
    // bytes make 50, so they fit one frame under the budget of 51.
    for (quint8 id = 3; id < 13; ++id) {
        params << OrqParam(id, quint32(0x01020304u * id));
        names.insert(id, QStringLiteral("Setting number %1").arg(id));
    }
    Builder b(params, 51);
    b.moveAll();
    QGuiApplication::clipboard()->setText(WdgMakeFrames::framesText(b.w.frames()));

    DlgMakeFrames dlg(nullptr, names, buffered);
    dlg.show();
    // Column widths and visual rectangles are only meaningful once the window has its real size.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTreeView *view = frameView(&dlg);
    // The button starts checked, so one click turns it off before the paste.
    if (!expandAll)
        child<QToolButton>(&dlg, "toolButton_expand")->click();
    QCOMPARE(child<QToolButton>(&dlg, "toolButton_expand")->isChecked(), expandAll);
    pickMenuEntry("Import frames from clipboard");
    child<QToolButton>(&dlg, "toolButton_import")->click();
    QCOMPARE(dlg.frames().size(), b.w.frames().size());
    // Layout requests are posted, not carried out at once; they are flushed here so that the
    // measurements below see the final geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    if (!expandAll) {
        const QModelIndex first = view->model()->index(0, 0);
        QVERIFY(!view->isExpanded(first));
        // The arrow left of the frame's bytes.
        const QRect row = view->visualRect(first);
        // A row's rectangle starts after its indentation, so half an indentation to the left of it
        // hits the arrow.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(row.left() - view->indentation() / 2, row.center().y()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    // Taken before the measurements, so it is also there when one of them fails.
    Artifacts::grab(&dlg, QStringLiteral("frames_import_pasted_%1").arg(expandAll ? "all" : "arrow"));

    // What each column's contents need, as the view measures them.
    const auto needed = [view](int column) {
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the
        // cast; being virtual, it still runs the tree's version.
        return static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column);
    };
    const int room = view->viewport()->width();
    // The frame's bytes alone need more than the view has.
    QVERIFY(needed(0) > room);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    QVERIFY(view->header()->length() <= room);
    const QAbstractItemModel *model = view->model();
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex frame = model->index(0, 0);
    QVERIFY(view->isExpanded(frame));
    QCOMPARE(model->rowCount(frame), params.size());
    for (int j = 0; j < params.size(); ++j) {
        for (int column : {1, 2}) {
            const QModelIndex cell = model->index(j, column, frame);
            const QRect rect = view->visualRect(cell);
            const QString where = QStringLiteral("row %1 column %2: %3 in %4")
                                      .arg(j)
                                      .arg(column)
                                      .arg(model->data(cell).toString())
                                      .arg(room);
            // Two separate demands: the cell lies inside the viewport, and it is at least as wide
            // as its contents ask, so the text is not cut short.
            QVERIFY2(rect.left() >= 0 && rect.right() < room, qPrintable(where));
            QVERIFY2(rect.width() >= needed(column), qPrintable(where));
        }
    }
}

void TestFrames::exportText_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("text");
    // Row 2 is selected here to show that exporting all frames ignores the selection. Frames are
    // separated by CR LF, with none after the last.
    QTest::newRow("all, in view order")
        << "Export all frames to clipboard" << QList<int>{2}
        << "8301000000\r\n8402000000\r\n8503000000";
    QTest::newRow("selected third, then first")
        << "Export selected frames to clipboard" << QList<int>{2, 0} << "8503000000\r\n8301000000";
    QTest::newRow("nothing selected empties the clipboard")
        << "Export selected frames to clipboard" << QList<int>() << "";
}

void TestFrames::exportText()
{
    QFETCH(QString, entry);
    QFETCH(QList<int>, selected);
    QFETCH(QString, text);

    // Each value needs five bytes and two would need 10, so every parameter gets a frame of its
    // own.
    Builder b({OrqParam(3, quint32(1)), OrqParam(4, quint32(2)), OrqParam(5, quint32(3))}, 8);
    b.moveAll();
    QCOMPARE(b.w.frames().size(), 3);
    select(frameView(&b.w), selected);
    // A marker text, so the row that expects an empty clipboard can tell clearing it from not
    // touching it.
    QGuiApplication::clipboard()->setText("before");
    pickMenuEntry(entry);
    child<QToolButton>(&b.w, "toolButton_export")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // What the export text holds imports back to the same frames.
    if (!text.isEmpty()) {
        DlgMakeFrames dlg(nullptr, {}, buffered);
        // Calls the slot by name and without the menu, while the exported text is still on the
        // clipboard. A renamed slot is not caught by the compiler; the comparison below would fail
        // on an empty frame list.
        QMetaObject::invokeMethod(child<WdgMakeFrames>(&dlg, "widget_view"),
                                  "onImportFramesFromClipboard");
        QCOMPARE(WdgMakeFrames::framesText(dlg.frames()), text);
    }
}

void TestFrames::qrCode_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("all frames, png name") << "Export all frames as QR Code" << "frames.png";
    QTest::newRow("selected frames, other extension is still PNG")
        << "Export selected frames as QR Code" << "frames.jpg";
    QTest::newRow("cancelled") << "Export all frames as QR Code" << "";
}

void TestFrames::qrCode()
{
    QFETCH(QString, entry);
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first frame holds 0301 and a chunk of 46 bytes with header, length and index: 2 + 3 + 46
    // = 51. The other 14 bytes go into a second frame.
    Builder b({OrqParam(3, quint8(1)), OrqParam(20, QByteArray(60, 'Z'), 0)}, 51);
    b.moveAll();
    QCOMPARE(b.w.frames().size(), 2);
    // Selected against the view order, so the expected text of the selected export differs from
    // that of all frames.
    select(frameView(&b.w), {1, 0});
    const QString expected = entry.contains("all") ? WdgMakeFrames::framesText(b.w.frames())
                                                   : WdgMakeFrames::framesText(
                                                         frameView(&b.w)->selectedFrames());
    QVERIFY(expected.contains("\r\n"));
    // An empty path stands for a cancelled dialog; then no file may appear in the folder.
    const QString path = fileName.isEmpty() ? QString() : dir.filePath(fileName);
    FileChooserStub files;
    files.answer(path);
    pickMenuEntry(entry);
    child<QToolButton>(&b.w, "toolButton_export")->click();

    QCOMPARE(boxes->count(), 0);
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.last().mode, FileChooser::Mode::Save);
    QCOMPARE(files.last().caption, QStringLiteral("Save Qr Image"));
    QCOMPARE(files.last().suggested, QStringLiteral("qr_code.png"));
    QCOMPARE(files.last().filter, QStringLiteral("Images (*.png)"));
    if (path.isEmpty()) {
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        return;
    }
    QImage image;
    // Naming the format makes the load fail for anything but PNG data, whatever the file's
    // extension says.
    QVERIFY(image.load(path, "PNG"));
    QCOMPARE(image.size(), QSize(350, 350));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white)); // quiet zone, opaque

    // A real reader gets the frame text back.
    QProcess zbar;
    // Needs the zbarimg program on the path; if it cannot be started, the wait below returns false
    // and the test fails.
    zbar.start(QStringLiteral("zbarimg"), {"--raw", "-q", path});
    QVERIFY(zbar.waitForFinished(10000));
    QCOMPARE(zbar.exitCode(), 0);
    QString decoded = QString::fromLatin1(zbar.readAllStandardOutput());
    // zbarimg ends its output with a line feed of its own. Just that one is removed, so the line
    // ends inside the frame text are still compared.
    if (decoded.endsWith(QLatin1Char('\n')))
        decoded.chop(1);
    QCOMPARE(decoded, expected);
}

void TestFrames::qrCodeSaveFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Builder b({OrqParam(3, quint8(1))}, 8);
    b.moveAll();
    FileChooserStub files;
    // The folder does not exist, so writing must fail after the dialog has been answered.
    files.answer(dir.filePath("missing/folder/qr.png"));
    pickMenuEntry("Export all frames as QR Code");
    child<QToolButton>(&b.w, "toolButton_export")->click();
    QCOMPARE(files.count(), 1);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString());
    QCOMPARE(boxes->last().text, QStringLiteral("Couldn't save QR Code image."));

    // Nothing to encode: said at once, no save dialog.
    boxes->clear();
    select(frameView(&b.w), {});
    pickMenuEntry("Export selected frames as QR Code");
    child<QToolButton>(&b.w, "toolButton_export")->click();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text, QStringLiteral("Couldn't make a QR Code of these frames."));
    // Still the one call from the first half, which shows that the dialog was not opened again.
    QCOMPARE(files.count(), 1);
}

void TestFrames::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the dialog is built, so that its texts are already looked up in French
    // during construction.
    QCoreApplication::installTranslator(&french);
    DlgMakeFrames dlg(nullptr, {OrqParam(3, quint8(1))}, {}, buffered, 8);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Exporter des trames"));
    QCOMPARE(child<QGroupBox>(&dlg, "groupBox")->title(), QStringLiteral("Vue des trames"));
    paramView(&dlg)->selectAll();
    child<QToolButton>(&dlg, "toolButton_addToViewFrames")->click();
    QCOMPARE(child<QLabel>(&dlg, "label_counterFrames")->text(),
             QStringLiteral("Nombre de trames : 1"));
    // Taken out again because the other tests compare English texts.
    QCoreApplication::removeTranslator(&french);
}

// Supplies main() with the QApplication that widgets and clipboard need. The moc output is
// included after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
