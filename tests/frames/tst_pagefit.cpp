#include <QtTest>

#include <functional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolBox>

#include "support/OfflineFactories.h"
#include "support/Artifacts.h"
#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "app/WdgPickOrq.h"
#include "app/WdgPickOrqDevice.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/TestShard.h"

// Every catalogue row opened offline fits the main window at its smallest size, in
// every language: the window does not grow, and no label, button or combo shows less
// than its text, on any tab.
class TestPageFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRowFits_data();
    void everyRowFits();
    void scrollsOnlyAsAWhole_data();
    void scrollsOnlyAsAWhole();
    void multiCounterPanelsFit_data();
    void multiCounterPanelsFit();
    void gatewayWarningFits_data();
    void gatewayWarningFits();
    void pickerCardsFit_data();
    void pickerCardsFit();
    void defaultShowsAValue_data();
    void defaultShowsAValue();
    void cleanup();

private:
    // What the checks of every row found on one opening of its page.
    struct RowFaults
    {
        QStringList cut;
        QStringList bars;
        QStringList empty;
        QSize after;
    };

    MainWindow *window(const QString &language);
    OrqObject *open(const QString &language, int row);
    bool rowFaults(const QString &language, int row, RowFaults *found);

    QHash<QString, RowFaults> m_rowFaults;

    SettingsSandbox *m_settings = nullptr;
    ModalHelper *m_modal = nullptr;
    MainWindow *m_window = nullptr;
    QString m_language;
};

namespace {

const QSize Smallest(1281, 840);

QString plain(QString text)
{
    // A mnemonic's ampersand takes no room; a doubled one shows one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Width a control needs to show its whole text; 0 when it has none to show.
int neededWidth(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap() || label->text().isEmpty()
            || !label->pixmap(Qt::ReturnByValue).isNull())
            return 0;
        return label->minimumSizeHint().width();
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        auto *button = static_cast<QAbstractButton *>(w);
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return 0;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return fm.horizontalAdvance(plain(button->text())) + icon
            + 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return 0;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.currentText = combo->currentText();
        opt.frame = combo->hasFrame();
        // Measured as the combo measures its items.
        QSize text(fm.boundingRect(combo->currentText()).width(), fm.height());
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            text.rwidth() += combo->iconSize().width() + 4;
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, combo).width();
    }
    return 0;
}

// Controls shown now whose width is below what their text needs.
QStringList cutControls(QWidget *top)
{
    QStringList cut;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top))
            continue;
        const int needed = neededWidth(w);
        if (needed > 0 && w->width() < needed) {
            const QString text = qobject_cast<QComboBox *>(w)
                ? static_cast<QComboBox *>(w)->currentText()
                : w->property("text").toString();
            cut << QStringLiteral("%1 %2 \"%3\" %4 < %5")
                       .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text)
                       .arg(w->width())
                       .arg(needed);
        }
    }
    return cut;
}

// Word-wrapped labels shown lower than their lines need, or wider than the widget
// that holds them.
QStringList shortLabels(QWidget *top)
{
    QStringList cut;
    for (QLabel *label : top->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(top) || !label->wordWrap() || label->text().isEmpty())
            continue;
        const int needed = label->heightForWidth(label->width());
        const QWidget *parent = label->parentWidget();
        if (label->height() < needed || label->geometry().right() >= parent->width())
            cut << QStringLiteral("QLabel %1 \"%2\" %3x%4 needs %5 high in %6 wide")
                       .arg(label->objectName(), label->text())
                       .arg(label->width())
                       .arg(label->height())
                       .arg(needed)
                       .arg(parent->width());
    }
    return cut;
}

// A function's rows are shared out between the suite's shards; one whose rows all
// went to other shards does not run in this one.
void skipIfNoRow(int rows)
{
    if (rows == 0)
        QSKIP("every row of this function runs in another shard");
}

// One row a language and catalogue row whose model number the filter takes (this
// shard's share of them).
void addRows(const std::function<bool(quint32)> &takes, const QStringList &languages = {"en", "fr"})
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("row");
    const OrqList *list = OrqList::instance();
    int ordinal = 0;
    int rows = 0;
    for (const QString &language : languages) {
        for (int i = 0; i < list->count(); ++i) {
            if (!takes(list->orqTypeAt(i)) || !inShard(ordinal++))
                continue;
            // The tag as it always was: a single language goes without its name.
            const QString tag = QString::asprintf("%u/%u/0x%x/%u", list->orqTypeAt(i), list->orqSubTypeAt(i),
                                                  unsigned(list->minRevAt(i)), list->nebTypeAt(i));
            QTest::newRow(qPrintable(languages.size() > 1 ? language + QLatin1Char(' ') + tag : tag)) << language << i;
            ++rows;
        }
    }
    skipIfNoRow(rows);
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // A list sized to its items may have resized itself in those events and asked its
    // layout again: the sizes measured are the layouts' answer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Scroll areas of the page that show a bar they need not: any sideways bar (the page
// fits the window's width), and any bar of a scroll area inside another one, since the
// outer one already scrolls the page as a whole.
QStringList needlessBars(QWidget *page, QWidget *top)
{
    QStringList bars;
    for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
        if (!area->isVisibleTo(top))
            continue;
        bool nested = false;
        for (QWidget *up = area->parentWidget(); up && up != page; up = up->parentWidget())
            nested = nested || qobject_cast<QScrollArea *>(up);
        const bool across = area->horizontalScrollBar()->isVisibleTo(top);
        const bool down = area->verticalScrollBar()->isVisibleTo(top);
        if (across || (nested && down)) {
            const QWidget *in = area->widget();
            bars << QStringLiteral("%1 %2 (%3) %4x%5 holds %6x%7%8%9")
                        .arg(QLatin1String(area->metaObject()->className()), area->objectName(),
                             area->parentWidget() ? area->parentWidget()->objectName() : QString())
                        .arg(area->viewport()->width())
                        .arg(area->viewport()->height())
                        .arg(in ? in->minimumSizeHint().width() : 0)
                        .arg(in ? in->minimumSizeHint().height() : 0)
                        .arg(across ? QStringLiteral(" across") : QString(),
                             nested ? QStringLiteral(" nested") : QString());
        }
    }
    return bars;
}

using Check = std::function<QStringList()>;

// A tab widget or a toolbox: a stack of pages of which one shows at a time.
struct Stack
{
    QTabWidget *tabs = nullptr;
    QToolBox *box = nullptr;

    int count() const { return tabs ? tabs->count() : box->count(); }
    int current() const { return tabs ? tabs->currentIndex() : box->currentIndex(); }
    void show(int i) const { tabs ? tabs->setCurrentIndex(i) : box->setCurrentIndex(i); }
    bool enabled(int i) const { return tabs ? tabs->isTabEnabled(i) : box->isItemEnabled(i); }
    QWidget *page(int i) const { return tabs ? tabs->widget(i) : box->widget(i); }
    QString text(int i) const { return tabs ? tabs->tabText(i) : box->itemText(i); }
};

// Runs each check on the shown pages, then on each page of each tab widget and toolbox
// shown, those inside pages included; a check's faults go to the list of the same rank.
void visitTabs(QWidget *root, QWidget *top, const QList<QStringList *> &faults, const QString &where,
               const QList<Check> &checks)
{
    settle();
    for (int k = 0; k < checks.size(); ++k) {
        for (const QString &c : checks.at(k)()) {
            const QString fault = where + QLatin1Char(' ') + c;
            if (!faults.at(k)->contains(fault))
                faults.at(k)->append(fault);
        }
    }
    QList<Stack> stacks;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            stacks.append({tabs, nullptr});
        else if (auto *box = qobject_cast<QToolBox *>(w))
            stacks.append({nullptr, box});
    }
    for (const Stack &stack : stacks) {
        QWidget *self = stack.tabs ? static_cast<QWidget *>(stack.tabs) : stack.box;
        if (!self->isVisibleTo(top))
            continue;
        // Only the stacks directly under root's shown part; nested ones come with
        // their page.
        bool nested = false;
        for (QWidget *up = self->parentWidget(); up && up != root; up = up->parentWidget())
            nested = nested || qobject_cast<QTabWidget *>(up) || qobject_cast<QToolBox *>(up);
        if (nested)
            continue;
        const int was = stack.current();
        for (int i = 0; i < stack.count(); ++i) {
            if (!stack.enabled(i))
                continue;
            stack.show(i);
            visitTabs(stack.page(i), top, faults, where + QLatin1Char('/') + stack.text(i), checks);
        }
        stack.show(was);
    }
}

// Lists on the page that are offered but show none of their items.
QStringList emptyCombos(QWidget *page, QWidget *top)
{
    QStringList empty;
    for (QComboBox *combo : page->findChildren<QComboBox *>()) {
        if (combo->isVisibleTo(top) && combo->isEnabled() && combo->count() > 0
            && combo->currentIndex() < 0)
            empty << QStringLiteral("%1 empty, offers \"%2\"")
                         .arg(combo->objectName(), combo->itemText(0));
    }
    return empty;
}

} // namespace

void TestPageFit::initTestCase()
{
    AppStartup::setIdentity();
    AppStartup::applyLook();
    m_settings = new SettingsSandbox;
    // Boxes an offline page may raise (a default file's warning) are closed.
    m_modal = new ModalHelper;
}

void TestPageFit::cleanupTestCase()
{
    delete m_window;
    delete m_modal;
    delete m_settings;
}

MainWindow *TestPageFit::window(const QString &language)
{
    if (m_window && m_language == language)
        return m_window;
    delete m_window;
    QSettings().setValue(QStringLiteral("Language"), language);
    m_window = new MainWindow(nullptr, offlineFactories());
    m_language = language;
    m_window->show();
    return m_window;
}

void TestPageFit::everyRowFits_data()
{
    addRows([](quint32) { return true; });
}

OrqObject *TestPageFit::open(const QString &language, int row)
{
    const OrqList *list = OrqList::instance();
    // The picker offers the models reporting 96 on the card of 32.
    const int orqType = list->orqTypeAt(row) == 96 ? 32 : int(list->orqTypeAt(row));

    MainWindow *w = window(language);
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    w->resize(Smallest);
    settle();
    if (w->size() != Smallest)
        return nullptr;
    auto *picker = w->findChild<WdgPickOrq *>();
    if (!picker)
        return nullptr;
    emit picker->OnOrqPicked(orqType, int(list->orqSubTypeAt(row)), list->minRevAt(row),
                             int(list->nebTypeAt(row)));
    settle();
    return w->currentPage();
}

// Opens the row's page once and runs on it, tab by tab, the checks of every function
// that looks at a freshly opened row: the other functions take what this opening found.
bool TestPageFit::rowFaults(const QString &language, int row, RowFaults *found)
{
    const QString key = language + QLatin1Char('/') + QString::number(row);
    const auto seen = m_rowFaults.constFind(key);
    if (seen != m_rowFaults.constEnd()) {
        *found = *seen;
        return true;
    }
    QPointer<OrqObject> page = open(language, row);
    if (!page)
        return false;
    MainWindow *w = m_window;
    if (w->size() != Smallest)
        return false;

    // Pictures for a reviewer, on request.
    if (qEnvironmentVariableIsSet("ORQ_PAGEFIT_PNG"))
        Artifacts::grab(w, QStringLiteral("fit_%1").arg(QString::fromLatin1(QTest::currentDataTag()))
                               .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")),
                                        QStringLiteral("_")));

    RowFaults faults;
    visitTabs(page, w, {&faults.cut, &faults.bars, &faults.empty}, QString(),
              {[w] { return cutControls(w); }, [&page, w] { return needlessBars(page, w); },
               [&page, w] { return emptyCombos(page, w); }});
    faults.after = w->size();
    m_rowFaults.insert(key, faults);
    *found = faults;
    return true;
}

void TestPageFit::everyRowFits()
{
    QFETCH(QString, language);
    QFETCH(int, row);

    RowFaults found;
    QVERIFY(rowFaults(language, row, &found));
    QCOMPARE(found.after, Smallest);
    QVERIFY2(found.cut.isEmpty(), qPrintable(found.cut.join(QStringLiteral("\n"))));
}

void TestPageFit::scrollsOnlyAsAWhole_data()
{
    addRows([](quint32) { return true; });
}

void TestPageFit::scrollsOnlyAsAWhole()
{
    QFETCH(QString, language);
    QFETCH(int, row);
    QVERIFY(row >= 0);

    RowFaults found;
    QVERIFY(rowFaults(language, row, &found));
    QVERIFY2(found.bars.isEmpty(), qPrintable(found.bars.join(QStringLiteral("\n"))));
}

void TestPageFit::multiCounterPanelsFit_data()
{
    addRows([](quint32 orqType) { return orqType == 32 || orqType == 96; });
}

// The multi-counter opens with most of its threshold and calibration panels hidden:
// its analog inputs and each sensor choice show them, and the page still fits.
void TestPageFit::multiCounterPanelsFit()
{
    QFETCH(QString, language);
    QFETCH(int, row);

    QPointer<OrqObject> page = open(language, row);
    QVERIFY(page);
    MainWindow *w = m_window;

    const QString analog = QCoreApplication::translate("OrqOmnix", "Analog 4-20 mA");
    for (int input = 1; input <= 4; ++input) {
        auto *mode = page->findChild<QComboBox *>(QStringLiteral("input%1_EvtMode").arg(input));
        if (mode && mode->isEnabled() && mode->findText(analog) >= 0)
            mode->setCurrentIndex(mode->findText(analog));
    }
    auto *sensors = page->findChild<QComboBox *>(QStringLiteral("SensorSelection_ComboBox"));
    QVERIFY(sensors);
    QStringList faults;
    for (int i = 0; i < sensors->count(); ++i) {
        sensors->setCurrentIndex(i);
        settle();
        if (qEnvironmentVariableIsSet("ORQ_PAGEFIT_PNG"))
            Artifacts::grab(w, QStringLiteral("panels_%1_%2")
                                   .arg(QString::fromLatin1(QTest::currentDataTag()))
                                   .arg(i)
                                   .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")),
                                            QStringLiteral("_")));
        const QString where = sensors->currentText();
        visitTabs(page, w, {&faults, &faults}, where,
                  {[w] { return cutControls(w); }, [&page, w] { return needlessBars(page, w); }});
        QCOMPARE(w->size(), Smallest);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
}

void TestPageFit::gatewayWarningFits_data()
{
    addRows([](quint32 orqType) { return orqType == 6; });
}

// The first Modbus gateway on LoRaWAN warns, in two long lines, of a statement period too
// short for its frames: the warning shows whole and the page still fits.
void TestPageFit::gatewayWarningFits()
{
    QFETCH(QString, language);
    QFETCH(int, row);
    if (OrqList::instance()->nebTypeAt(row) != 5)
        QSKIP("no warning off LoRaWAN");

    QPointer<OrqObject> page = open(language, row);
    QVERIFY(page);
    MainWindow *w = m_window;
    // Three frames, two of them radio frames, read; then a statement every 6 minutes.
    const QList<QByteArray> frames = {QByteArray::fromHex("011110000702"),
                                      QByteArray::fromHex("830264000702"),
                                      QByteArray::fromHex("040300000901")};
    QList<OrqParam> list;
    for (int i = 0; i < 49; ++i)
        list << OrqParam(quint8(15 + i), i < frames.size() ? frames.at(i) : QByteArray(6, '\0'),
                         quint8(0));
    page->setValues(list);
    auto *minutes = page->findChild<QSpinBox *>(QStringLiteral("spinBox_MmSp1M"));
    auto *hours = page->findChild<QSpinBox *>(QStringLiteral("spinBox_MmSp1H"));
    QVERIFY(minutes && hours);
    minutes->setValue(6);
    hours->setValue(0);
    minutes->setValue(6);
    settle();
    auto *warning = page->findChild<QLabel *>(QStringLiteral("label_Warning"));
    QVERIFY(warning);
    if (!warning->isVisibleTo(w))
        QSKIP("this revision does not warn of that period");
    if (qEnvironmentVariableIsSet("ORQ_PAGEFIT_PNG"))
        Artifacts::grab(w, QStringLiteral("gateway_warning_%1")
                               .arg(QString::fromLatin1(QTest::currentDataTag()))
                               .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")),
                                        QStringLiteral("_")));
    QVERIFY2(warning->height() >= warning->heightForWidth(warning->width()),
             qPrintable(QStringLiteral("%1 high, needs %2 at width %3")
                            .arg(warning->height())
                            .arg(warning->heightForWidth(warning->width()))
                            .arg(warning->width())));
    QStringList faults;
    visitTabs(page, w, {&faults, &faults}, QStringLiteral("warning"),
              {[w] { return cutControls(w); }, [&page, w] { return needlessBars(page, w); }});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    QCOMPARE(w->size(), Smallest);
}

void TestPageFit::pickerCardsFit_data()
{
    QTest::addColumn<QString>("language");
    int ordinal = 0;
    int rows = 0;
    for (const char *language : {"en", "fr"}) {
        if (!inShard(ordinal++))
            continue;
        QTest::newRow(language) << QString::fromLatin1(language);
        ++rows;
    }
    skipIfNoRow(rows);
}

// Each card of the start page's picker shows its whole title, description, reference
// and lists for every row it offers, at the window's smallest size.
void TestPageFit::pickerCardsFit()
{
    QFETCH(QString, language);
    MainWindow *w = window(language);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->resize(Smallest);
    settle();
    QCOMPARE(w->size(), Smallest);
    auto *picker = w->findChild<WdgPickOrq *>();
    QVERIFY(picker);
    auto *area = picker->findChild<QScrollArea *>();
    QVERIFY(area);
    // Cards past the first screen are built once the picker has been painted.
    QTRY_COMPARE(picker->findChildren<WdgPickOrqDevice *>().size(), 31);
    settle();

    QStringList faults;
    const auto look = [&](WdgPickOrqDevice *card) {
        settle();
        const QString where = card->findChild<QLabel *>(QStringLiteral("label_orqName"))->text();
        QStringList found = cutControls(card) + shortLabels(card);
        if (card->width() > area->viewport()->width())
            found << QStringLiteral("card %1 wide in %2").arg(card->width()).arg(area->viewport()->width());
        for (const QString &f : qAsConst(found)) {
            const QString fault = where + QLatin1Char(' ') + f;
            if (!faults.contains(fault))
                faults << fault;
        }
    };
    for (WdgPickOrqDevice *card : picker->findChildren<WdgPickOrqDevice *>()) {
        auto *technologies = card->findChild<QComboBox *>(QStringLiteral("comboBox_technologies"));
        auto *subTypes = card->findChild<QComboBox *>(QStringLiteral("comboBox_subType"));
        auto *versions = card->findChild<QComboBox *>(QStringLiteral("comboBox_version"));
        QVERIFY(technologies && subTypes && versions);
        const int wasTechnology = technologies->currentIndex();
        for (int t = 0; t < technologies->count(); ++t) {
            technologies->setCurrentIndex(t);
            for (int s = 0; s < subTypes->count(); ++s) {
                subTypes->setCurrentIndex(s);
                for (int v = 0; v < versions->count(); ++v) {
                    versions->setCurrentIndex(v);
                    look(card);
                }
            }
        }
        technologies->setCurrentIndex(wasTechnology);
    }
    if (qEnvironmentVariableIsSet("ORQ_PAGEFIT_PNG"))
        Artifacts::grab(w, QStringLiteral("picker_%1").arg(language));
    QCOMPARE(w->size(), Smallest);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
}

void TestPageFit::defaultShowsAValue_data()
{
    addRows([](quint32) { return true; }, {QStringLiteral("en")});
}

// A row opened from the picker shows its default configuration: every list the page
// offers holds one of its items, on every tab. Its page is opened again in French: a
// default that only a first opening shows is seen there.
void TestPageFit::defaultShowsAValue()
{
    QFETCH(QString, language);
    QFETCH(int, row);

    QStringList empty;
    for (const QString &opening : {language, QStringLiteral("fr")}) {
        RowFaults found;
        QVERIFY(rowFaults(opening, row, &found));
        for (const QString &fault : found.empty)
            empty << opening + QLatin1Char(' ') + fault;
    }
    empty.removeDuplicates();
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(QStringLiteral("\n"))));
}

void TestPageFit::cleanup()
{
    // Back to the start page for the next row, whatever this one found.
    if (!m_window || !m_window->currentPage())
        return;
    QPointer<OrqObject> page = m_window->currentPage();
    auto *close = m_window->findChild<QPushButton *>(QStringLiteral("pushButton_close"));
    QVERIFY(close);
    close->click();
    QTRY_VERIFY(!m_window->currentPage());
    QTRY_VERIFY(!page);
}

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
