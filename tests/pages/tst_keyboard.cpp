#include <QtTest>
#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

#include "FormControls.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/FileChooserStub.h"
#include "support/PageKit.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "widgets/dlgOutCalendarCfg.h"

// A technician who works by keyboard, through the main window in front of an emulated
// device on the USB HID bus: a value typed key by key moves no other value on its way,
// every command that writes or saves takes the edit in progress as leaving the box
// takes it, and a list of one choice holds one choice whatever keys reach it.
using namespace PageConfigs;
using namespace KeyboardKit;
using namespace KeyTyping;

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedPeriodKeepsCheckPeriod_data();
    void typedPeriodKeepsCheckPeriod();
    void checkPeriodTypedBetweenSteps_data();
    void checkPeriodTypedBetweenSteps();
    void commandTakesEditInProgress_data();
    void commandTakesEditInProgress();
    void leavingUneditedBoxMovesNothing_data();
    void leavingUneditedBoxMovesNothing();
    void readValueGoesBackAsRead_data();
    void readValueGoesBackAsRead();
    void singleChoiceByKeys_data();
    void singleChoiceByKeys();

private:
    std::unique_ptr<SettingsSandbox> settings;
};

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The row's defaults with `edits` laid over them.
Config heldFor(int row, const Edits &edits)
{
    auto page = offlinePage(rowAt(row));
    Config held = defaults(row, page.get());
    for (auto e = edits.cbegin(); e != edits.cend(); ++e)
        held[quint8(e.key())] = PageKit::asRegistered(page.get(), quint8(e.key()), e.value());
    return held;
}

template<typename T = QWidget>
T *control(OrqObject *page, const char *name)
{
    T *w = page->findChild<T *>(QLatin1String(name));
    if (w)
        FormControls::reach(w, page);
    return w;
}

} // namespace

void TestKeyboard::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    settings = std::make_unique<SettingsSandbox>();
}

void TestKeyboard::cleanupTestCase()
{
    settings.reset();
}

// The air-quality sensor reads a statement period of 30 min and a threshold check period
// of 20 min; the user types another statement period. Typing 25 passes by 2, typing 59 by
// 5: neither is where the user ends, and the check period stays as read.
void TestKeyboard::typedPeriodKeepsCheckPeriod_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    for (quint32 rev : {0x106u, 0x109u}) {
        const int row = rowOf(22, rev, 5);
        QVERIFY(row >= 0);
        for (const char *typed : {"25", "59", "31"})
            QTest::addRow("air quality 0x%x, %s", rev, typed) << row << QString::fromLatin1(typed);
    }
}

void TestKeyboard::typedPeriodKeepsCheckPeriod()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    ModalHelper boxes;
    LiveWindow live;
    const Config held = heldFor(row, {{20, hex("001e00")}, {27, hex("78")}});
    QVERIFY(live.open(rowAt(row), held));
    auto *minutes = control<QSpinBox>(live.page, "spinBox_StatemenPeriodM");
    QVERIFY(minutes && minutes->isVisibleTo(live.page) && minutes->isEnabled());
    QCOMPARE(minutes->value(), 30);
    const Config read = storeOf(*live.dev);

    typeInto(minutes, typed);
    QTest::keyClick(minutes, Qt::Key_Return);
    QCOMPARE(minutes->value(), typed.toInt());
    live.applyByShortcut();
    const Config now = storeOf(*live.dev);
    QCOMPARE(hexOf(now, 27), QStringLiteral("78"));
    QStringList moved = storeDifferences(22, read, now);
    QVERIFY2(moved.size() == 1 && moved.first().startsWith(QLatin1String("20:")),
             qPrintable(moved.join(QLatin1Char('\n'))));
}

// A threshold check period is a count of 10 s that the box shows in seconds: a value
// typed between two multiples becomes the nearest once the edit ends (Enter, or the
// Apply shortcut taking the edit in progress), and that is what the device gets and a
// new read shows.
void TestKeyboard::checkPeriodTypedBetweenSteps_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QByteArray>("byte");
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int id;
        const char *typed;
        int shown;
        const char *byte;
    } cases[] = {
        {"gauge", 29, 0x100, 5, 29, "95", 100, "0a"},
        {"gauge", 29, 0x100, 5, 29, "94", 90, "09"},
        {"gauge", 29, 0x100, 5, 29, "1799", 1800, "b4"},
        {"multi-sensor", 32, 0x110, 14, 30, "1799", 1800, "b4"},
        {"multi-sensor", 32, 0x110, 14, 30, "15", 20, "02"},
        {"leak detector with probes", 24, 0x110, 3, 29, "1295", 1300, "82"},
        {"leak detector with probes", 24, 0x110, 3, 29, "2519", 2520, "fc"},
        {"leak detector with probes", 24, 0x110, 3, 29, "61", 60, "06"},
    };
    for (const auto &c : cases) {
        const int row = rowOf(c.orqType, c.rev, c.neb);
        QVERIFY(row >= 0);
        for (bool enter : {true, false})
            QTest::addRow("%s, %s%s", c.name, c.typed, enter ? ", Enter" : "")
                << row << c.id << QString::fromLatin1(c.typed) << enter << c.shown << hex(c.byte);
    }
}

void TestKeyboard::checkPeriodTypedBetweenSteps()
{
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(int, shown);
    QFETCH(QByteArray, byte);
    ModalHelper boxes;
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), heldFor(row, {{id, hex("1e")}})));
    const Config read = storeOf(*live.dev);
    auto *spin = control<QSpinBox>(live.page, "spinBox_check_period");
    QVERIFY(spin && spin->isVisibleTo(live.page) && spin->isEnabled());
    QCOMPARE(spin->value(), 300);

    typeInto(spin, typed);
    if (enter) {
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), shown);
    }
    live.applyByShortcut();
    QCOMPARE(spin->value(), shown);
    QCOMPARE(live.dev->param(quint8(id)).toHex(), byte.toHex());
    const QStringList moved = storeDifferences(rowAt(row).orqType, read, storeOf(*live.dev));
    QVERIFY2(moved.size() == 1 && moved.first().startsWith(QStringLiteral("%1:").arg(id)),
             qPrintable(moved.join(QLatin1Char('\n'))));
    // A new read shows what the edited page showed.
    QCOMPARE(live.page->reload(), 0);
    QCOMPARE(spin->value(), shown);
}

// The LED zones' lower bounds are put in order and rounded when the user leaves the box:
// a command that writes or saves what the user typed there, without Enter or Tab, writes
// what leaving the box makes of it.
void TestKeyboard::commandTakesEditInProgress_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("expected");
    const struct
    {
        quint32 rev;
        const char *box;
        const char *typed;
        const char *expected;
    } edits[] = {
        // 600, 900 and 1400 ppm read; the good zone may not start above the medium one.
        {0x106, "spinBox_goodLower", "950", "5f608c00"},
        {0x106, "spinBox_mediumLower", "1500", "3c969700"},
        {0x106, "spinBox_badlower", "1405", "3c5a8d00"},
        // Three zones: the bad zone follows the medium one, from the next ten.
        {0x109, "spinBox_mediumLower", "1600", "a000a100"},
    };
    for (const auto &e : edits) {
        const int row = rowOf(22, e.rev, 5);
        QVERIFY(row >= 0);
        for (const char *command :
             {"Apply shortcut", "Edit > Apply", "Apply button", "File > Save", "Export frames"})
            QTest::addRow("0x%x %s %s, %s", e.rev, e.box, e.typed, command)
                << row << e.box << e.typed << command << hex(e.expected);
    }
}

void TestKeyboard::commandTakesEditInProgress()
{
    QFETCH(int, row);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(QByteArray, expected);
    ModalHelper boxes;
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), heldFor(row, {{31, hex("3c5a8c00")}})));
    auto *spin = control<QSpinBox>(live.page, qPrintable(box));
    QVERIFY(spin && spin->isVisibleTo(live.page) && spin->isEnabled());

    typeInto(spin, typed);
    QCOMPARE(spin->value(), typed.toInt());
    QByteArray written;
    if (command == QLatin1String("Apply shortcut")) {
        live.applyByShortcut();
        written = live.dev->param(31);
    } else if (command == QLatin1String("Edit > Apply")) {
        live.action("actionApply")->trigger();
        written = live.dev->param(31);
    } else if (command == QLatin1String("Apply button")) {
        auto *apply = live.window->centralWidget()->findChild<QPushButton *>("pushButton_apply");
        QVERIFY(apply);
        QTest::mouseClick(apply, Qt::LeftButton);
        written = live.dev->param(31);
    } else if (command == QLatin1String("File > Save")) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zones.oqf"));
        FileChooserStub files;
        files.answer(path);
        live.action("actionSave")->trigger();
        written = fileConfig(path).value(31).data();
    } else {
        OrqObject::ToolDialogs dialogs;
        dialogs.exportFrames = [&written](OrqObject *page, quint32) {
            for (const OrqParam &p : page->params()) {
                if (p.param() == 31)
                    written = p.data();
            }
        };
        OrqObject::setToolDialogs(dialogs);
        live.action("actionExport_frames")->trigger();
        OrqObject::setToolDialogs({});
    }
    QCOMPARE(written.toHex(), expected.toHex());
}

// A device holding LED zones out of order (the good zone above the medium one, the bad
// zone below the medium one): the focus rests in a lower bound nobody typed into, and
// the user applies, or leaves the box by Tab or by a click on Apply. Leaving is no edit:
// the zones go back as read.
void TestKeyboard::leavingUneditedBoxMovesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("zones");
    QTest::addColumn<QString>("command");
    const struct
    {
        quint32 rev;
        const char *box;
        const char *zones;
    } reads[] = {
        {0x106, "spinBox_goodLower", "5f5a8c00"},
        {0x106, "spinBox_mediumLower", "5f5a8c00"},
        {0x106, "spinBox_badlower", "3c5a5000"},
        {0x109, "spinBox_mediumLower", "a0009600"},
        {0x109, "spinBox_badlower", "a0009600"},
    };
    for (const auto &r : reads) {
        const int row = rowOf(22, r.rev, 5);
        QVERIFY(row >= 0);
        for (const char *command : {"Apply shortcut", "Tab, Apply shortcut", "Apply button"})
            QTest::addRow("0x%x %s %s, %s", r.rev, r.zones, r.box, command)
                << row << r.box << hex(r.zones) << command;
    }
}

void TestKeyboard::leavingUneditedBoxMovesNothing()
{
    QFETCH(int, row);
    QFETCH(QString, box);
    QFETCH(QByteArray, zones);
    QFETCH(QString, command);
    ModalHelper boxes;
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), heldFor(row, {{31, zones}})));
    const Config read = storeOf(*live.dev);
    auto *spin = control<QSpinBox>(live.page, qPrintable(box));
    QVERIFY(spin && spin->isVisibleTo(live.page) && spin->isEnabled());
    spin->setFocus(Qt::MouseFocusReason);
    QVERIFY(spin->hasFocus());
    if (command == QLatin1String("Apply button")) {
        auto *apply = live.window->centralWidget()->findChild<QPushButton *>("pushButton_apply");
        QVERIFY(apply);
        QTest::mouseClick(apply, Qt::LeftButton);
    } else {
        if (command.startsWith(QLatin1String("Tab")))
            QTest::keyClick(spin, Qt::Key_Tab);
        live.applyByShortcut();
    }
    QCOMPARE(live.dev->param(31).toHex(), zones.toHex());
    const QStringList moved = storeDifferences(22, read, storeOf(*live.dev));
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
}

// A value read that the box does not show as its field holds it (a check period beyond
// the box, a brightness word that another word packs too, a hysteresis wider than the
// limits now allow): the box visited and left, or Enter pressed in it, without an edit,
// then Apply: the device keeps its bytes.
void TestKeyboard::readValueGoesBackAsRead_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("command");
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int id;
        const char *bytes;
        const char *box;
    } reads[] = {
        {"gauge, 2550 s", 29, 0x100, 5, 29, "ff", "spinBox_check_period"},
        {"gauge, 0 s", 29, 0x100, 5, 29, "00", "spinBox_check_period"},
        {"multi-sensor, 2550 s", 32, 0x110, 14, 30, "ff", "spinBox_check_period"},
        {"leak detector, 50 s", 24, 0x110, 3, 29, "05", "spinBox_check_period"},
        {"leak detector, 2550 s", 24, 0x110, 3, 29, "ff", "spinBox_check_period"},
        // One lux as 50 x 2, zero under exponent 2, 0.02 lux under exponent 1 (the box
        // shows 0.0).
        {"brightness words, high", 35, 0x100, 14, 30, "3210" "0020" "0110" "0100",
         "wThresholdLux/doubleSpinBox_HighThreshold"},
        {"brightness words, hysteresis", 35, 0x100, 14, 30, "3210" "0020" "0110" "0100",
         "wThresholdLux/doubleSpinBox_HysteresisThreshold"},
        // Hysteresis 0.45 lux with limits 1.00 and 0.10: half the distance, between steps.
        {"brightness, hysteresis at half between steps", 35, 0x100, 14, 30, "6400" "0a00" "2d00" "0100",
         "wThresholdLux/doubleSpinBox_HysteresisThreshold"},
        {"brightness, 1234.5 lux as read", 35, 0x100, 14, 30, "125f" "0000" "0000" "0100",
         "wThresholdLux/doubleSpinBox_HighThreshold"},
    };
    for (const auto &r : reads) {
        const int row = rowOf(r.orqType, r.rev, r.neb);
        QVERIFY(row >= 0);
        for (const char *command : {"Apply shortcut", "Tab, Apply shortcut", "Enter, Apply shortcut"}) {
            QTest::addRow("%s, %s", r.name, command)
                << row << r.id << hex(r.bytes) << QString::fromLatin1(r.box) << QString::fromLatin1(command);
        }
    }
}

void TestKeyboard::readValueGoesBackAsRead()
{
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, box);
    QFETCH(QString, command);
    ModalHelper boxes;
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), heldFor(row, {{id, bytes}})));
    const Config read = storeOf(*live.dev);
    QCOMPARE(live.dev->param(quint8(id)).toHex(), bytes.toHex());
    QWidget *w = live.page;
    for (const QString &name : box.split(QLatin1Char('/')))
        w = w ? w->findChild<QWidget *>(name) : nullptr;
    auto *spin = qobject_cast<QAbstractSpinBox *>(w);
    QVERIFY(spin);
    FormControls::reach(spin, live.page);
    QVERIFY(spin->isVisibleTo(live.page) && spin->isEnabled());
    spin->setFocus(Qt::MouseFocusReason);
    QVERIFY(spin->hasFocus());
    if (command.startsWith(QLatin1String("Tab")))
        QTest::keyClick(spin, Qt::Key_Tab);
    else if (command.startsWith(QLatin1String("Enter")))
        QTest::keyClick(spin, Qt::Key_Return);
    live.applyByShortcut();
    QCOMPARE(live.dev->param(quint8(id)).toHex(), bytes.toHex());
    const QStringList moved = storeDifferences(rowAt(row).orqType, read, storeOf(*live.dev));
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
}

// A schedule whose modes allow one choice, driven by the arrow keys and the space bar:
// the list shows the one the user picked, and OK then Apply write it.
void TestKeyboard::singleChoiceByKeys_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("mode");     // id and value that show the schedule button
    QTest::addColumn<int>("firstProgram");
    QTest::addColumn<QByteArray>("program");  // program 1 as read
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("rowsDown");        // entries past the first, then the space bar
    QTest::addColumn<QByteArray>("expected"); // program 1 written
    QTest::addColumn<QString>("checked");     // the one entry checked after the keys

    const int quiro = rowOf(40, 0x100, 14), vizo = rowOf(39, 0x100, 14), agrel = rowOf(41, 0x100, 14);
    QVERIFY(quiro >= 0 && vizo >= 0 && agrel >= 0);
    // Pilot wire: Eco read, "Frost protection" picked; the chosen one pressed again.
    QTest::newRow("pilot wire, another mode") << quiro << hex("2500") << 30 << hex("1e04381f0200") << 0 << 2
                                              << hex("1e04381f0300") << "Frost protection";
    QTest::newRow("pilot wire, the chosen mode") << quiro << hex("2500") << 30 << hex("1e04381f0200") << 0 << 1
                                                 << hex("1e04381f0200") << "Eco";
    // Presence: inside "Alarm", outside "Counter" read.
    QTest::newRow("presence inside, another mode") << vizo << hex("2704") << 30 << hex("1e04381f0102") << 0 << 3
                                                   << hex("1e04381f0302") << "Mixed";
    QTest::newRow("presence outside, another mode") << vizo << hex("2704") << 30 << hex("1e04381f0102") << 1 << 3
                                                    << hex("1e04381f0103") << "Mixed";
    QTest::newRow("presence inside, the chosen mode") << vizo << hex("2704") << 30 << hex("1e04381f0102") << 0
                                                      << 1 << hex("1e04381f0102") << "Alarm";
    QTest::newRow("presence outside, Deactivated") << vizo << hex("2704") << 30 << hex("1e04381f0102") << 1 << 0
                                                   << hex("1e04381f0100") << "Deactivated";
    // Irrigation: its one output stays chosen.
    QTest::newRow("irrigation, the chosen output") << agrel << QByteArray() << 33 << hex("1e04381f0100") << 0 << 0
                                                   << hex("1e04381f0100") << "Output 1";
}

void TestKeyboard::singleChoiceByKeys()
{
    QFETCH(int, row);
    QFETCH(QByteArray, mode);
    QFETCH(int, firstProgram);
    QFETCH(QByteArray, program);
    QFETCH(int, tab);
    QFETCH(int, rowsDown);
    QFETCH(QByteArray, expected);
    QFETCH(QString, checked);

    Edits edits{{firstProgram, program}};
    if (!mode.isEmpty())
        edits[quint8(mode.at(0))] = mode.mid(1);
    ModalHelper boxes;
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), heldFor(row, edits)));
    auto *button = control<QPushButton>(live.page, "pushButton_cfgOutCalendar");
    QVERIFY(button && button->isEnabled());

    QStringList shown;
    bool dialogSeen = false;
    boxes.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<dlgOutCalendarCfg *>(w);
        if (!dialog)
            return;
        dialogSeen = true;
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(tab);
        auto *list = dialog->findChild<QListWidget *>(tab == 0 ? QStringLiteral("listWidget_State1")
                                                               : QStringLiteral("listWidget_State2"));
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < rowsDown; ++i)
            QTest::keyClick(list, Qt::Key_Right);
        QTest::keyClick(list, Qt::Key_Space);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                shown << list->item(i)->text();
        }
        QTest::keyClick(list, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    button->click();
    QVERIFY(dialogSeen);
    QCOMPARE(shown, QStringList{checked});
    live.applyByShortcut();
    QCOMPARE(live.dev->param(quint8(firstProgram)).toHex(), expected.toHex());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
