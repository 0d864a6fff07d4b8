/*
 * Exercises the widget that keeps a Modbus hub's allow and deny lists by calling its methods and
 * clicking its buttons, then reading back the item models, tab titles and signals. Each test
 * builds its own WdgHubList, so no list state passes from one test to the next. Dialogs and
 * message boxes block the caller, so their answers are queued in a ModalHelper before the call
 * that opens them. One test wires three of the list's signals to a WdgHubModTable and checks that
 * both widgets keep matching rows as devices come and go.
 */
#include <QtTest>

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeView>

#include "pages/modbus/WdgHubList.h"
#include "pages/modbus/WdgHubModTable.h"
#include "support/ModalHelper.h"

// The hub's allow and deny lists: adding through the dialog and its checks, rows set
// at their slots, removing, and the register table following the allow list.
class TestHubLists : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void validate_data();
    void validate();
    void dialogAddsAndRetries();
    void limitOf32();
    void startAddresses();
    void zeroIdOrSlotOutOfRange();
    void setAtSlot();
    void removeSelected();
    void removeAllButton();
    void denyList();
    void contextMenu_data();
    void contextMenu();
    void tableFollowsList();
    void frenchTexts();

private:
    static QTreeView *allowView(WdgHubList &l)
    {
        return l.findChild<QTreeView *>(QStringLiteral("treeView_Device"));
    }
    // The cast gives null if the view gets a model of another class, such as a sorting proxy, so
    // the tests need the QStandardItemModel set directly on the view.
    static QStandardItemModel *allow(WdgHubList &l)
    {
        return qobject_cast<QStandardItemModel *>(allowView(l)->model());
    }
    static QStandardItemModel *deny(WdgHubList &l)
    {
        auto *v = l.findChild<QTreeView *>(QStringLiteral("treeView_DenyDevice"));
        return qobject_cast<QStandardItemModel *>(v->model());
    }
    // Reads one row as text, one entry per column. A cell without an item becomes an empty string,
    // so a gap row can be compared like any other.
    static QStringList row(QStandardItemModel *m, int r)
    {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << (m->item(r, c) ? m->item(r, c)->text() : QString());
        return out;
    }
    static QPushButton *button(WdgHubList &l, const char *name)
    {
        return l.findChild<QPushButton *>(QLatin1String(name));
    }
    static QString tabText(WdgHubList &l, int i)
    {
        return l.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->tabText(i);
    }
    // Types `text` into the next input dialog and accepts it; records what it showed.
    static void typeInto(ModalHelper &modal, const QString &text, QStringList *shown = nullptr)
    {
        // The handler runs later, while the dialog is open. The text is captured by value because
        // the caller's temporary may be gone by then; shown is a bare pointer, so its list must
        // outlive the dialog.
        modal.answerWith([text, shown](QWidget *w) {
            auto *dlg = qobject_cast<QInputDialog *>(w);
            QVERIFY(dlg);
            // Read before setTextValue, or the list would record the typed text and not what the
            // dialog opened with.
            if (shown)
                *shown << dlg->textValue();
            dlg->setTextValue(text);
            dlg->accept();
        });
    }
    // Adds the ids 1 to n as eight hex digits: n = 32 ends with 00000020. More than 32 would be
    // refused. A failing QVERIFY leaves only this helper; the calling test runs on.
    static void fill(WdgHubList &l, int n)
    {
        for (int i = 0; i < n; ++i)
            QVERIFY(l.addToAllowList(QStringLiteral("%1").arg(i + 1, 8, 16, QLatin1Char('0'))));
    }
};

void TestHubLists::startState()
{
    WdgHubList l;
    QCOMPARE(l.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 0);
    QCOMPARE(tabText(l, 0), QStringLiteral("Allow List"));
    QCOMPARE(tabText(l, 1), QStringLiteral("Deny List"));
    QVERIFY(!button(l, "pushButton_RemoveAll")->isEnabled());
    QVERIFY(!button(l, "pushButton_Remove")->isEnabled());
    // isHidden() reads the button's own state, so it works although the list is never shown;
    // isVisible() would be false for all the buttons here.
    QVERIFY(button(l, "pushButton_Remove")->isHidden());
    QVERIFY(button(l, "pushButton_Add")->isEnabled());
    QVERIFY(button(l, "pushButton_RemoveAllBlack")->isEnabled());
    QCOMPARE(allow(l)->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Start address in Modbus Table"));
    QCOMPARE(deny(l)->columnCount(), 2);
    // The menu names its icons without suffix.
    QVERIFY(QFile::exists(QStringLiteral(":/MainWindow/img/add")));
    QVERIFY(QFile::exists(QStringLiteral(":/MainWindow/img/clear")));
    QVERIFY(!button(l, "pushButton_Add")->icon().isNull());
}

void TestHubLists::validate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("listed"); // empty when refused
    QTest::newRow("lower case") << "0012abcd" << "0012ABCD";
    QTest::newRow("upper case") << "DEADBEEF" << "DEADBEEF";
    QTest::newRow("zeros") << "00000000" << "00000000";
    QTest::newRow("6 digits") << "12ABCD" << "";
    QTest::newRow("not hex") << "0012ABCG" << "";
    QTest::newRow("9 digits") << "0012ABCD1" << "";
    QTest::newRow("blank inside") << "0012 BCD" << "";
    // In Perl-style patterns a dollar sign also matches just before a final newline, so this row
    // catches a check that is not anchored at the very end of the text.
    QTest::newRow("trailing newline") << "0012ABCD\n" << "";
    QTest::newRow("prefix") << "0x12ABCD" << "";
    QTest::newRow("empty") << "" << "";
}

void TestHubLists::validate()
{
    QFETCH(QString, text);
    QFETCH(QString, listed);
    ModalHelper modal;
    WdgHubList l;
    QSignalSpy created(&l, &WdgHubList::deviceCreated);
    l.addDevice(text);
    if (listed.isEmpty()) {
        QCOMPARE(allow(l)->rowCount(), 0);
        QCOMPARE(created.count(), 0);
        QCOMPARE(modal.count(), 1);
        QCOMPARE(modal.last().title, QStringLiteral("Add New Id"));
        QCOMPARE(modal.last().text, QStringLiteral("The ID should be a 4 bytes hexa number"));
        QCOMPARE(modal.last().icon, QMessageBox::Warning);
    } else {
        QCOMPARE(modal.count(), 0);
        QCOMPARE(row(allow(l), 0), (QStringList{"1", listed, "30011"}));
        QCOMPARE(created.count(), 1);
        // Slot -1 means appended at the end instead of set at a given slot. The false marks a
        // device that was not added by the user, which keeps the register table from emitting
        // updateConf.
        QCOMPARE(created.at(0), (QVariantList{listed, -1, false}));
        QCOMPARE(tabText(l, 0), QStringLiteral("Allow List (1)"));
        QVERIFY(button(l, "pushButton_RemoveAll")->isEnabled());
    }
}

void TestHubLists::dialogAddsAndRetries()
{
    ModalHelper modal;
    WdgHubList l;
    QSignalSpy created(&l, &WdgHubList::deviceCreated);
    QStringList shown;
    // Queued before the click, because mouseClick does not return until the dialog it opens is
    // closed.
    typeInto(modal, QStringLiteral("0012abcd"), &shown);
    QTest::mouseClick(button(l, "pushButton_Add"), Qt::LeftButton);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0), (QVariantList{QStringLiteral("0012ABCD"), -1, true}));
    QCOMPARE(shown, QStringList{QString()});

    // The same identifier in the other case, then a bad one, then cancel: the
    // dialog comes back each time with the refused text.
    typeInto(modal, QStringLiteral("0012ABcd"), &shown);
    modal.answer(QMessageBox::Close);
    typeInto(modal, QStringLiteral("12ABCD"), &shown);
    modal.answer(QMessageBox::Close);
    modal.answerWith([&shown](QWidget *w) {
        auto *dlg = qobject_cast<QInputDialog *>(w);
        shown << dlg->textValue();
        dlg->reject();
    });
    // Returns only after the cancel: three input dialogs with two message boxes between them,
    // answered in the order queued above.
    l.onMenuAddDevice(false);
    QCOMPARE(created.count(), 1);
    QCOMPARE(allow(l)->rowCount(), 1);
    // The second entry is empty too: a refused text is carried over between retries of one call,
    // not from one call to the next.
    QCOMPARE(shown, (QStringList{QString(), QString(), "0012ABcd", "12ABCD"}));
    // Modals are recorded in the order shown, input dialogs included: 0 and 1 are dialogs, 2 is
    // the duplicate box, 3 a dialog, 4 the format box. With too few records mid() gives an empty
    // list, so the comparison fails instead of reading out of range.
    QCOMPARE(modal.texts().mid(2, 1), QStringList{"This ID 0012ABCD already exist"});
    QCOMPARE(modal.texts().mid(4, 1), QStringList{"The ID should be a 4 bytes hexa number"});
}

void TestHubLists::limitOf32()
{
    ModalHelper modal;
    WdgHubList l;
    fill(l, 32);
    QVERIFY(!button(l, "pushButton_Add")->isEnabled());
    // The disabled button is only half of the limit: addToAllowList itself refuses a 33rd id for
    // callers that do not come through the button.
    QVERIFY(!l.addToAllowList(QStringLiteral("ABCDEF01")));
    QCOMPARE(modal.texts(), QStringList{"Can't have more than 32 ID"});
    QCOMPARE(allow(l)->rowCount(), 32);
    // The duplicate check comes first.
    QVERIFY(!l.addToAllowList(QStringLiteral("00000001")));
    QCOMPARE(modal.last().text, QStringLiteral("This ID 00000001 already exist"));
}

void TestHubLists::startAddresses()
{
    ModalHelper modal;
    WdgHubList l;
    fill(l, 32);
    // A device takes 17 registers, so slot n starts at 30011 + 17 * n: slot 1 gives 30028, slot 31
    // gives 30011 + 527 = 30538.
    QCOMPARE(row(allow(l), 0).last(), QStringLiteral("30011"));
    QCOMPARE(row(allow(l), 1).last(), QStringLiteral("30028"));
    QCOMPARE(row(allow(l), 31), (QStringList{"32", "00000020", "30538"}));
    QCOMPARE(l.deviceId(31), quint32(0x20));
    QCOMPARE(tabText(l, 0), QStringLiteral("Allow List (32)"));
}

void TestHubLists::zeroIdOrSlotOutOfRange()
{
    WdgHubList l;
    // Slot 0 is filled first, so that ignoring an id of 0 can be told apart from clearing the
    // slot.
    l.setAllowDevice(0xAB, 0);
    l.setDenyDevice(0xCD, 0);
    // Created after the valid calls, so its count covers only the refused ones.
    QSignalSpy created(&l, &WdgHubList::deviceCreated);
    l.setAllowDevice(0, 0);
    l.setDenyDevice(0, 0);
    // Slots run from 0 to 31, so 32 is the first one past the end.
    l.setAllowDevice(0x11, 32);
    l.setDenyDevice(0x11, 255);
    QCOMPARE(created.count(), 0);
    QCOMPARE(allow(l)->rowCount(), 1);
    QCOMPARE(deny(l)->rowCount(), 1);
    QCOMPARE(l.deviceId(0), quint32(0xAB));
    QCOMPARE(row(deny(l), 0), (QStringList{"1", "000000CD"}));
}

void TestHubLists::setAtSlot()
{
    ModalHelper modal;
    WdgHubList l;
    QSignalSpy created(&l, &WdgHubList::deviceCreated);
    l.setAllowDevice(0x12AB, 2);
    // Setting slot 2 of an empty list creates rows 0 to 2; the first two are gaps until their own
    // slots are set.
    QCOMPARE(allow(l)->rowCount(), 3);
    QCOMPARE(row(allow(l), 0), (QStringList{"", "", ""}));
    QCOMPARE(row(allow(l), 2), (QStringList{"3", "000012AB", "30045"}));
    // The signal carries the id as plain lower-case hex without padding, while the list shows
    // eight upper-case digits. A receiver has to pad it itself, as the register table does.
    QCOMPARE(created.at(0), (QVariantList{QStringLiteral("12ab"), 2, false}));
    QCOMPARE(tabText(l, 0), QStringLiteral("Allow List (3)"));
    QCOMPARE(l.deviceId(0), quint32(0));
    QCOMPARE(l.deviceId(2), quint32(0x12AB));
    // A gap and a slot past the last row both read as 0, so callers can take 0 as no device.
    QCOMPARE(l.deviceId(3), quint32(0));
    QCOMPARE(l.deviceId(255), quint32(0));

    // The largest id needs all 32 bits; parsing the cell as a signed int would fail here.
    l.setAllowDevice(0xFFFFFFFF, 0);
    QCOMPARE(l.deviceId(0), quint32(0xFFFFFFFF));
    QCOMPARE(tabText(l, 0), QStringLiteral("Allow List (1)"));

    // Appending goes after the last row; duplicates are found past the gap.
    QVERIFY(!l.addToAllowList(QStringLiteral("000012ab")));
    QVERIFY(l.addToAllowList(QStringLiteral("00000001")));
    QCOMPARE(row(allow(l), 3), (QStringList{"4", "00000001", "30062"}));
}

void TestHubLists::removeSelected()
{
    ModalHelper modal;
    WdgHubList l;
    fill(l, 5);
    QSignalSpy deleted(&l, &WdgHubList::deviceDeleted);
    QItemSelectionModel *sel = allowView(l)->selectionModel();
    sel->select(allow(l)->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(allow(l)->index(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    l.onClicked();
    QVERIFY(button(l, "pushButton_Remove")->isEnabled());
    l.onMenuRemoveDevice(false);
    QCOMPARE(deleted.count(), 1);
    // One signal covers the whole selection, with one byte per zero-based row. With the higher row
    // first, a receiver can remove them one at a time: once row 3 is gone, row 1 is still row 1.
    QCOMPARE(deleted.at(0).at(0).toByteArray(), QByteArray::fromHex("0301"));
    QCOMPARE(allow(l)->rowCount(), 3);
    // Ids 2 and 4 are gone and the rest close up. Number and start address belong to the position,
    // so id 5 moves from slot 4 to slot 2 and from 30079 to 30045.
    QCOMPARE(row(allow(l), 0), (QStringList{"1", "00000001", "30011"}));
    QCOMPARE(row(allow(l), 1), (QStringList{"2", "00000003", "30028"}));
    QCOMPARE(row(allow(l), 2), (QStringList{"3", "00000005", "30045"}));
    QCOMPARE(tabText(l, 0), QStringLiteral("Allow List (5)"));
}

void TestHubLists::removeAllButton()
{
    ModalHelper modal;
    WdgHubList l;
    fill(l, 3);
    QSignalSpy all(&l, &WdgHubList::deviceAllDeleted);
    QTest::mouseClick(button(l, "pushButton_RemoveAll"), Qt::LeftButton);
    QCOMPARE(all.count(), 1);
    QCOMPARE(allow(l)->rowCount(), 0);
    QCOMPARE(tabText(l, 0), QStringLiteral("Allow List"));
    QCOMPARE(l.deviceId(0), quint32(0));
    l.onClicked();
    QVERIFY(!button(l, "pushButton_RemoveAll")->isEnabled());
}

void TestHubLists::denyList()
{
    WdgHubList l;
    l.setDenyDevice(0x1234, 0);
    l.setDenyDevice(0xABCDEF01, 1);
    QCOMPARE(row(deny(l), 1), (QStringList{"2", "ABCDEF01"}));
    QCOMPARE(tabText(l, 1), QStringLiteral("Deny List (2)"));
    QSignalSpy cleared(&l, &WdgHubList::clearBlackList);
    QTest::mouseClick(button(l, "pushButton_RemoveAllBlack"), Qt::LeftButton);
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(deny(l)->rowCount(), 0);
    QCOMPARE(tabText(l, 1), QStringLiteral("Deny List"));
}

void TestHubLists::contextMenu_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<bool>("removeEnabled");
    QTest::newRow("empty") << 0 << true << false;
    QTest::newRow("some") << 4 << true << true;
    QTest::newRow("full") << 32 << false << true;
}

void TestHubLists::contextMenu()
{
    QFETCH(int, rows);
    QFETCH(bool, addEnabled);
    QFETCH(bool, removeEnabled);
    WdgHubList l;
    fill(l, rows);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QStringList texts;
    QList<bool> enabled;
    // Armed before the menu is requested, because the emit below returns only once the menu is
    // closed. The timer fires while the menu is open, reads its actions and closes it; the
    // captured locals are still alive then.
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                texts << a->text();
                enabled << a->isEnabled();
            }
            menu->close();
        }
    });
    emit allowView(l)->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(texts, (QStringList{"Add new Device", "Remove all Device"}));
    QCOMPARE(enabled, (QList<bool>{addEnabled, removeEnabled}));
    // The buttons are refreshed after the menu.
    QCOMPARE(button(l, "pushButton_RemoveAll")->isEnabled(), removeEnabled);
}

void TestHubLists::tableFollowsList()
{
    ModalHelper modal;
    WdgHubList l;
    WdgHubModTable t;
    // String-based connections are matched at run time: after a signature change Qt only prints a
    // warning and the slot is not called, which the device count below would reveal.
    connect(&l, SIGNAL(deviceCreated(QString, int, bool)), &t, SLOT(onCreatedDevice(QString, int, bool)));
    connect(&l, SIGNAL(deviceDeleted(QByteArray)), &t, SLOT(onDeletedDevice(QByteArray)));
    connect(&l, SIGNAL(deviceAllDeleted()), &t, SLOT(onDeletedAll()));
    QSignalSpy update(&t, &WdgHubModTable::updateConf);
    auto *tm = qobject_cast<QStandardItemModel *>(
        t.findChild<QTreeView *>(QStringLiteral("treeView_ModTable"))->model());

    // From the hub's parameters: slots 0 and 2, no apply.
    l.setAllowDevice(0xA1, 0);
    l.setAllowDevice(0xC3, 2);
    QCOMPARE(update.count(), 0);
    // The gap at slot 1 is not counted. Table row 0 is the count row, so slot n sits in table row
    // n + 1.
    QCOMPARE(t.deviceCount(), quint8(2));
    QCOMPARE(tm->item(3, 0)->text(), QStringLiteral("3-000000c3"));

    // New product found by the poll: added, no apply.
    l.addDevice(QStringLiteral("0000000d"));
    QCOMPARE(update.count(), 0);
    QCOMPARE(tm->item(4, 0)->text(), QStringLiteral("4-0000000D"));

    // The user's add applies.
    typeInto(modal, QStringLiteral("0000000e"));
    l.onMenuAddDevice(false);
    QCOMPARE(update.count(), 1);
    QCOMPARE(tm->item(5, 0)->text(), QStringLiteral("5-0000000E"));
    QCOMPARE(tm->item(5, 0)->child(0, 1)->text(), QStringLiteral("30079"));

    // Removing rows 0 and 3 of the list removes the same table rows.
    QItemSelectionModel *sel = allowView(l)->selectionModel();
    // The list now holds A1, a gap, C3, D and E. Without rows 0 and 3 it holds the gap, C3 and E,
    // so C3 moves to slot 1 and E to slot 2, and the gap survives.
    sel->select(allow(l)->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(allow(l)->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    l.onMenuRemoveDevice(false);
    // Two rows removed together raise updateConf once, not once per row.
    QCOMPARE(update.count(), 2);
    QCOMPARE(t.deviceCount(), quint8(2));
    QCOMPARE(tm->item(2, 0)->text(), QStringLiteral("2-000000c3"));
    QCOMPARE(tm->item(3, 0)->text(), QStringLiteral("3-0000000E"));
    QCOMPARE(l.deviceId(1), quint32(0xC3));
    QCOMPARE(l.deviceId(2), quint32(0xE));

    QTest::mouseClick(button(l, "pushButton_RemoveAll"), Qt::LeftButton);
    QCOMPARE(update.count(), 3);
    QCOMPARE(tm->rowCount(), 1);
    QCOMPARE(t.deviceCount(), quint8(0));
}

void TestHubLists::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    ModalHelper modal;
    {
        // The inner block destroys the list before the translator is removed, so the list does not
        // live through the switch back.
        WdgHubList l;
        QCOMPARE(button(l, "pushButton_Add")->text(), QStringLiteral("Ajouter un appareil"));
        QCOMPARE(button(l, "pushButton_RemoveAll")->text(), QStringLiteral("Tout supprimer"));
        QCOMPARE(tabText(l, 0), QString::fromUtf8("Liste autorisée"));
        fill(l, 1);
        // Titles set by code and column titles stay in English.
        QCOMPARE(tabText(l, 0), QStringLiteral("Allow List (1)"));
        QCOMPARE(allow(l)->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Identifiant (last 4 bytes)"));
        l.addToAllowList(QStringLiteral("00000001"));
        l.addToAllowList(QStringLiteral("xyz"));
        QStringList labels;
        modal.answerWith([&labels](QWidget *w) {
            auto *dlg = qobject_cast<QInputDialog *>(w);
            labels << dlg->windowTitle() << dlg->labelText();
            dlg->reject();
        });
        l.onMenuAddDevice(false);
        QCOMPARE(labels, (QStringList{"Ajouter un nouvel ID",
                                      QStringLiteral("ID (4 derniers octets HEX) :")}));
    }
    QCoreApplication::removeTranslator(&french);
    // The helper is declared outside the block, so its records outlive the list. The first two are
    // the duplicate and the malformed id.
    QCOMPARE(modal.boxes().at(0).title, QStringLiteral("Ajouter un nouvel ID"));
    QCOMPARE(modal.texts().mid(0, 2),
             (QStringList{QString::fromUtf8("L'ID 00000001 existe déjà"),
                          QString::fromUtf8("L'ID doit être un nombre hexadécimal de 4 octets")}));
}

// The class is declared in a .cpp file, so the moc output for Q_OBJECT has to be included after
// it.
QTEST_MAIN(TestHubLists)
#include "tst_hublists.moc"
