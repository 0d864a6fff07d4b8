/*
 * Fills the calendar widget with entries and stored programs, works its child widgets as a user
 * would, and compares the raw day bits, minutes and state codes it hands back. SchedulePage runs
 * the dialog modally with seven programs and reads them in finished(); Fixture shows a dialog with
 * one program and reads it after a click on Ok. Both call setOutputs() first, then the program
 * setters, then showProgram(), and both read back through programAt(). Most cases come from data
 * tables, whose columns QFETCH and QTEST look up by name, so a column name must match its use
 * exactly.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QListWidgetItem>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

#include "support/Catalogues.h"
#include "support/ModalHelper.h"
#include "widgets/dlgOutCalendarCfg.h"
#include "widgets/wdgOutCalendar.h"

// The output calendar and its dialog, driven through their widgets.
class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself:
    // it supplies the rows for the slot of the same name without the ending.
    void days_data();
    void days();
    void states_data();
    void states();
    void singleChoiceEveryWay_data();
    void singleChoiceEveryWay();
    void secondStateWithoutTitle_data();
    void secondStateWithoutTitle();
    void longTabTitlesShowWhole();
    void hoursAndMinutes();
    void timesPastTheDayKeptUntilEdited_data();
    void timesPastTheDayKeptUntilEdited();
    void closing_data();
    void closing();
    void outOfRangeIndexes();
};

namespace {

// Each value is a single bit, so a set of outputs is stored as a sum: Out 1 and Out 4 give 1 + 8 =
// 9, and all eight give 255, which just fits the quint8 state.
const QVector<OutCalendarEntry> RailOutputs{{"Out 1", 1},  {"Out 2", 2},  {"Out 3", 4},
                                            {"Out 4", 8},  {"Out 5", 16}, {"Out 6", 32},
                                            {"Out 7", 64}, {"Out 8", 128}};
// Plain codes rather than bits: 3 is "Frost protection", not "Comfort" plus "Eco". These entries
// are therefore used with multi set to false.
const QVector<OutCalendarEntry> PilotModes{{"Comfort", 1}, {"Eco", 2},           {"Frost protection", 3},
                                           {"Off", 4},     {"Comfort -1°C", 5}, {"Comfort -2°C", 6}};
// Has an entry of value 0, so a stored 0 must be matched like any other code and not taken to mean
// that nothing is chosen.
const QVector<OutCalendarEntry> PresenceModes{{"Deactivated", 0}, {"Alarm", 1}, {"Counter", 2},
                                              {"Mixed", 3}};
const QVector<OutCalendarEntry> ValveOutput{{"Output 1", 1}};

// Lets a data row pick its entries with a plain string. A name that matches none of the three, a
// misspelt one included, gives ValveOutput without complaint.
QVector<OutCalendarEntry> entriesNamed(const QString &name)
{
    if (name == "rail")
        return RailOutputs;
    if (name == "pilot")
        return PilotModes;
    if (name == "presence")
        return PresenceModes;
    return ValveOutput;
}

// Looks through all descendants of w for one with both this type and this object name. qFatal()
// ends the whole test program when there is none, so callers use the result without a null check.
template<typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// The names come in row order, not in the order they were checked, so expected lists in the data
// must follow the order of the entries.
QStringList checkedNames(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    }
    return out;
}

// Gives null when no row has exactly this text, and the first row when several have it.
QListWidgetItem *itemNamed(QListWidget *list, const QString &name)
{
    const auto found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// QVERIFY2 returns from this helper only: the test is marked as failed, but its caller runs on.
void clickItem(QListWidget *list, const QString &name)
{
    QListWidgetItem *item = itemNamed(list, name);
    QVERIFY2(item, qPrintable(name));
    // Scrolling comes first because visualItemRect() is in viewport coordinates; the centre of a
    // row scrolled out of view would lie outside the area that receives the click.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The index counts from 0, while the form's number box counts from 1. The bool from program() is
// dropped, so callers keep to indexes 0 to 6.
OutCalendarProgram programAt(const wdgOutCalendar *cal, int index)
{
    OutCalendarProgram p;
    cal->program(index, &p.days, &p.start, &p.stop, &p.state1, &p.state2);
    return p;
}

// Opens the schedule the way a page does: a fresh dialog filled from the page's
// programs, read back on finished() whatever the result.
class SchedulePage : public QWidget
{
public:
    QVector<OutCalendarProgram> programs = QVector<OutCalendarProgram>(7);
    // Neither Rejected (0) nor Accepted (1), so a finished() that was never delivered shows up as
    // a wrong result.
    int result = -2;

    // Returns what exec() returned, while the finished() handler stores its own code in result; a
    // test can check that both agree. The programs member is both input and output, so a caller
    // that needs the old values must copy them first.
    int run(const QVector<OutCalendarEntry> &entries, bool multi, const QString &title1,
            const QString &title2)
    {
        auto *dlg = new dlgOutCalendarCfg(this);
        // Connected before exec(), since the signal comes while exec() is closing the dialog. The
        // dialog still exists then, so its widget can be read. Reading on a rejected result too
        // lets a test see that dropped edits are not handed out.
        QObject::connect(dlg, &QDialog::finished, this, [this, dlg](int r) {
            result = r;
            for (int k = 0; k < 7; ++k)
                programs[k] = programAt(dlg->widget(), k);
        });
        dlg->setWindowTitle("Schedule outputs");
        wdgOutCalendar *cal = dlg->widget();
        cal->setOutputs(entries.constData(), entries.size(), multi, title1, title2);
        for (int k = 0; k < 7; ++k) {
            cal->setProgramDays(k, programs[k].days);
            cal->setProgramStart(k, programs[k].start);
            cal->setProgramStop(k, programs[k].stop);
            cal->setProgramState1(k, programs[k].state1);
            cal->setProgramState2(k, programs[k].state2);
        }
        cal->showProgram();
        // Blocks in its own event loop until the dialog closes, so whatever is to work the dialog
        // must be set up before run() is called.
        const int r = dlg->exec();
        // The page is the dialog's parent and would otherwise keep it, with its filled widget,
        // until the page itself is destroyed.
        delete dlg;
        return r;
    }
};

// A shown dialog holding one program, for edits through the form.
struct Fixture
{
    dlgOutCalendarCfg dlg;
    // Members are initialised in the order declared, so dlg must stay above this line: the
    // initialiser calls into it.
    wdgOutCalendar *cal = dlg.widget();

    // Only program 0 is filled. The second title has a default because just one test needs to
    // leave it empty.
    Fixture(const QVector<OutCalendarEntry> &entries, bool multi, const OutCalendarProgram &p,
            const QString &title2 = QStringLiteral("Second"))
    {
        cal->setOutputs(entries.constData(), entries.size(), multi, QStringLiteral("First"), title2);
        cal->setProgramDays(0, p.days);
        cal->setProgramStart(0, p.start);
        cal->setProgramStop(0, p.stop);
        cal->setProgramState1(0, p.state1);
        cal->setProgramState2(0, p.state2);
        cal->showProgram();
        dlg.show();
        // Clicks, keys and focus need a window that is really on screen. In a constructor QVERIFY
        // only leaves the constructor, so after a failure here the test body still runs, already
        // marked as failed.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    QListWidget *list(const char *name) { return child<QListWidget>(cal, name); }
    // The click closes the dialog, but dlg is a member and not deleted by that, so its widget can
    // still be read afterwards.
    OutCalendarProgram okAndRead()
    {
        QTest::mouseClick(dlg.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return programAt(cal, 0);
    }
};

} // namespace

// Bit 0 is Monday and bit 6 Sunday. The stored 0x41 is 0x40 + 0x01, Sunday and Monday; checking
// Tuesday (0x02) and Friday (0x10) instead must save 0x12.
void TestCalendar::days_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("check");
    QTest::addColumn<int>("saved");

    const QStringList week{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    QTest::newRow("Monday and Sunday, then Tuesday and Friday")
        << 0x41 << QStringList{"Monday", "Sunday"} << QStringList{"Tuesday", "Friday"} << 0x12;
    QTest::newRow("no day is still a program") << 0x00 << QStringList() << QStringList() << 0x00;
    QTest::newRow("every day") << 0x7F << week << week << 0x7F;
    // Bit 7 is no day: no box shows it, and it stays as given.
    QTest::newRow("bit 7 is no day, kept") << 0x80 << QStringList() << QStringList() << 0x80;
    // 0xC1 is bit 7 plus Sunday and Monday. With only Tuesday left checked the day bits become
    // 0x02, and the untouched 0x80 is put back beside them: 0x82.
    QTest::newRow("bit 7 kept beside edited days") << 0xC1 << QStringList{"Monday", "Sunday"}
                                                   << QStringList{"Tuesday"} << 0x82;
    QTest::newRow("weekend unchanged") << 0x60 << QStringList{"Saturday", "Sunday"}
                                       << QStringList{"Saturday", "Sunday"} << 0x60;
}

void TestCalendar::days()
{
    QFETCH(int, stored);
    QFETCH(QStringList, check);

    OutCalendarProgram p;
    p.days = quint8(stored);
    Fixture f(RailOutputs, true, p);
    QListWidget *days = f.list("listWidget_weekdays");
    QCOMPARE(days->count(), 7);
    QTEST(checkedNames(days), "shown");

    // Sets every box, not just those to be checked, so that stored days missing from the list are
    // cleared. For a row whose two lists are equal this changes nothing.
    for (int i = 0; i < days->count(); ++i)
        days->item(i)->setCheckState(check.contains(days->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    // QTEST compares with the "saved" column of the current row and needs the same type on both
    // sides, hence the cast from quint8 to int.
    QTEST(int(f.okAndRead().days), "saved");
}

// "shown" is what the list checks on opening, "after" what it checks once the clicks are done, and
// "saved" the code read after Ok.
void TestCalendar::states_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("clicks"); // single choice: clicked; multiple: toggled
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("saved");

    QTest::newRow("multiple: 9 is Out 1 and Out 4")
        << "rail" << true << 9 << QStringList{"Out 1", "Out 4"} << QStringList()
        << QStringList{"Out 1", "Out 4"} << 9;
    QTest::newRow("multiple: checking Out 1 and Out 4 stores 9")
        << "rail" << true << 0 << QStringList() << QStringList{"Out 1", "Out 4"}
        << QStringList{"Out 1", "Out 4"} << 9;
    // Toggling Out 4 takes its 8 out of 9 and leaves 1, so the bit of Out 1 must survive an edit
    // of another row.
    QTest::newRow("multiple: unchecking Out 4")
        << "rail" << true << 9 << QStringList{"Out 1", "Out 4"} << QStringList{"Out 4"}
        << QStringList{"Out 1"} << 1;
    QTest::newRow("multiple: all outputs") << "rail" << true << 255
        << QStringList{"Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8"}
        << QStringList() << QStringList{"Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8"}
        << 255;
    QTest::newRow("single: a click moves the choice")
        << "pilot" << false << 1 << QStringList{"Comfort"} << QStringList{"Eco"}
        << QStringList{"Eco"} << 2;
    QTest::newRow("single: clicking the chosen item keeps it")
        << "pilot" << false << 2 << QStringList{"Eco"} << QStringList{"Eco"} << QStringList{"Eco"} << 2;
    QTest::newRow("single: two clicks, the last wins")
        << "pilot" << false << 1 << QStringList{"Comfort"} << QStringList{"Eco", "Off"}
        << QStringList{"Off"} << 4;
    // In the multiple list 9 would be two outputs, but here it has to equal one entry's value.
    // None has it, so no row is checked, and Ok must not replace the code with a default.
    QTest::newRow("single: unknown code shows nothing and is kept")
        << "pilot" << false << 9 << QStringList() << QStringList() << QStringList() << 9;
    QTest::newRow("single: unknown code replaced by a click")
        << "pilot" << false << 9 << QStringList() << QStringList{"Comfort -2°C"}
        << QStringList{"Comfort -2°C"} << 6;
    // With this list a 0 checks a row, whereas the pilot list, whose codes start at 1, would have
    // none to check.
    QTest::newRow("single: entry of value 0")
        << "presence" << false << 0 << QStringList{"Deactivated"} << QStringList()
        << QStringList{"Deactivated"} << 0;
    QTest::newRow("single: to value 0")
        << "presence" << false << 3 << QStringList{"Mixed"} << QStringList{"Deactivated"}
        << QStringList{"Deactivated"} << 0;
}

// Edits both lists before the single Ok, so each state has to keep its own edit while the other
// list is worked on.
void TestCalendar::states()
{
    QFETCH(QString, entries);
    QFETCH(bool, multi);
    QFETCH(int, stored);
    QFETCH(QStringList, clicks);

    // The same rules hold in both lists; each gets its own state.
    OutCalendarProgram p;
    p.state1 = quint8(stored);
    p.state2 = quint8(stored);
    Fixture f(entriesNamed(entries), multi, p);
    auto *tabs = child<QTabWidget>(f.cal, "tabWidget");
    const char *lists[2] = {"listWidget_State1", "listWidget_State2"};
    for (int l = 0; l < 2; ++l) {
        QListWidget *list = f.list(lists[l]);
        // The page of the list has to be in front before a click: the rows of a hidden tab are not
        // on screen to receive one.
        tabs->setCurrentIndex(l);
        QTEST(checkedNames(list), "shown");
        for (const QString &name : clicks) {
            // In a multiple list the check itself is toggled, so naming a checked row unchecks it.
            // In a single list the row is clicked with the mouse, and clicking the chosen row must
            // leave it chosen.
            if (multi) {
                QListWidgetItem *item = itemNamed(list, name);
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            } else {
                clickItem(list, name);
            }
        }
        QTEST(checkedNames(list), "after");
    }
    const OutCalendarProgram saved = f.okAndRead();
    QTEST(int(saved.state1), "saved");
    QTEST(int(saved.state2), "saved");
}

// One choice stays one whatever changes a check: the space bar on the current entry, or
// the check set by the program. Pilot-wire modes, "Eco" stored.
void TestCalendar::singleChoiceEveryWay_data()
{
    QTest::addColumn<bool>("keys");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("saved");
    // Gives four rows: each way of changing a check, once on another entry and once on the entry
    // already chosen.
    for (bool keys : {true, false}) {
        const char *way = keys ? "space bar" : "check set";
        QTest::addRow("%s on another entry", way) << keys << "Off" << QStringList{"Off"} << 4;
        QTest::addRow("%s on the chosen entry", way) << keys << "Eco" << QStringList{"Eco"} << 2;
    }
}

void TestCalendar::singleChoiceEveryWay()
{
    QFETCH(bool, keys);
    QFETCH(QString, entry);
    QFETCH(QStringList, after);
    QFETCH(int, saved);
    OutCalendarProgram p;
    p.state1 = 2;
    Fixture f(PilotModes, false, p);
    QListWidget *list = f.list("listWidget_State1");
    QListWidgetItem *item = itemNamed(list, entry);
    // The space bar acts on the current row of the list, so the entry is made current before the
    // key is sent.
    if (keys) {
        list->setFocus();
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Space);
    } else {
        // On "Off" this asks for a second check, and "Eco" has to lose its own. On "Eco" it asks
        // for no check at all, and the entry must still end up checked, with 2 saved.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QCOMPARE(checkedNames(list), after);
    QCOMPARE(int(f.okAndRead().state1), saved);
}

// The only entry has the value 1, so 0 and 5 check nothing. They must still come back as 0 and 5.
void TestCalendar::secondStateWithoutTitle_data()
{
    QTest::addColumn<int>("state2");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("0 matches no entry") << 0 << QStringList();
    QTest::newRow("1 is the entry") << 1 << QStringList{"Output 1"};
    QTest::newRow("5 matches no entry") << 5 << QStringList();
}

// An empty second title leaves the second tab disabled and blank, yet its list is filled and
// checked like the first. The user cannot reach it, so Ok must return the stored state.
void TestCalendar::secondStateWithoutTitle()
{
    QFETCH(int, state2);

    OutCalendarProgram p;
    p.state1 = 1;
    p.state2 = quint8(state2);
    Fixture f(ValveOutput, false, p, QString());
    auto *tabs = child<QTabWidget>(f.cal, "tabWidget");
    QVERIFY(tabs->isTabEnabled(0));
    QCOMPARE(tabs->tabText(0), QStringLiteral("First"));
    QVERIFY(!tabs->isTabEnabled(1));
    QVERIFY(tabs->tabText(1).isEmpty());
    QCOMPARE(f.list("listWidget_State2")->count(), 1);
    QTEST(checkedNames(f.list("listWidget_State2")), "shown");
    // The second state passes through the dialog unchanged.
    QCOMPARE(int(f.okAndRead().state2), state2);
}

namespace {

// The look of platforms whose tab bars cut long titles short.
class ElidingTabsStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the style it is given, so the Fusion style made here is freed
    // along with this one.
    ElidingTabsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        // Only this one hint differs; the rest go to the base style. With eliding on, a tab bar
        // may shrink its tabs below the width of their text, which is what the dialog has to
        // prevent by its own minimum size.
        if (hint == SH_TabBar_ElideMode)
            return Qt::ElideRight;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

// The presence page's titles, in both languages: the dialog is as wide as its tabs,
// whatever the platform's look does with long titles.
void TestCalendar::longTabTitlesShowWhole()
{
    // Kept as a name and not as a pointer, because setStyle() deletes the style it replaces. The
    // guard puts the style back even when a QVERIFY leaves the test early, so later tests do not
    // run with the eliding one.
    const QString previous = QApplication::style()->objectName();
    QApplication::setStyle(new ElidingTabsStyle);
    const auto restore = qScopeGuard([&] { QApplication::setStyle(previous); });
    for (const QStringList &titles :
         {QStringList{"Mode inside program range", "Mode outside program range"},
          QStringList{"Mode dans la plage du programme", "Mode hors de la plage du programme"}}) {
        dlgOutCalendarCfg dlg;
        dlg.widget()->setOutputs(ValveOutput.constData(), ValveOutput.size(), false, titles[0],
                                 titles[1]);
        dlg.widget()->showProgram();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // As small as the user may make it (or a small screen opens it).
        dlg.resize(1, 1);
        // Layout requests are posted, not handled at once. Delivering them here makes the tab
        // rectangles final before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTabBar *bar = child<QTabWidget>(dlg.widget(), "tabWidget")->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            // The tab must be wider than the bare text, since it needs room for its margins too.
            const int text = bar->fontMetrics().horizontalAdvance(titles[i]);
            QVERIFY2(bar->tabRect(i).width() > text, qPrintable(titles[i]));
            // right() is the last pixel inside the rectangle, left + width - 1. A tab ending at
            // pixel 299 fits a bar 300 wide, hence the strict comparison.
            QVERIFY2(bar->tabRect(i).right() < bar->width(), qPrintable(titles[i]));
        }
    }
}

// 1500 minutes is 25:00 and 1450 is 24:10, and both are shown as 24:00. At 24 hours the minutes
// are limited to 0, so the form cannot enter a time later than that.
void TestCalendar::hoursAndMinutes()
{
    OutCalendarProgram p;
    p.start = 1500; // past 24:00
    p.stop = 1450;
    Fixture f(PilotModes, false, p);
    auto *startH = child<QSpinBox>(f.cal, "spinBox_start_hours");
    auto *startM = child<QSpinBox>(f.cal, "spinBox_start_minutes");
    auto *stopH = child<QSpinBox>(f.cal, "spinBox_stop_hours");
    auto *stopM = child<QSpinBox>(f.cal, "spinBox_stop_minutes");
    QCOMPARE(startH->value(), 24);
    QCOMPARE(startM->maximum(), 0);
    QCOMPARE(stopH->value(), 24);
    QCOMPARE(stopM->value(), 0);

    // Back to 23 h the minutes open again.
    stopH->setFocus();
    QTest::keyClick(stopH, Qt::Key_Down);
    QCOMPARE(stopH->value(), 23);
    QCOMPARE(stopM->maximum(), 59);
    stopM->setValue(59);
    // Going back up to 24 forces the minutes from 59 to 0.
    QTest::keyClick(stopH, Qt::Key_Up);
    QCOMPARE(stopM->value(), 0);
    // 24 h passed on the way: the minutes it cut come back.
    QTest::keyClick(stopH, Qt::Key_Down);
    QCOMPARE(stopM->value(), 59);
    // Replaces the 59 that came back, so the saved stop shows that a fresh edit wins over the
    // remembered minutes.
    stopM->setValue(45);

    // A stop before the start is stored as it is.
    startH->setValue(8);
    startM->setValue(5);
    const OutCalendarProgram saved = f.okAndRead();
    // Saved as minutes since midnight: 8:05 is 485 and 23:45 is 1425. The 1500 and 1450 given at
    // the start are gone, as both times were edited.
    QCOMPARE(int(saved.start), 8 * 60 + 5);
    QCOMPARE(int(saved.stop), 23 * 60 + 45);
}

void TestCalendar::timesPastTheDayKeptUntilEdited_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("savedStart");
    QTest::addColumn<int>("savedStop");

    // 2816 and 1500 minutes show as 24:00; Ok without an edit keeps them.
    QTest::newRow("no edit") << 1500 << 2816 << QString() << 1500 << 2816;
    // The edit sets the hours to 23 while the minutes stand at the 0 shown for 24:00, so 1380 is
    // saved. The other time was not touched and keeps its raw value, although the form shows it as
    // 24:00 as well.
    QTest::newRow("stop edited, start kept") << 1500 << 2816 << "stop" << 1500 << 23 * 60;
    QTest::newRow("start edited, stop kept") << 1500 << 2816 << "start" << 23 * 60 << 2816;
    QTest::newRow("times within the day") << 480 << 1080 << QString() << 480 << 1080;
}

void TestCalendar::timesPastTheDayKeptUntilEdited()
{
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(QString, edit);

    OutCalendarProgram p;
    p.days = 0x7F;
    // The stored times are 16 bits wide, so 2816, or 46:56, goes in whole; the limit to 24:00 is a
    // matter of what is shown.
    p.start = quint16(start);
    p.stop = quint16(stop);
    p.state1 = 1;
    Fixture f(PilotModes, false, p);
    // 23 differs from the 24 shown, so setting it counts as a change. The rows without an edit go
    // straight to Ok.
    if (!edit.isEmpty())
        child<QSpinBox>(f.cal, edit == "stop" ? "spinBox_stop_hours" : "spinBox_start_hours")
            ->setValue(23);
    const OutCalendarProgram saved = f.okAndRead();
    QTEST(int(saved.start), "savedStart");
    QTEST(int(saved.stop), "savedStop");
    QCOMPARE(int(saved.days), 0x7F);
}

void TestCalendar::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("kept");
    // Installed while the dialog is open, as the system's regional settings change.
    QTest::addColumn<QString>("catalogue");

    QTest::newRow("Ok keeps both programs") << "ok" << int(QDialog::Accepted) << true << "";
    QTest::newRow("Cancel drops both programs") << "cancel" << int(QDialog::Rejected) << false << "";
    QTest::newRow("Escape drops both programs") << "escape" << int(QDialog::Rejected) << false << "";
    QTest::newRow("closing the window drops both") << "close" << int(QDialog::Rejected) << false << "";
    // Every text with letters reads otherwise, "OK" too.
    QTest::newRow("Ok in another language keeps both programs")
        << "ok" << int(QDialog::Accepted) << true << "shifted";
    QTest::newRow("Cancel in another language drops both programs")
        << "cancel" << int(QDialog::Rejected) << false << "shifted";
}

// Edits two programs in one opening, moving between them with the number box, and then closes the
// dialog in the way the row names. Ok must keep both edits, and each other way must drop both, the
// one already left behind included.
void TestCalendar::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    QFETCH(QString, catalogue);
    Catalogues catalogues;

    SchedulePage page;
    for (int k = 0; k < 7; ++k)
        page.programs[k] = {quint8(1 << k), quint16(60 * k), quint16(60 * k + 30), quint8(k + 1), 0};
    // Copied before the run, because finished() overwrites page.programs.
    const QVector<OutCalendarProgram> before = page.programs;

    ModalHelper modal;
    // Set up before run(), which does not return until the dialog is closed. A failed check in
    // here leaves only this function, not the test.
    modal.answerWith([&](QWidget *w) {
        auto *dlg = qobject_cast<dlgOutCalendarCfg *>(w);
        QVERIFY(dlg);
        wdgOutCalendar *cal = dlg->widget();
        QListWidget *days = child<QListWidget>(cal, "listWidget_weekdays");
        auto *number = child<QSpinBox>(cal, "spinBox_prgmID");
        auto *startH = child<QSpinBox>(cal, "spinBox_start_hours");

        // Program 1: add Wednesday and start at 5 h; then move on to program 2.
        itemNamed(days, "Wednesday")->setCheckState(Qt::Checked);
        startH->setValue(5);
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Up);
        QCOMPARE(number->value(), 2);
        // Program 2 starts at 60 minutes, so a 1 here shows that the form has moved on from the 5
        // just entered for program 1.
        QCOMPARE(startH->value(), 1);
        // Program 2: Saturday instead of Tuesday, start at 7 h.
        itemNamed(days, "Tuesday")->setCheckState(Qt::Unchecked);
        itemNamed(days, "Saturday")->setCheckState(Qt::Checked);
        startH->setValue(7);

        // The language changes after the edits, so taking on new texts must not reset what was
        // entered.
        catalogues.use(catalogue);
        // The buttons take the new texts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        auto *box = dlg->findChild<QDialogButtonBox *>();
        if (how == "ok")
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(dlg, Qt::Key_Escape);
        else
            dlg->close();
        // A click that did nothing leaves the dialog open: the test ends it as dropped.
        if (dlg->isVisible())
            dlg->reject();
    });
    QTEST(page.run(RailOutputs, true, "Output to activate", "Output to deactivate"), "result");
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Schedule outputs"));
    // The code handed to finished() has to agree with the one run() returned.
    QTEST(page.result, "result");

    QVector<OutCalendarProgram> expected = before;
    if (kept) {
        // Program 1 had Monday and gains Wednesday: 0x01 | 0x04. Program 2 swaps Tuesday for
        // Saturday, 0x20. Both started on the full hour, so new hours alone give 300 and 420
        // minutes; stops and states stay as they were.
        expected[0].days = 0x01 | 0x04;
        expected[0].start = 5 * 60;
        expected[1].days = 0x20;
        expected[1].start = 7 * 60;
    }
    // Compares all seven, so an edit that leaks into one of the five untouched programs fails too.
    for (int k = 0; k < 7; ++k)
        QVERIFY2(page.programs[k] == expected[k], qPrintable(QString("program %1").arg(k + 1)));
}

void TestCalendar::outOfRangeIndexes()
{
    wdgOutCalendar cal;
    cal.setProgramDays(7, 0x7F);
    cal.setProgramStart(-1, 100);
    // Filled with a pattern so that a zero found afterwards must have been written by program().
    quint8 days = 0xAA;
    quint16 start = 0xAAAA;
    // Index 7 is one past the last program: the call returns false and still clears the values
    // asked for. Null pointers are accepted for those not wanted.
    QVERIFY(!cal.program(7, &days, &start, nullptr, nullptr, nullptr));
    QCOMPARE(int(days), 0);
    QCOMPARE(int(start), 0);
    // The last valid index still reads 0, so the write to index 7 above did not land in its
    // neighbour.
    QVERIFY(cal.program(6, &days, &start, nullptr, nullptr, nullptr));
    QCOMPARE(int(days), 0);

    // A second setOutputs replaces the entries rather than adding to them.
    cal.setOutputs(PilotModes.constData(), PilotModes.size(), false, "A", "B");
    cal.setOutputs(PresenceModes.constData(), PresenceModes.size(), false, "A", "B");
    // Four entries, not the ten that six and four would make if the lists were added up.
    QCOMPARE(child<QListWidget>(&cal, "listWidget_State1")->count(), PresenceModes.size());
    // A null array counts as no entries whatever the size says, and the lists are emptied.
    cal.setOutputs(nullptr, 3, false, "A", "B");
    QCOMPARE(child<QListWidget>(&cal, "listWidget_State2")->count(), 0);
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
