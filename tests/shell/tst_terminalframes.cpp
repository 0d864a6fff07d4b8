/*
 * Checks the terminal, frame export and frame import commands, through a MainWindow or on a bare
 * page. These commands can open modal dialogs, so a test first hands ModalHelper a reply, then
 * issues the command and reads the outcome once it has returned. The terminal cases look at the
 * requests recorded on the rig's HID side and at the page's polling; the export and import cases
 * look at the parameters left pending on the page.
 */
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QSpinBox>
#include <QStatusBar>

#include "ShellRig.h"
#include "app/MainWindow.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "tools/DlgMakeFrames.h"
#include "tools/PageToolDialogs.h"

// The page's terminal, frame export and frame import commands.
class TestTerminalFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void terminal_data();
    void terminal();
    void exportLimit_data();
    void exportLimit();
    void import_data();
    void import();
    void commandsWithoutPage();

private:
    SettingsSandbox *m_settings = nullptr;
};

// A page whose widgets hold one value of parameter 3.
class FormPage : public RigPage
{
public:
    using RigPage::RigPage;
    // Adds a fixed parameter 3, so exportLimit() can tell values read for this export from the
    // parameter 9 it left pending.
    void getValues() override { addParam(quint8(3), quint8(0x07)); }
};

void TestTerminalFrames::initTestCase()
{
    // As the program does at start-up.
    PageToolDialogs::install();
}

void TestTerminalFrames::init()
{
    m_settings = new SettingsSandbox;
}

void TestTerminalFrames::cleanup()
{
    delete m_settings;
    // Runs the event loop briefly so that queued work and deferred deletions of one case finish
    // before the next begins.
    QTest::qWait(20);
}

void TestTerminalFrames::terminal_data()
{
    QTest::addColumn<bool>("available");
    QTest::newRow("device offers the terminal") << true;
    QTest::newRow("device refuses commands 6 and 7") << false;
}

void TestTerminalFrames::terminal()
{
    QFETCH(bool, available);
    ShellRig rig;
    MainWindow w(nullptr, rig.factories());
    rig.plugHid();
    w.on_orqManager();
    auto *page = qobject_cast<RigPage *>(w.currentPage());
    QVERIFY(page);
    // Differs from the 500 ms expected at the end, so the last check proves that the command set
    // the interval rather than left it alone.
    page->startLivePoll(10000);
    QCOMPARE(page->pollInterval(), 10000);
    // Set after the page is open: the action keeps the state it got from the earlier answer, so
    // the refusing row still finds it enabled.
    rig.hid.setUartAvailable(available);
    // Drops the requests made while opening the device, leaving only those of the command itself.
    rig.hid.clearRequests();

    ModalHelper modal;
    bool busyMeanwhile = false;
    int pollMeanwhile = 0;
    QPointer<QWidget> dialog;
    // Runs inside the command below while the dialog is open, the only moment when the busy flag
    // and the stopped polling can be seen. Closing the dialog lets the command go on.
    modal.answerWith([&](QWidget *d) {
        dialog = d;
        busyMeanwhile = page->isBusy();
        pollMeanwhile = page->pollInterval();
        d->close();
    });
    // The action is offered only to a device that answered the terminal test.
    QCOMPARE(action(w, "actionNebTerminal")->isEnabled(), true);
    w.on_actionNebTerminal_triggered();

    QList<quint8> commands;
    for (const auto &r : rig.hid.requests()) {
        commands << r.command;
        QVERIFY(r.payload.isEmpty());
    }
    // Expected in both rows: a refusal does not end the exchange after command 6.
    QCOMPARE(commands, (QList<quint8>{6, 7}));
    if (available) {
        QCOMPARE(modal.count(), 1);
        QCOMPARE(modal.last().className, QStringLiteral("DlgUartTerm"));
        QCOMPARE(modal.last().title, QStringLiteral("Neb terminal"));
        QVERIFY(busyMeanwhile);
        QCOMPARE(pollMeanwhile, -1);
        QVERIFY(!dialog); // deleted once closed
    } else {
        QCOMPARE(modal.count(), 0);
    }
    // Whatever it was before, the page now polls every 500 ms.
    QCOMPARE(page->pollInterval(), 500);
    QVERIFY(!page->isBusy());
}

void TestTerminalFrames::exportLimit_data()
{
    QTest::addColumn<int>("nebType");
    QTest::addColumn<int>("limit");
    QTest::newRow("nebType 5") << 5 << 51;
    QTest::newRow("nebType 13") << 13 << 51;
    QTest::newRow("nebType 14") << 14 << 51;
    QTest::newRow("nebType 6") << 6 << 8;
    QTest::newRow("nebType 1") << 1 << 8;
    QTest::newRow("nebType 11") << 11 << 8;
}

void TestTerminalFrames::exportLimit()
{
    QFETCH(int, nebType);
    QFETCH(int, limit);
    FormPage page(8, 0, 0x105, quint32(nebType), nullptr);
    page.addParam(quint8(9), quint8(1)); // left over: the export starts from the widgets
    ModalHelper modal;
    int shown = -1;
    modal.answerWith([&](QWidget *d) {
        // Read here because the spin box belongs to the dialog; rejecting it then lets
        // makeFrames() return.
        shown = d->findChild<QSpinBox *>(QStringLiteral("spinBox_maxLoad"))->value();
        static_cast<QDialog *>(d)->reject();
    });
    page.makeFrames();
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().className, QStringLiteral("DlgMakeFrames"));
    QCOMPARE(modal.last().title, QStringLiteral("Export frames"));
    QCOMPARE(shown, limit);
    // Only number 3 remains: the pending 9 was dropped before getValues() added its own, and
    // rejecting the dialog did not bring it back.
    QCOMPARE(page.params().size(), 1);
    QCOMPARE(page.params().first().param(), quint8(3));
    QCOMPARE(page.setValuesCalls, 0);
}

void TestTerminalFrames::import_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("setValuesCalls");
    QTest::addColumn<QStringList>("params"); // "id:hex"
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("invalid"); // "Invalid frames" boxes of the builder

    QTest::newRow("registered parameter")
        << "0305\r\n" << true << 1 << QStringList{"3:05"}
        << "Import 1 parameters from 1 frames, has succeeded !" << 0 << 0;
    // Four lines go in. "03" and "zz" are refused with one box each, which leaves 2 frames. "45 0A
    // 00" must come out as number 5 with bytes 0a00, so the first byte is not simply the parameter
    // number.
    QTest::newRow("unregistered number, bad lines left out")
        << "03 01\r\n03\r\nzz\r\n45 0A 00\r\n" << true << 1 << QStringList{"3:01", "5:0a00"}
        << "Import 2 parameters from 2 frames, has uncompleted !" << 1 << 2;
    // AABB from the first frame and CC from the second end up as aabbcc under number 13, so the
    // status counts 1 parameter but 2 frames.
    QTest::newRow("chunks of a buffered parameter joined")
        << "CD0300AABB\n4D02CC" << true << 1 << QStringList{"13:aabbcc"}
        << "Import 1 parameters from 2 frames, has succeeded !" << 0 << 0;
    QTest::newRow("no frame") << "" << true << 1 << QStringList() << "" << 0 << 0;
    // Cancelling must leave the earlier parameter 9 pending, whereas the accepted rows replace it.
    QTest::newRow("cancelled") << "0305" << false << 0 << QStringList{"9:01"} << "" << 0 << 0;
}

void TestTerminalFrames::import()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, accept);
    QFETCH(int, setValuesCalls);
    QFETCH(QStringList, params);
    QFETCH(QString, status);
    QFETCH(int, warnings);
    QFETCH(int, invalid);

    QGuiApplication::clipboard()->setText(clipboard);
    RigPage page(8, 0, 0x105, 5, nullptr);
    page.addParam(quint8(9), quint8(1)); // what was pending before
    ModalHelper modal;
    // The user takes the clipboard into the dialog, then answers it. Queued, so the
    // helper is free to answer the builder's own boxes meanwhile.
    modal.answerWith([accept](QWidget *w) {
        QPointer<QDialog> dialog = static_cast<QDialog *>(w);
        QTimer::singleShot(0, [dialog, accept]() {
            QObject *builder = dialog->findChild<QObject *>(QStringLiteral("widget_view"));
            QVERIFY(builder);
            QMetaObject::invokeMethod(builder, "onImportFramesFromClipboard");
            accept ? dialog->accept() : dialog->reject();
        });
    });
    page.importFrames();

    QCOMPARE(modal.boxes().first().className, QStringLiteral("DlgMakeFrames"));
    QCOMPARE(modal.boxes().first().title, QStringLiteral("Import frames"));
    // One import dialog, one box per refused line and the final warning: the row with bad lines
    // gives 1 + 2 + 1 = 4.
    QCOMPARE(modal.count(), 1 + invalid + warnings);
    if (warnings)
        QCOMPARE(modal.last().title, QStringLiteral("Check parameters"));
    QStringList got;
    for (const OrqParam &p : page.params())
        got << QStringLiteral("%1:%2").arg(p.param()).arg(QString::fromLatin1(p.data().toHex()));
    QCOMPARE(got, params);
    QCOMPARE(page.setValuesCalls, setValuesCalls);
    if (setValuesCalls)
        QCOMPARE(page.lastValues.size(), params.size());
    QCOMPARE(page.statusBar()->currentMessage(), status);
}

void TestTerminalFrames::commandsWithoutPage()
{
    ShellRig rig;
    MainWindow w(nullptr, rig.factories());
    ModalHelper modal;
    // Invoking the slots by name goes past the actions' enabled state, so this tests what the
    // slots themselves do with no page open.
    for (const char *name : {"actionNebTerminal", "actionImport_frames", "actionExport_frames"})
        QMetaObject::invokeMethod(&w, (QByteArray("on_") + name + "_triggered").constData());
    QTest::qWait(20);
    QCOMPARE(modal.count(), 0);
    QVERIFY(!action(w, "actionImport_frames")->isEnabled());
    QVERIFY(!action(w, "actionExport_frames")->isEnabled());

    // With an offline page the window's commands reach the page.
    w._onOrqPicked(8, 0, 0x105, 13);
    QVERIFY(w.currentPage());
    modal.answer(QMessageBox::Cancel);
    action(w, "actionExport_frames")->trigger();
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Export frames"));
}

QTEST_MAIN(TestTerminalFrames)
#include "tst_terminalframes.moc"
