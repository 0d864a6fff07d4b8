#include <QtTest>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBox>
#include <QToolButton>
#include <QTranslator>

#include <functional>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "support/Artifacts.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The pages of the old window, in English and in French, as a plugged device
// brings it up: each text a label, button, check box, combo, group box or tab
// shows fits the room its widget gives it, nothing is cut by the widgets around
// it, and no layout gets less than it needs. The room is measured with the
// widget's own font and style, so the check holds whatever fonts the machine has.
// Each state is also saved as a picture for a reviewer.
class TestOldTextFit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wholeTexts_data();
    void wholeTexts();
    void frenchTitles_data();
    void frenchTitles();

private:
    void bringUp(quint16 productId, int reports, bool french, const QByteArray &identity = QByteArray());

    QTranslator *french = nullptr;
    MainWindowOld *window = nullptr;
    OldGenHidDevice *device = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

struct Model
{
    quint16 productId;
    int reports;
    const char *page;
    // A widget whose text cannot fit yet (empty: none).
    const char *notYet = "";
    // What the device's identity block says (empty: the emulator's own), and
    // what that state is called in the row name.
    QByteArray identity = QByteArray();
    const char *state = "";
};

// A ZENTA_r20 that says it has a LoRaWAN radio: its page shows the pairing group.
QByteArray loRaWanIdentity()
{
    QByteArray identity(41, '\0');
    identity[3] = 1;
    return identity;
}

// Every page of the old window.
const Model Models[] = {
    {0x01C7, 2, "page_ORQ_PULSA"},       {0x02E3, 3, "page_ORQ_PULSA_r2x"},   {0x0317, 3, "page_ORQ_PULSA4_r2x"},
    {0x0372, 4, "page_PULSA2_868_r_10"}, {0x0390, 3, "page_PULSX_PS_r20"},    {0x0344, 3, "page_ORQ_PULSIO_LoRa"},
    {0x0354, 6, "page_ORQ_SEROLW_r00"},
    // The first bridge's function list holds fixed names wider than the column its
    // tab leaves it, and the tab has no height to spare for a row of its own.
    {0x02B1, 5, "page_ORQ_SERO_r00", "comboBox_codeFunction_Master_ORQ_SERO_r00"},
    {0x0302, 5, "page_ORQ_HOPR_r00"},
    {0x0244, 3, "page_ORQ_PYRA"},
    {0x0314, 3, "page_ORQ_PYRA_r20"},
    {0x0324, 5, "page_ORQ_PYRA2D_r10"},
    {0x02A9, 3, "page_ORQ_ZENTA_r10"},
    {0x02AE, 4, "page_ORQ_PYRA_868"},
    {0x027C, 4, "page_ORQ_ZENTA_868"},
    {0x02AA, 5, "page_ORQ_ZENTA_r20"},
    {0x02AA, 5, "page_ORQ_ZENTA_r20", "", loRaWanIdentity(), " LoRaWAN"},
    {0x0222, 5, "page_ORQ_TENZO"},
    {0x0293, 5, "page_ORQ_TENZO_r20"},
};

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widest line of a text in a font.
int advance(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What a widget shows of its text: the text, the room the style leaves it, the
// width it needs and the rectangle it covers (widget coordinates). An empty
// text: nothing to check.
struct Shown
{
    QString text;
    int room = 0;
    int need = 0;
    QRect covers;
};

Shown labelText(const QLabel *label)
{
    Shown s;
    if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
        return s;
    s.text = label->text();
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(s.text))) {
        QTextDocument document;
        document.setHtml(s.text);
        s.text = document.toPlainText();
    }
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (align & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    else if (align & Qt::AlignRight)
        room.setRight(room.right() - indent);
    s.room = room.width();
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
        // Wrapped text has the width it is given; what it may lack is height.
        const QRect needed = metrics.boundingRect(room, int(align) | Qt::TextWordWrap, s.text);
        s.need = needed.height() <= room.height() ? 0 : s.room + 1;
        s.covers = needed & label->rect();
        return s;
    }
    s.need = advance(label->font(), s.text);
    const QSize size(qMin(s.need, room.width()), metrics.lineSpacing() * (s.text.count(QLatin1Char('\n')) + 1));
    // Above the capitals a line holds only accents: a label may lose that much.
    s.covers = QStyle::alignedRect(label->layoutDirection(), align, size, room)
                   .adjusted(0, metrics.ascent() - metrics.capHeight(), 0, 0)
               & label->rect();
    return s;
}

Shown buttonText(const QAbstractButton *button)
{
    Shown s;
    if (button->text().isEmpty())
        return s;
    s.text = button->text();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    } else {
        return Shown();
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // The icon comes first, four pixels before the text.
    s.need = advance(button->font(), s.text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
    s.room = room.width();
    s.covers = contents == QStyle::SE_PushButtonContents
                   ? button->rect()
                   : QRect(0, 0, room.left() + qMin(s.need, s.room), button->height()) & button->rect();
    return s;
}

// A combo shows one item at a time; the widest is the one that must fit.
Shown comboText(const QComboBox *combo)
{
    Shown s;
    if (combo->isEditable())
        return s;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.subControls = QStyle::SC_All;
    const QRect edit = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int need = advance(combo->font(), text)
                         + (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
        if (s.text.isEmpty() || need > s.need) {
            s.text = text;
            s.need = need;
        }
    }
    // The label is drawn one pixel in from each side of the edit field.
    s.room = edit.width() - 2;
    s.covers = combo->rect();
    return s;
}

Shown groupTitle(const QGroupBox *group)
{
    Shown s;
    if (group->title().isEmpty())
        return s;
    s.text = group->title();
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(group->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.state |= group->isChecked() ? QStyle::State_On : QStyle::State_Off;
    }
    if (group->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // The style sizes the title to its text, so what counts is what the box leaves of it.
    const QRect inside = label & group->rect();
    s.room = inside.width();
    s.need = label.width();
    // The whole box: its frame is cut when its parent is too small.
    s.covers = group->rect();
    return s;
}

// Whether a rectangle of `w` lies whole inside every widget it sits in, up to `top`.
QString cutBy(const QWidget *w, const QRect &rect, const QWidget *top)
{
    QRect r = rect;
    const QWidget *child = w;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r.translate(child->pos());
        if (!p->rect().contains(r))
            return nameOf(p);
        if (p == top)
            break;
        child = p;
    }
    return QString();
}

QStringList tabCuts(const QTabBar *bar)
{
    QStringList cuts;
    for (const QToolButton *arrow : bar->findChildren<QToolButton *>()) {
        if (arrow->isVisible())
            cuts << QStringLiteral("%1: tabs behind scroll arrows").arg(nameOf(bar->parentWidget()));
    }
    const bool vertical = bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast
                          || bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast;
    QStyleOptionTab option;
    option.initFrom(bar);
    option.shape = bar->shape();
    const int frame = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        const int need = advance(bar->font(), bar->tabText(i)) + frame;
        const int room = vertical ? tab.height() : tab.width();
        if (!bar->rect().contains(tab) || room < need)
            cuts << QStringLiteral("%1: tab \"%2\" needs %3, shows %4")
                        .arg(nameOf(bar->parentWidget()), bar->tabText(i))
                        .arg(need)
                        .arg(qMin(room, (tab & bar->rect()).width()));
    }
    return cuts;
}

// A widget that draws something of its own over what lies under it: a text, a
// picture, a field, a frame with a title.
bool isSolid(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QProgressBar *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
           || qobject_cast<const QTabBar *>(w) || qobject_cast<const QGroupBox *>(w)
           || qobject_cast<const QTabWidget *>(w);
}

// A widget that holds others of its own: a group box or a tab widget.
bool holdsOthers(const QWidget *w)
{
    return qobject_cast<const QGroupBox *>(w) || qobject_cast<const QTabWidget *>(w);
}

// Whether `w` is a part a control is made of (a spin box's field, a combo's list).
bool isPartOfControl(const QWidget *w, const QWidget *page)
{
    for (const QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget()) {
        if (isSolid(p) && !holdsOthers(p))
            return true;
    }
    return false;
}

// The part of `w` left visible by the widgets it sits in, in `top` coordinates.
QRect visibleRect(const QWidget *w, const QWidget *top)
{
    QRect r(w->mapTo(top, QPoint()), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapTo(top, QPoint()), p->size());
        if (p == top)
            break;
    }
    return r;
}

// How the shown widgets of `page` sit: each child within its parent's width, each
// control whole inside the widgets around it, and no control or group lying over
// another one.
QStringList placementFaults(QWidget *page, QWidget *top)
{
    QStringList faults;
    QList<QWidget *> solid;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->isWindow() || isPartOfControl(w, page))
            continue;
        const QWidget *parent = w->parentWidget();
        // What a scroll area holds may be wider than its view: that is what it scrolls.
        const bool scrolled = parent->parentWidget()
                              && qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (!scrolled && (w->x() < 0 || w->geometry().right() >= parent->width()))
            faults << QStringLiteral("%1: %2 wide from %3, in %4 of %5 wide")
                          .arg(nameOf(w))
                          .arg(w->width())
                          .arg(w->x())
                          .arg(nameOf(parent))
                          .arg(parent->width());
        if (!isSolid(w))
            continue;
        if (!holdsOthers(w)) {
            const QString cutter = cutBy(w, w->rect(), top);
            if (!cutter.isEmpty())
                faults << QStringLiteral("%1: cut by %2").arg(nameOf(w), cutter);
        }
        solid << w;
    }
    for (int i = 0; i < solid.size(); ++i) {
        for (int j = i + 1; j < solid.size(); ++j) {
            const QWidget *a = solid.at(i);
            const QWidget *b = solid.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect both = visibleRect(a, top) & visibleRect(b, top);
            if (!both.isEmpty())
                faults << QStringLiteral("%1 and %2 overlap at %3,%4 (%5x%6)")
                              .arg(nameOf(a), nameOf(b))
                              .arg(both.x())
                              .arg(both.y())
                              .arg(both.width())
                              .arg(both.height());
        }
    }
    return faults;
}

// What of `page` is cut in the state shown now.
QStringList cutsOf(QWidget *page, QWidget *top, const QWidget *logo, const QString &notYet)
{
    QStringList cuts;
    QList<QRect> covered; // shown texts and pictures, top coordinates
    for (QWidget *w : page->findChildren<QWidget *>()) {
        // Widgets without a name are held too.
        if (!w->isVisible() || (!notYet.isEmpty() && w->objectName() == notYet))
            continue;
        if (auto *bar = qobject_cast<QTabBar *>(w)) {
            cuts << tabCuts(bar);
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i))
                    covered << bar->tabRect(i).translated(bar->mapTo(top, QPoint()));
            }
            continue;
        }
        // A scroll bar of an area says its content does not fit.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            for (const QScrollBar *scroll : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
                if (scroll->isVisible())
                    cuts << QStringLiteral("%1: %2 content behind a scroll bar")
                                .arg(nameOf(area->parentWidget()),
                                     QLatin1String(scroll->orientation() == Qt::Horizontal ? "wide" : "tall"));
            }
        }
        if (w->layout()) {
            const QSize needed = w->layout()->totalMinimumSize();
            if (w->width() < needed.width() || w->height() < needed.height())
                cuts << QStringLiteral("%1: squeezed to %2x%3, its layout needs %4x%5")
                            .arg(nameOf(w))
                            .arg(w->width())
                            .arg(w->height())
                            .arg(needed.width())
                            .arg(needed.height());
        }
        Shown s;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            s = labelText(label);
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                covered << QRect(w->mapTo(top, QPoint()), w->size());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            s = buttonText(button);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            s = comboText(combo);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            s = groupTitle(group);
        }
        if (s.text.isEmpty())
            continue;
        covered << s.covers.translated(w->mapTo(top, QPoint()));
        if (s.need > s.room)
            cuts << QStringLiteral("%1: \"%2\" needs %3, has %4").arg(nameOf(w), s.text).arg(s.need).arg(s.room);
        const QString cutter = cutBy(w, s.covers, top);
        if (!cutter.isEmpty())
            cuts << QStringLiteral("%1: \"%2\" cut by %3").arg(nameOf(w), s.text, cutter);
    }
    cuts << placementFaults(page, top);
    if (logo && logo->isVisible()) {
        const QRect drawn(logo->mapTo(top, QPoint()), logo->size());
        for (const QRect &r : qAsConst(covered)) {
            if (drawn.intersects(r)) {
                cuts << QStringLiteral("the window's logo lies over the page at %1,%2").arg(r.x()).arg(r.y());
                break;
            }
        }
    }
    return cuts;
}

void settle()
{
    // Layouts are set on posted events; a list sized to its items may resize itself in
    // them and ask its layout again, so the last word is the layouts'.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Brings `w` into view inside `page`: each stack or tab widget on the way shows
// the page that holds it. Only the view changes; the page logic is not told.
void bringIntoView(QWidget *w, QWidget *page)
{
    for (QWidget *p = w; p && p != page; p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(p);
        } else {
            const QSignalBlocker quiet(stack);
            stack->setCurrentWidget(p);
        }
    }
    settle();
}

} // namespace

void TestOldTextFit::init()
{
    FakeHidBus::resetCounters();
    boxes = new ModalHelper;
}

void TestOldTextFit::cleanup()
{
    delete window;
    window = nullptr;
    delete device;
    device = nullptr;
    delete boxes;
    boxes = nullptr;
    if (french) {
        QCoreApplication::removeTranslator(french);
        delete french;
        french = nullptr;
    }
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldTextFit::bringUp(quint16 productId, int reports, bool inFrench, const QByteArray &identity)
{
    // The catalogue stays in place while the page runs: its logic translates too.
    if (inFrench) {
        french = new QTranslator;
        QVERIFY(french->load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
        QCoreApplication::installTranslator(french);
    }
    window = new MainWindowOld;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QByteArray configuration(1 + 8 * reports, '\0');
    configuration[1] = 2;
    device = plugOldDevice(window, productId, reports, configuration, identity);
    QVERIFY(window->isConnected());
    settle();
}

void TestOldTextFit::wholeTexts_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("inFrench");
    QTest::addColumn<QString>("notYet");
    QTest::addColumn<QByteArray>("identity");
    for (bool inFrench : {false, true}) {
        for (const Model &m : Models) {
            QTest::addRow("%s%s %s", m.page, m.state, inFrench ? "fr" : "en")
                << int(m.productId) << m.reports << QString::fromLatin1(m.page) << inFrench
                << QString::fromLatin1(m.notYet) << m.identity;
        }
    }
}

void TestOldTextFit::wholeTexts()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QString, page);
    QFETCH(bool, inFrench);
    QFETCH(QString, notYet);
    QFETCH(QByteArray, identity);
    bringUp(quint16(productId), reports, inFrench, identity);
    auto *stack = formWidget<QStackedWidget>(window, "stackedWidget");
    QWidget *shown = formWidget(window, page.toLatin1().constData());
    QCOMPARE(stack->currentWidget(), shown);
    // The window keeps the size its pages were drawn for.
    QCOMPARE(formWidget(window, "MainOldWidget")->size(), QSize(640, 450));
    QCOMPARE(stack->geometry(), QRect(0, 0, 640, 450));
    // The status bar shows only where the main window installs it.
    QVERIFY(!window->statusBar()->isVisible());
    const QWidget *logo = formWidget(window, "label_Logo");

    QStringList cuts;
    const QString picture =
        QStringLiteral("old_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    auto look = [&](const QString &state) {
        const QStringList found = cutsOf(shown, window, logo, notYet);
        for (const QString &cut : found) {
            const QString line = QStringLiteral("[%1] %2").arg(state, cut);
            if (!cuts.contains(line))
                cuts << line;
        }
        Artifacts::grab(window, picture + (state.isEmpty() ? QString() : QLatin1Char('_') + state));
    };
    look(QString());
    for (QStackedWidget *inner : shown->findChildren<QStackedWidget *>()) {
        for (int i = 0; i < inner->count(); ++i) {
            bringIntoView(inner->widget(i), shown);
            look(nameOf(inner->widget(i)));
        }
    }
    // A tool box shows one item at a time: each is looked at.
    for (QToolBox *box : shown->findChildren<QToolBox *>()) {
        for (int i = 0; i < box->count(); ++i) {
            {
                const QSignalBlocker quiet(box);
                box->setCurrentIndex(i);
            }
            settle();
            look(nameOf(box->widget(i)));
        }
    }
    QVERIFY2(cuts.isEmpty(), qPrintable(QLatin1Char('\n') + cuts.join(QLatin1Char('\n'))));
}

// Group titles of the English pages that French shows in French.
void TestOldTextFit::frenchTitles_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::newRow("PYRA_r20 threshold") << 0x0314 << 3 << "groupBox_Seuils_temperature_PYRA_r20"
                                        << QStringLiteral("Seuils de température");
    QTest::newRow("PYRA2D_r10 sensor 1") << 0x0324 << 5 << "groupBox_seuilsTemperature_S1_PYRA2D_r10"
                                         << QStringLiteral("Seuils sonde 1");
    QTest::newRow("PYRA2D_r10 sensor 2") << 0x0324 << 5 << "groupBox_seuilsTemperature_S2_PYRA2D_r10"
                                         << QStringLiteral("Seuils sonde 2");
}

void TestOldTextFit::frenchTitles()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QString, group);
    QFETCH(QString, title);
    bringUp(quint16(productId), reports, true);
    QCOMPARE(formWidget<QGroupBox>(window, group.toLatin1().constData())->title(), title);
}

QTEST_MAIN(TestOldTextFit)
#include "tst_oldtextfit.moc"
