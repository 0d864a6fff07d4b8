#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include "OldCutKit.h"
#include "OldOneEdit.h"
#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "legacy/embedded/OldEmbeddedPage.h"
#include "legacy/radio/OldRadioPanel.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"

// An old device takes the first reports of a Write (a counter reset, a restore) and
// then none for a while. Meanwhile the user starts another operation of the page:
// nothing of it goes out, then or later, and nothing of the page moves for it. Once
// the rest of the cut request is answered the page is where that request left it:
// a Write with no edit changes no byte of the device, values its controls cannot
// show included, and an edited Write changes only the edit, as on a page that read
// the device afresh and made the same edit.
class TestOldBehindCut : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void behindCut_data();
    void behindCut();
    void afterCut_data();
    void afterCut();
};

using namespace OldSweep;

namespace {

// Long enough for the cut operation to end and the other one to start within it,
// on a loaded machine.
constexpr int PauseMs = 1500;

enum class Behind { Write, OtherTabWrite, Reset, Restore, Read };

const char *behindName(Behind behind)
{
    switch (behind) {
    case Behind::Write:
        return "Write";
    case Behind::OtherTabWrite:
        return "Write on another tab";
    case Behind::Reset:
        return "counter reset";
    case Behind::Restore:
        return "Default configuration";
    case Behind::Read:
        return "configuration read";
    }
    return "";
}

const char *commandName(quint8 command)
{
    return command == OldHidFrame::WriteConfiguration ? "Write"
           : command == OldHidFrame::ResetCounters    ? "counter reset"
                                                      : "restore";
}

// A value typed into a box.
struct Typed
{
    const char *box = nullptr;
    const char *text = nullptr;
};

struct Row
{
    QString label;
    QByteArray model;
    // The device's configuration.
    QByteArray image;
    quint8 cut = OldHidFrame::WriteConfiguration;
    Behind behind = Behind::Write;
    // Typed before the cut operation; typed for the edited Write (none: a step of
    // the page's first box that can go up).
    Typed before;
    Typed edit;
    // The tab the other Write goes from (-1: the first other one that shows).
    int otherTab = -1;
    // Bytes the device holds once the rest is answered, and after the edited Write.
    QList<QPair<int, int>> heldAfterCut;
    QList<QPair<int, int>> heldAfterEdit;
};

// Each page's device with values its controls cannot show where the page has them:
// a radio channel of 600 (the channel box goes to 559), SERO's slave address 250
// (its box to 240).
QByteArray outsideImage(const OldModel &m)
{
    const QByteArray model(m.page.model);
    if (model == "ORQ_SERO_r00")
        return withBytes(m.first.bytes, {{3, 250}, {7, 0x02}, {8, 0x58}});
    if (model == "PULSA2_868_r_10")
        return withBytes(m.second.bytes, {{14, 0x58}, {15, 0x02}});
    if (model == "PYRA_868" || model == "ZENTA_868")
        return withBytes(m.first.bytes, {{24, 0x58}, {25, 0x02}});
    if (model == "PULSX_PS_r20" || model == "ORQ_PULSIO_LoRa")
        return withBytes(m.first.bytes, {{14, 0x58}, {15, 0x02}});
    if (model == "ORQ_HOPR_r00")
        return withBytes(m.first.bytes, {{3, 0x02}, {4, 0x58}});
    return m.first.bytes;
}

bool hasTabs(const OldModel &m)
{
    return formFacts(m).tabs;
}

const QList<Row> &rows()
{
    static const QList<Row> table = [] {
        QList<Row> out;
        // The two a user met first.
        {
            const OldModel &m = modelNamed("ORQ_SERO_r00");
            Row r;
            r.label = QStringLiteral("ORQ_SERO_r00 slave, address 250 and channel 600: 239 typed and written, "
                                     "Write on the Bridge tab meanwhile, then 240 typed and written");
            r.model = m.page.model;
            r.image = outsideImage(m);
            r.behind = Behind::OtherTabWrite;
            r.before = {"spinBox_addressModem_Slave_ORQ_SERO_r00", "239"};
            r.edit = {"spinBox_addressModem_Slave_ORQ_SERO_r00", "240"};
            r.otherTab = 2;
            r.heldAfterCut = {{3, 239}, {7, 0x02}, {8, 0x58}};
            r.heldAfterEdit = {{3, 240}, {7, 0x02}, {8, 0x58}};
            out << r;
        }
        {
            const OldModel &m = modelNamed("PULSA2_868_r_10");
            Row r;
            r.label = QStringLiteral("PULSA2_868_r_10 slave, channel 600: Write, Default configuration meanwhile");
            r.model = m.page.model;
            r.image = outsideImage(m);
            r.behind = Behind::Restore;
            r.heldAfterCut = {{14, 0x58}, {15, 0x02}};
            out << r;
        }
        for (const OldModel &m : models()) {
            QList<quint8> cuts{OldHidFrame::WriteConfiguration};
            if (hasButton(m, "pushButton_RAZ"))
                cuts << OldHidFrame::ResetCounters;
            if (hasButton(m, "pushButton_DefaultConfiguration"))
                cuts << OldHidFrame::RestoreDefaults;
            QList<Behind> behinds{Behind::Write, Behind::Read};
            if (hasTabs(m))
                behinds << Behind::OtherTabWrite;
            if (hasButton(m, "pushButton_RAZ"))
                behinds << Behind::Reset;
            if (hasButton(m, "pushButton_DefaultConfiguration"))
                behinds << Behind::Restore;
            for (const quint8 cut : cuts) {
                for (const Behind behind : behinds) {
                    Row r;
                    r.label = QStringLiteral("%1: %2 pending, %3 meanwhile")
                                  .arg(QLatin1String(m.page.model), QLatin1String(commandName(cut)),
                                       QLatin1String(behindName(behind)));
                    r.model = m.page.model;
                    // The counters a Write sends as 0 already 0: the device's bytes are
                    // then what every Write with no edit leaves.
                    const OneEdit *one = oneEditOf(m.page.model);
                    r.image = withBytes(outsideImage(m), one ? one->image : Bytes());
                    r.cut = cut;
                    r.behind = behind;
                    out << r;
                }
            }
        }
        return out;
    }();
    return table;
}

// The page's mode tabs: the first tab widget of the page that shows more than one tab.
QTabWidget *modeTabs(QWidget *page)
{
    for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
        if (tabs->isVisibleTo(page) && tabs->count() > 1)
            return tabs;
    }
    return nullptr;
}

int otherTabOf(QTabWidget *tabs, int wanted)
{
    return wanted >= 0 ? wanted : otherTabs(tabs).value(0, -1);
}

// What every value control of the page shows.
QStringList shownValues(QWidget *page)
{
    QStringList out;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (isValueControl(w) && !w->objectName().isEmpty())
            out << w->objectName() + QLatin1Char('=') + shownValue(w);
    }
    // A page may move a panel into the tab shown.
    out.sort();
    return out;
}

// The box the edited Write steps: the first, by name, that shows on the page and can go up.
QString boxToStep(QWidget *page)
{
    QStringList names;
    for (QSpinBox *box : page->findChildren<QSpinBox *>()) {
        if (box->isVisibleTo(page) && box->isEnabled() && !box->isReadOnly() && box->value() < box->maximum()
            && !box->objectName().isEmpty())
            names << box->objectName();
    }
    names.sort();
    return names.value(0);
}

void edit(QWidget *page, const Typed &typed, const QString &stepped)
{
    if (typed.box) {
        auto *box = page->findChild<QAbstractSpinBox *>(QLatin1String(typed.box));
        if (!box)
            qFatal("no box %s", typed.box);
        userTypes(box, QLatin1String(typed.text));
        return;
    }
    if (!stepped.isEmpty())
        userEdit(page->findChild<QSpinBox *>(stepped), 0);
}

QString bytesAt(const QByteArray &image, const QList<QPair<int, int>> &bytes)
{
    QStringList out;
    for (const auto &b : bytes)
        out << QStringLiteral("%1=%2").arg(b.first).arg(quint8(image.at(b.first)), 2, 16, QLatin1Char('0'));
    return out.join(QLatin1Char(' '));
}

QString wantedAt(const QList<QPair<int, int>> &bytes)
{
    QStringList out;
    for (const auto &b : bytes)
        out << QStringLiteral("%1=%2").arg(b.first).arg(b.second, 2, 16, QLatin1Char('0'));
    return out.join(QLatin1Char(' '));
}

// What is done once the rest of a cut request is answered.
enum class After {
    // A cut Write with no edit; each other tab clicked and the tab read back in view,
    // a Write with no edit; then a Write with no edit from each other tab.
    OtherTabs,
    // The rate list one step on, a cut Write, then the list back and a Write with no edit.
    RateBack,
    // A box stepped while the rest waits: the greyed page takes nothing of it.
    EditMeanwhile,
    // A cut Write with no edit, then the serial rate of the tab in view one step on and written.
    EditInView,
};

// The serial rate of SERO's Bridge tab.
constexpr const char *SeroSerialRate = "comboBox_baudrate_Bridge_ORQ_SERO_r00";

struct AfterRow
{
    QString label;
    QByteArray model;
    quint8 cut = OldHidFrame::WriteConfiguration;
    After after = After::OtherTabs;
    // The device's configuration; empty: outsideImage().
    QByteArray image;
};

const QList<AfterRow> &afterRows()
{
    static const QList<AfterRow> table = [] {
        QList<AfterRow> out;
        const QList<QByteArray> radios{"ORQ_SERO_r00", "PULSA2_868_r_10", "PYRA_868",     "ZENTA_868",
                                       "PULSX_PS_r20", "ORQ_PULSIO_LoRa", "ORQ_HOPR_r00"};
        const QList<QByteArray> embedded{"ORQ_HOPR_r00", "ORQ_SEROLW_r00"};
        // A mode no tab shows goes back as read, the radio of the tab in view with
        // it: that radio holds channel 600, which its box cannot show.
        out << AfterRow{QStringLiteral("ORQ_SERO_r00 in a mode no tab shows, channel 600: Write with no edit "
                                       "pending, then an edit of the tab in view written"),
                        "ORQ_SERO_r00", OldHidFrame::WriteConfiguration, After::EditInView,
                        withBytes(modelNamed("ORQ_SERO_r00").first.bytes,
                                {{2, 3}, {3, 30}, {4, 5}, {5, 0x25}, {6, 0x08}, {7, 0x02}, {8, 0x58}})};
        out << AfterRow{QStringLiteral("ORQ_SERO_r00 in a mode no tab shows, channel 600: Write with no edit "
                                       "pending, then the tabs"),
                        "ORQ_SERO_r00", OldHidFrame::WriteConfiguration, After::OtherTabs, out.last().image};
        for (const OldModel &m : models()) {
            const QByteArray model(m.page.model);
            if (hasTabs(m))
                out << AfterRow{model + ": Write with no edit pending, then the tabs",
                                model, OldHidFrame::WriteConfiguration, After::OtherTabs};
            if (radios.contains(model))
                out << AfterRow{model + ": rate one step on and written, pending; the rate back and written",
                                model, OldHidFrame::WriteConfiguration, After::RateBack};
            // A restore reads the device again once answered; an embedded Write's
            // answer shows nothing new, so it has no such row.
            if (embedded.contains(model) && hasButton(m, "pushButton_DefaultConfiguration"))
                out << AfterRow{model + ": a box stepped while a restore is pending", model,
                                OldHidFrame::RestoreDefaults, After::EditMeanwhile};
        }
        return out;
    }();
    return table;
}

// The rate list of the radio panel the page shows.
QComboBox *shownRates(QWidget *page)
{
    for (OldRadioPanel *panel : page->findChildren<OldRadioPanel *>()) {
        if (panel->isVisibleTo(page))
            return panel->findChild<QComboBox *>(QStringLiteral("_comboBoxBaudrate"));
    }
    return nullptr;
}

// Each of `others` clicked, then the tab in view before: what a Write with no edit sends.
QByteArray thereAndBack(QTabWidget *tabs, const QList<int> &others, const OldGenHidDevice &device,
                        QAbstractButton *write)
{
    const int shown = tabs->currentIndex();
    for (const int tab : others)
        userClicksTab(tabs, tab);
    userClicksTab(tabs, shown);
    return writtenBy(device, write);
}

} // namespace

void TestOldBehindCut::init()
{
    freshBus();
}

void TestOldBehindCut::cleanup()
{
    noHandleLeft();
}

void TestOldBehindCut::behindCut_data()
{
    addShardRows(rows());
}

void TestOldBehindCut::behindCut()
{
    QFETCH(int, row);
    const Row &r = rows().at(row);
    const OldModel &m = modelNamed(r.model.constData());
    const Page &p = m.page;
    const int from = fieldsFrom(m);
    // The page's one edit with the bytes it sets, for the rows that type nothing.
    const OneEdit *one = r.before.box || r.edit.box ? nullptr : oneEditOf(p.model);

    // What a restore leaves: the factory image the page knows, or one it reads.
    const QByteArray defaults = defaultsOf(m);
    // What the device holds once the rest is answered, and after a Write with no
    // edit: what it held, or its defaults after a restore.
    const QByteArray heldWanted = r.cut == OldHidFrame::RestoreDefaults ? defaults : r.image;
    const auto cutStarter = [&r](QWidget *page, QAbstractButton *write) {
        return r.cut == OldHidFrame::WriteConfiguration ? write
               : r.cut == OldHidFrame::ResetCounters    ? buttonStarting(page, "pushButton_RAZ")
                                                        : buttonStarting(page, "pushButton_DefaultConfiguration");
    };

    // The same steps with nothing cut and nothing started meanwhile: what the two
    // Writes send then.
    QString stepped;
    QString done;
    QByteArray untouchedWhole;
    QByteArray editedWhole;
    {
        Run whole(p);
        Image image = m.first;
        image.bytes = r.image;
        QVERIFY(whole.plug(image, [&defaults](OldGenHidDevice *d) { d->setDefaultConfiguration(defaults); }));
        auto *write = whole.find<QAbstractButton>(QLatin1String(p.writeButton));
        edit(whole.page(), r.before, QString());
        QAbstractButton *starts = cutStarter(whole.page(), write);
        QVERIFY(starts);
        press(starts);
        // A page that reads everything again after a restore clears its result, as at attaching.
        done = whole.result();
        QVERIFY2(done == QLatin1String("OK") || (done.isEmpty() && r.cut == OldHidFrame::RestoreDefaults),
                 qPrintable(done));
        untouchedWhole = writtenBy(*whole.device(), write);
        QCOMPARE(whole.result(), QStringLiteral("OK"));
        if (one && !canEdit(whole.page(), one->edit))
            one = nullptr;
        stepped = r.edit.box || one ? QString() : boxToStep(whole.page());
        if (one)
            QVERIFY2(makeEdit(whole.page(), one->edit), one->edit.control);
        else
            edit(whole.page(), r.edit, stepped);
        editedWhole = writtenBy(*whole.device(), write);
        QCOMPARE(whole.result(), QStringLiteral("OK"));
    }

    Live live(m, r.image, defaults);
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    OldGenHidDevice &device = live.device;
    MainWindow &w = live.w;
    ModalHelper &boxes = live.boxes;
    QPointer<MainWindowOld> old = live.start();
    QWidget *page = live.page;
    QAbstractButton *write = live.write;
    QLabel *result = live.result;
    QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 5000);
    QTabWidget *tabs = modeTabs(page);
    const int readTab = tabs ? tabs->currentIndex() : -1;

    // The operation whose request is cut.
    edit(page, r.before, QString());
    QAbstractButton *starts = cutStarter(page, write);
    QVERIFY(starts);
    const int before = device.requests().size();
    device.busyMidRequest(qMax(1, p.reports / 2), PauseMs);
    press(starts);
    QCOMPARE(result->text(), OldPageCycle::pendingResult());
    QVERIFY(old->requestCut());

    // The other operation, while the device still waits for the rest.
    QVERIFY2(device.isBusyMidRequest(), "the device takes reports again already: the machine is too slow");
    const QStringList shown = shownValues(page);
    const int writes = FakeHidBus::writeCalls();
    const int requests = device.requests().size();
    const int held = device.heldReports();
    switch (r.behind) {
    case Behind::Write:
        press(write);
        break;
    case Behind::OtherTabWrite: {
        QVERIFY(tabs);
        const int other = otherTabOf(tabs, r.otherTab);
        QVERIFY(other >= 0);
        userClicksTab(tabs, other);
        press(write);
        break;
    }
    case Behind::Reset:
        press(buttonStarting(page, "pushButton_RAZ"));
        break;
    case Behind::Restore:
        press(buttonStarting(page, "pushButton_DefaultConfiguration"));
        break;
    case Behind::Read:
        if (OldEmbeddedPage *embedded = attachedEmbedded(old))
            embedded->readConfiguration();
        else
            old->pageCycle()->readConfiguration();
        break;
    }
    // Nothing of it went out, nor was tried: no report was offered to the device.
    QCOMPARE(FakeHidBus::writeCalls(), writes);
    QCOMPARE(device.requests().size(), requests);
    QCOMPARE(device.heldReports(), held);
    QCOMPARE(result->text(), OldPageCycle::pendingResult());
    QCOMPARE(w.statusBar()->currentMessage(), OldPageCycle::behindCutText());
    // Whatever tab shows, the values are those of the operation that was cut.
    QCOMPARE(shownValues(page), shown);
    if (tabs && tabs->currentIndex() != readTab)
        userClicksTab(tabs, readTab);

    // The poll sends the rest once the device takes reports again.
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), done, PauseMs + 5000);
    const QList<QByteArray> &got = device.requests();
    QVERIFY(got.size() > before);
    QCOMPARE(int(quint8(got.at(before).at(1))), int(r.cut));
    for (int i = before + 1; i < got.size(); ++i) {
        const quint8 command = quint8(got.at(i).at(1));
        QVERIFY2(command == OldHidFrame::ReadConfiguration || command == OldHidFrame::ReadMeasurement
                     || command == OldHidFrame::ReadIdentity,
                 qPrintable(QStringLiteral("request after the rest: %1").arg(hex(got.at(i)))));
    }
    if (!r.heldAfterCut.isEmpty())
        QCOMPARE(bytesAt(device.configuration(), r.heldAfterCut), wantedAt(r.heldAfterCut));
    else
        QCOMPARE(hex(device.configuration().mid(from)), hex(heldWanted.mid(from)));

    // A Write with no edit sends what it sends with nothing cut; after a Write it
    // changes no byte of the device (a reset or a restore may leave the page's own
    // values to write).
    const QByteArray holds = device.configuration();
    const QByteArray untouched = writtenBy(device, write);
    QCOMPARE(result->text(), QStringLiteral("OK"));
    QCOMPARE(hex(untouched.mid(from)), hex(untouchedWhole.mid(from)));
    if (r.cut == OldHidFrame::WriteConfiguration)
        QCOMPARE(hex(device.configuration().mid(from)), hex(holds.mid(from)));
    // After a restore the page writes what it shows, which may keep some of what it read.
    const QByteArray written = r.cut == OldHidFrame::RestoreDefaults ? withBytes(heldWanted, keptOverRestore(p.model))
                                                                     : heldWanted;
    if (!r.before.box)
        QCOMPARE(hex(device.configuration().mid(from)), hex(written.mid(from)));

    // An edited Write changes only the edit: what it sends with nothing cut.
    if (one)
        QVERIFY2(makeEdit(page, one->edit), one->edit.control);
    else
        edit(page, r.edit, stepped);
    const QByteArray edited = writtenBy(device, write);
    QCOMPARE(result->text(), QStringLiteral("OK"));
    QCOMPARE(hex(edited.mid(from)), hex(editedWhole.mid(from)));
    if (!r.heldAfterEdit.isEmpty())
        QCOMPARE(bytesAt(device.configuration(), r.heldAfterEdit), wantedAt(r.heldAfterEdit));
    else if (one)
        QCOMPARE(hex(device.configuration().mid(from)), hex(withBytes(written, one->edit.bytes).mid(from)));
    QCOMPARE(boxes.count(), 0);
}

void TestOldBehindCut::afterCut_data()
{
    addShardRows(afterRows());
}

// Once the rest of a cut request is answered the page is as after the same request
// answered at once: what the next Writes send is what they send with nothing cut.
void TestOldBehindCut::afterCut()
{
    QFETCH(int, row);
    const AfterRow &r = afterRows().at(row);
    const OldModel &m = modelNamed(r.model.constData());
    const Page &p = m.page;
    const int from = fieldsFrom(m);
    const OneEdit *one = oneEditOf(p.model);
    const QByteArray image = r.image.isEmpty() ? withBytes(outsideImage(m), one ? one->image : Bytes()) : r.image;
    const QByteArray defaults = m.second.bytes;
    const auto starter = [&r](QWidget *page, QAbstractButton *write) {
        return r.cut == OldHidFrame::WriteConfiguration ? write
                                                        : buttonStarting(page, "pushButton_DefaultConfiguration");
    };

    // The same steps with nothing cut.
    QString done;
    QList<QByteArray> wholeWrites;
    QList<int> tabsWritten;
    int wholeBoxes = 0;
    {
        Run whole(p);
        Image plugged = m.first;
        plugged.bytes = image;
        QVERIFY(whole.plug(plugged, [&defaults](OldGenHidDevice *d) { d->setDefaultConfiguration(defaults); }));
        auto *write = whole.find<QAbstractButton>(QLatin1String(p.writeButton));
        QComboBox *rates = r.after == After::RateBack ? shownRates(whole.page()) : nullptr;
        if (r.after == After::RateBack) {
            QVERIFY(rates);
            QTest::keyClick(rates, Qt::Key_Down);
        }
        press(starter(whole.page(), write));
        done = whole.result();
        if (r.after == After::EditInView) {
            QTest::keyClick(whole.find<QComboBox>(QLatin1String(SeroSerialRate)), Qt::Key_Down);
            wholeWrites << writtenBy(*whole.device(), write);
        }
        if (r.after == After::RateBack) {
            QTest::keyClick(rates, Qt::Key_Up);
            wholeWrites << writtenBy(*whole.device(), write);
        }
        if (r.after == After::OtherTabs) {
            QTabWidget *tabs = modeTabs(whole.page());
            tabsWritten = otherTabs(tabs);
            QVERIFY(!tabsWritten.isEmpty());
            wholeWrites << thereAndBack(tabs, tabsWritten, *whole.device(), write);
            for (const int tab : qAsConst(tabsWritten)) {
                userClicksTab(tabs, tab);
                wholeWrites << writtenBy(*whole.device(), write);
            }
        }
        // A Write from another tab may warn of that tab's own values.
        wholeBoxes = whole.boxes().count();
    }

    Live live(m, image, defaults);
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    live.start();
    QWidget *page = live.page;
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    QComboBox *rates = r.after == After::RateBack ? shownRates(page) : nullptr;
    if (r.after == After::RateBack)
        QTest::keyClick(rates, Qt::Key_Down);
    // Chosen while the page takes edits.
    const QString toStep = r.after == After::EditMeanwhile ? boxToStep(page) : QString();
    live.device.busyMidRequest(qMax(1, p.reports / 2), PauseMs);
    press(starter(page, live.write));
    QCOMPARE(live.result->text(), OldPageCycle::pendingResult());
    QSpinBox *stepped = nullptr;
    int edited = 0;
    if (r.after == After::EditMeanwhile) {
        // The page takes no edit while the rest waits: the step is taken by nobody.
        stepped = page->findChild<QSpinBox *>(toStep);
        QVERIFY(stepped);
        QVERIFY(!stepped->isEnabled());
        edited = stepped->value();
        userEdit(stepped, 0);
        QCOMPARE(stepped->value(), edited);
    }
    QTRY_COMPARE_WITH_TIMEOUT(live.result->text(), done, PauseMs + 5000);
    if (stepped)
        QCOMPARE(stepped->value(), edited);
    // A Write with no edit left the device as it was, byte by byte.
    if (r.cut == OldHidFrame::WriteConfiguration && r.after != After::RateBack)
        QCOMPARE(hex(live.device.configuration().mid(from)), hex(image.mid(from)));

    QList<QByteArray> writes;
    if (r.after == After::EditInView) {
        QTest::keyClick(page->findChild<QComboBox *>(QLatin1String(SeroSerialRate)), Qt::Key_Down);
        writes << writtenBy(live.device, live.write);
    }
    if (r.after == After::RateBack) {
        QTest::keyClick(rates, Qt::Key_Up);
        writes << writtenBy(live.device, live.write);
    }
    if (r.after == After::OtherTabs) {
        QTabWidget *tabs = modeTabs(page);
        writes << thereAndBack(tabs, tabsWritten, live.device, live.write);
        // From the tab read, the device holds what it held (a mode no tab shows is the
        // tab's once the user clicked it).
        if (r.image.isEmpty())
            QCOMPARE(hex(live.device.configuration().mid(from)), hex(image.mid(from)));
        for (const int tab : qAsConst(tabsWritten)) {
            userClicksTab(tabs, tab);
            writes << writtenBy(live.device, live.write);
        }
    }
    QCOMPARE(writes.size(), wholeWrites.size());
    for (int i = 0; i < writes.size(); ++i)
        QCOMPARE(hex(writes.at(i).mid(from)), hex(wholeWrites.at(i).mid(from)));
    QCOMPARE(live.boxes.count(), wholeBoxes);
}

QTEST_MAIN(TestOldBehindCut)
#include "tst_oldbehindcut.moc"
