/*
 * Drives the offline model picker through its own widgets: tests set the combos, click Open, and
 * compare the resulting signals and label texts with tables written here and with the catalogue.
 * Several tests share one picker that is built and shown before the first of them, so a choice
 * made in one test is still set in the next. Tests that need a fresh or unshown picker build their
 * own. Within a card, changing the technology refills the version combo, and title and emitted
 * revision follow the chosen version. Slots run in declaration order, which the check of the
 * constructed state relies on.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>

#include "app/WdgPickOrq.h"
#include "app/WdgPickOrqDevice.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"

using Pick = QList<int>; // orqType, orqSubType, orqRev, nebType

// The offline model picker as the catalogue fills it: its cards, each card's combo
// chain and what Open emits.
class TestPickOrq : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void picturesWhenSeen();
    void cards_data();
    void cards();
    void everyChoiceIsOneCatalogueRow();
    void omnixSubTypes();
    void titleFollowsVersion();
    void openUntouched();
    void otherTechnologyRefills();
    void repeatedRowChangesNothing();
    void newModelAddsCardAtBottom();

private:
    QList<WdgPickOrqDevice *> cardList() const;
    // Shared by the tests that go through cardList(). It has no parent, so cleanupTestCase() has
    // to delete it.
    WdgPickOrq *m_picker = nullptr;
};

namespace {

// Searches the card's children by object name, so the names must match those in the card's form.
// An unknown name gives null, and the callers use the result unchecked.
QComboBox *combo(QWidget *card, const char *name)
{
    return card->findChild<QComboBox *>(QLatin1String(name));
}

QLabel *label(QWidget *card, const char *name)
{
    return card->findChild<QLabel *>(QLatin1String(name));
}

QString title(QWidget *card)
{
    return label(card, "label_orqName")->text();
}

// Version items as the card builds them from its revisions.
QStringList versionItems(const QStringList &versions)
{
    QStringList items;
    for (int i = 0; i < versions.size(); ++i) {
        // The last version has no upper bound: {"1.0.0", "1.0.1"} gives "≥ 1.0.0 and < 1.0.1"
        // followed by "≥ 1.0.1".
        QString text = QStringLiteral("\u2265 ") + versions.at(i);
        if (i + 1 < versions.size())
            text += QStringLiteral(" and < ") + versions.at(i + 1);
        items << text;
    }
    return items;
}

// Clicks Open and returns the four emitted values in the order given at Pick. The spy lives just
// for this click, so earlier presses are not counted. Unless the signal fires exactly once the
// result is empty, which equals no expected pick and so fails the caller's comparison.
Pick pressOpen(WdgPickOrqDevice *card)
{
    QSignalSpy spy(card, &WdgPickOrqDevice::OnOrqPicked);
    card->findChild<QPushButton *>(QStringLiteral("pushButton_OpenOrq"))->click();
    if (spy.count() != 1)
        return Pick();
    Pick p;
    for (const QVariant &v : spy.first())
        p << v.toInt();
    return p;
}

} // namespace

void TestPickOrq::initTestCase()
{
    m_picker = new WdgPickOrq(nullptr);
    // Cards past the first screen are built once the picker has been painted.
    m_picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_picker));
    // The test tables hold 31 models. Waiting here means later tests can index cardList() without
    // caring about the delayed building.
    QTRY_COMPARE(cardList().size(), 31);
}

void TestPickOrq::cleanupTestCase()
{
    delete m_picker;
}

void TestPickOrq::picturesWhenSeen()
{
    // A card out of sight decodes no picture: start-up shows its window first.
    WdgPickOrq picker(nullptr);
    // A small window keeps the last card well below the visible part, so that it can be checked
    // before and after scrolling.
    picker.resize(700, 400);
    // Only the cards of a first screen are built before the window is painted.
    QList<WdgPickOrqDevice *> cards = picker.findChildren<WdgPickOrqDevice *>();
    QCOMPARE(cards.size(), 4);
    // Until then the card shows the form's small placeholder.
    const auto hasPicture = [](WdgPickOrqDevice *card) {
        // The longer side identifies the real picture, because a decoded one is scaled until that
        // side is 192 pixels. The shorter side depends on the image.
        const QPixmap p =
            card->findChild<QLabel *>(QStringLiteral("label_pixmap"))->pixmap(Qt::ReturnByValue);
        return qMax(p.width(), p.height()) == 192;
    };
    for (WdgPickOrqDevice *card : cards)
        QVERIFY(!hasPicture(card));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    WdgPickOrqDevice *first = cards.first();
    QTRY_VERIFY(hasPicture(first));
    // The others join the list once the window is on screen, in the catalogue's order.
    QTRY_COMPARE(picker.findChildren<WdgPickOrqDevice *>().size(), 31);
    const QList<WdgPickOrqDevice *> all = picker.findChildren<WdgPickOrqDevice *>();
    // The cards built before the first paint must stay the same objects at the head of the list.
    // Later ones are appended and do not replace them.
    QCOMPARE(all.mid(0, 4), cards);
    WdgPickOrqDevice *last = all.last();
    QTRY_VERIFY(last->isVisible());
    // Being visible in Qt's sense is not enough: the card is shown inside the scroll area but lies
    // outside the viewport, so it has not been painted and still has its placeholder.
    QVERIFY(!hasPicture(last));
    // Pending layout requests are handled first, because ensureWidgetVisible() scrolls by the
    // card's current geometry. With a stale position the card could stay out of sight and the wait
    // below would time out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    picker.findChild<QScrollArea *>(QStringLiteral("scrollArea"))->ensureWidgetVisible(last);
    QTRY_VERIFY(hasPicture(last));
}

// Reads the cards from the layout, so an index here is the position on screen. The tests rely on
// that when they ask for card 0, 7 or 11. Layout items that are not cards are skipped.
QList<WdgPickOrqDevice *> TestPickOrq::cardList() const
{
    QList<WdgPickOrqDevice *> cards;
    QLayout *layout = m_picker->findChild<QWidget *>(QStringLiteral("widget_devices"))->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto *card = qobject_cast<WdgPickOrqDevice *>(layout->itemAt(i)->widget()))
            cards << card;
    return cards;
}

void TestPickOrq::cards_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("orqType");
    QTest::addColumn<QString>("name");
    // nebType: versions of its first sub-type, technologies separated by "/".
    QTest::addColumn<QString>("technologies");

    const QString nivo = "0.0.1,1.0.0,1.0.9,1.2.0";
    const QString zair = "0.0.1,1.0.0,1.0.6,1.0.7,1.0.9";
    // Rows stand in the order of the cards, and technologies in the order of their combo. For
    // BARYXP, "14:1.0.0,1.1.0" is the fifth and last entry: technology 14 at combo index 4, with
    // two versions.
    const struct { int orqType; const char *name; QString techs; } rows[] = {
        {25, "ZENTAX", "5:1.0.0,1.0.1,1.0.7,1.0.8/4:1.0.0,1.0.1,1.0.8/3:1.0.0,1.0.1,1.0.8/13:1.0.0,1.0.1,1.0.7,1.0.8/14:2.0.0,2.2.0,2.3.0,3.0.0"},
        {19, "NUDRA4", "5:0.0.1,1.0.0,1.0.6/3:0.0.1,1.0.0/4:0.0.1,1.0.0/11:1.0.2/13:1.0.9/14:2.0.0"},
        {18, "PYRAxP", "5:0.0.1,1.0.0,1.0.3,1.0.6/3:0.0.1,1.0.0,1.0.3/4:0.0.1,1.0.0,1.0.3,1.0.6/11:1.0.0,1.0.3/13:1.0.6/14:1.1.0"},
        {26, "BARYXP", "5:0.0.1/4:0.0.1/3:0.0.1/13:0.0.1/14:1.0.0,1.1.0"},
        {6, "RAILMOD", "3:3.2.0,3.2.3/4:3.2.0,3.2.3/5:3.0.0,3.2.3,3.3.5,3.3.7,3.3.C/11:3.3.7"},
        {33, "RAILMOD_V2", "14:4.0.0"},
        {30, "HUB", "14:0.0.1"},
        {32, "OMNIX", "14:1.0.0,1.1.0"},
        {22, "ZENTAAIR", "5:" + zair + "/4:" + zair + "/3:" + zair + "/13:1.0.7,1.0.9/14:2.0.0"},
        {21, "KRION", "3:0.0.1,1.0.7/4:0.0.1,1.0.7/5:0.0.1,1.0.7,1.1.0/13:1.0.7,1.1.0/14:2.0.0,2.1.0"},
        {16, "NIVO", "3:" + nivo + "/4:" + nivo + "/5:" + nivo},
        {31, "NUDRA1", "14:1.0.0,1.1.0,1.2.0"},
        {24, "HUMO", "3:1.0.0,1.0.4,1.0.8,1.1.0/4:1.0.0,1.0.4,1.0.8,1.1.0/5:1.0.0,1.0.4,1.0.8/11:1.1.0"},
        {29, "MANO", "3:1.0.0,1.0.1/4:1.0.0,1.0.1/5:1.0.0,1.0.1/14:2.0.0"},
        {28, "GREX", "14:1.0.0"},
        {34, "THERV", "14:1.0.0"},
        {35, "ZENTAB", "14:1.0.0"},
        {37, "BATIV", "13:1.0.0"},
        {38, "HOPR", "14:1.0.0"},
        {17, "RAILD21", "3:1.3.3,1.4.0/4:1.3.3,1.4.0/5:1.3.3,1.4.0,1.5.0,1.5.6/11:1.5.0"},
        {14, "RAILD44", "3:1.3.0,1.4.0/4:1.3.0,1.4.0/5:1.3.0,1.4.0,1.5.0,1.5.6/11:1.5.0"},
        {11, "RAILD80", "3:1.2.0,1.4.0/4:1.2.0,1.4.0/5:1.2.0,1.4.0,1.5.0,1.5.6/11:1.5.0"},
        {15, "RAILD88", "3:1.3.0,1.4.0/4:1.3.0,1.4.0/5:1.3.0,1.4.0,1.5.0,1.5.6/11:1.5.0"},
        {9, "RAILD160", "3:1.0.0,1.2.0,1.4.0/4:1.0.0,1.2.0,1.4.0/5:1.1.0,1.2.0,1.4.0,1.5.0,1.5.6/11:1.5.0"},
        {3, "PYRAxD", "3:7.0.0/4:7.0.0/5:7.0.0"},
        {8, "ZENTA indoor | outdoor", "3:5.0.0/4:5.0.0/5:5.0.0"},
        {13, "RAILDIO8-GPS", "5:1.2.2"},
        {12, "RAILDIO16-GPS", "5:1.2.2"},
        {39, "VIZO-QBAR", "14:1.0.0"},
        {40, "QUIRO", "14:1.0.0"},
        {41, "AGREL", "14:1.0.0"},
    };
    int index = 0;
    for (const auto &r : rows) {
        // The position in the tag counts from one while the index column counts from zero, so "1
        // ZENTAX" checks card 0.
        QTest::newRow(qPrintable(QString("%1 %2").arg(index + 1).arg(r.name)))
            << index << r.orqType << QString(r.name) << r.techs;
        ++index;
    }
}

// Each card: its model, its technologies in order, each technology's versions, and
// the state after construction (first technology, newest version).
void TestPickOrq::cards()
{
    QFETCH(int, index);
    QFETCH(int, orqType);
    QFETCH(QString, name);
    QFETCH(QString, technologies);

    const QList<WdgPickOrqDevice *> cards = cardList();
    QCOMPARE(cards.size(), 31);
    WdgPickOrqDevice *card = cards.at(index);
    QCOMPARE(int(card->orqType()), orqType);

    QComboBox *tech = combo(card, "comboBox_technologies");
    QComboBox *version = combo(card, "comboBox_version");
    const QStringList techEntries = technologies.split('/');

    // After construction: the first technology and its newest version.
    QCOMPARE(tech->currentIndex(), 0);
    QCOMPARE(version->currentIndex(), version->count() - 1);

    QStringList expectedTechTexts;
    // The expected text comes from the same function the application offers for technology names,
    // so this checks which technologies are listed and in what order, not how they are worded.
    for (const QString &entry : techEntries)
        expectedTechTexts << OrqObject::technologyName(entry.section(':', 0, 0).toUInt());
    QStringList techTexts;
    for (int i = 0; i < tech->count(); ++i)
        techTexts << tech->itemText(i);
    QCOMPARE(techTexts, expectedTechTexts);

    for (int t = 0; t < techEntries.size(); ++t) {
        // For the first entry this changes nothing, as index 0 is already current, so the checks
        // below then see the list as construction left it. Later entries make the card refill its
        // versions.
        tech->setCurrentIndex(t);
        const QStringList versions = techEntries.at(t).section(':', 1).split(',');
        QStringList items;
        for (int i = 0; i < version->count(); ++i)
            items << version->itemText(i);
        QCOMPARE(items, versionItems(versions));
        // A refill selects the newest version, which is the last item, whatever was selected
        // before.
        QCOMPARE(version->currentIndex(), versions.size() - 1);
        // With a single version there is nothing to choose and the combo is disabled, as for
        // BARYXP on technology 5.
        QCOMPARE(version->isEnabled(), versions.size() >= 2);
        const bool subTypeShown = orqType == 32;
        // isHidden() reads the widget's own flag, so the answer does not depend on whether the
        // window around it is shown.
        QCOMPARE(!combo(card, "comboBox_subType")->isHidden(), subTypeShown);
        QCOMPARE(!label(card, "label_subType")->isHidden(), subTypeShown);
    }

    // The title can change with the version, so the name in the table is compared at the oldest
    // version of the first technology. Model 31, for example, is titled NUDRA1 there and PLEX1
    // from 1.1.0 on.
    tech->setCurrentIndex(0);
    version->setCurrentIndex(0);
    QCOMPARE(title(card), "ORQ-" + name);
}

// Walking every technology, sub-type and version of every card reaches each catalogue
// row exactly once, shows that row's texts and picture, and Open emits that row.
void TestPickOrq::everyChoiceIsOneCatalogueRow()
{
    const OrqList *list = OrqList::instance();
    // Maps the four values a press emits to the catalogue row they stand for. Two rows with equal
    // values would share one entry and lower the size checked below.
    QMap<Pick, int> rows;
    for (int i = 0; i < list->count(); ++i) {
        // Rows of model 96 sit on the card of model 32 and open as 32, so the key is folded the
        // same way. Without this those picks would find no row.
        const int orqType = list->orqTypeAt(i) == 96 ? 32 : int(list->orqTypeAt(i));
        rows.insert({orqType, int(list->orqSubTypeAt(i)), int(list->minRevAt(i)),
                     int(list->nebTypeAt(i))}, i);
    }
    QCOMPARE(rows.size(), 196);

    QSignalSpy relayed(m_picker, &WdgPickOrq::OnOrqPicked);
    // Rows already opened. Refusing repeats and comparing the final size with the number of rows
    // together prove a one-to-one match.
    QSet<int> reached;
    int presses = 0;
    // Pictures are decoded once a card is painted: bring each card into sight.
    m_picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_picker));
    // Cards past the first screen join the list once it is on screen.
    QTRY_VERIFY(cardList().last()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto *scroll = m_picker->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(scroll);
    for (WdgPickOrqDevice *card : cardList()) {
        QComboBox *tech = combo(card, "comboBox_technologies");
        QComboBox *sub = combo(card, "comboBox_subType");
        QComboBox *version = combo(card, "comboBox_version");
        scroll->ensureWidgetVisible(card);
        QTRY_COMPARE(qMax(label(card, "label_pixmap")->pixmap(Qt::ReturnByValue).width(),
                          label(card, "label_pixmap")->pixmap(Qt::ReturnByValue).height()),
                     192);
        for (int t = 0; t < tech->count(); ++t) {
            tech->setCurrentIndex(t);
            // Counts are read again on each pass because an outer choice refills the inner combos.
            // Cards that hide the sub-type combo are walked too, so it needs at least one item
            // there or their rows would not be reached.
            for (int s = 0; s < sub->count(); ++s) {
                sub->setCurrentIndex(s);
                for (int v = 0; v < version->count(); ++v) {
                    version->setCurrentIndex(v);
                    const Pick pick = pressOpen(card);
                    ++presses;
                    // A press that did not emit exactly once gives an empty pick, which fails here
                    // and prints zeros, since value() returns 0 for a missing element.
                    QVERIFY2(rows.contains(pick), qPrintable(QString("no row for %1,%2,%3,%4")
                        .arg(pick.value(0)).arg(pick.value(1)).arg(pick.value(2)).arg(pick.value(3))));
                    const int row = rows.value(pick);
                    QVERIFY2(!reached.contains(row), "row reached twice");
                    reached << row;
                    QCOMPARE(pick.at(0), int(card->orqType()));
                    QCOMPARE(label(card, "label_orqDescription")->text(), list->descriptionAt(row));
                    // fullName() takes the technology before the revision, the reverse of their
                    // order in a pick.
                    QCOMPARE(label(card, "label_ref")->text(),
                             OrqObject::fullName(pick[0], pick[1], pick[3], pick[2]));
                    QCOMPARE(title(card), "ORQ-" + OrqObject::orqName(pick[0], pick[1], pick[2]));
                    const QPixmap pixmap = label(card, "label_pixmap")->pixmap(Qt::ReturnByValue);
                    QVERIFY(!pixmap.isNull());
                    QCOMPARE(qMax(pixmap.width(), pixmap.height()), 192);
                }
            }
        }
    }
    QCOMPARE(reached.size(), 196);
    // The picker passes every press on unchanged.
    QCOMPARE(relayed.count(), presses);
}

void TestPickOrq::omnixSubTypes()
{
    WdgPickOrqDevice *card = cardList().at(7);
    QComboBox *sub = combo(card, "comboBox_subType");
    QComboBox *version = combo(card, "comboBox_version");
    // Earlier tests may have left another choice on this shared card, so its technology is set
    // first.
    combo(card, "comboBox_technologies")->setCurrentIndex(0);

    // openRev is the newest version of the sub-type, because a refill selects the last one. Each
    // part takes one hexadecimal digit: 1.4.1 opens as 0x141.
    const struct { const char *name; int subType; QStringList versions; int openRev; } expected[] = {
        {"Generic", 0, {"1.0.0", "1.1.0"}, 0x110},
        {"PLEX4", 1, {"1.1.0"}, 0x110},
        {"1QX8", 2, {"1.1.0"}, 0x110},
        {"2QX8", 3, {"1.1.0", "1.4.1"}, 0x141},
        {"HUMO1", 4, {"2.0.0"}, 0x200},
        {"PLEX1", 5, {"2.0.0"}, 0x200},
    };
    QCOMPARE(sub->count(), 6);
    for (int s = 0; s < 6; ++s) {
        const auto &e = expected[s];
        QCOMPARE(sub->itemText(s), QString(e.name));
        sub->setCurrentIndex(s);
        QStringList items;
        for (int i = 0; i < version->count(); ++i)
            items << version->itemText(i);
        QCOMPARE(items, versionItems(e.versions));
        // The first sub-type is listed as "Generic" but titled with the model's own name. The
        // others lend their own name to the title.
        QCOMPARE(title(card), QStringLiteral("ORQ-") + (s == 0 ? "OMNIX" : e.name));
        // Rows reported as model 96 still open as model 32.
        QCOMPARE(pressOpen(card), Pick({32, e.subType, e.openRev, 14}));
    }
}

// The product name can depend on the revision alone: card 11 stays model 31 throughout, yet its
// title changes between the first and second version.
void TestPickOrq::titleFollowsVersion()
{
    WdgPickOrqDevice *card = cardList().at(11);
    QCOMPARE(int(card->orqType()), 31);
    QComboBox *version = combo(card, "comboBox_version");
    QCOMPARE(version->count(), 3);
    const char *titles[] = {"ORQ-NUDRA1", "ORQ-PLEX1", "ORQ-PLEX1"};
    for (int v = 0; v < 3; ++v) {
        version->setCurrentIndex(v);
        QCOMPARE(title(card), QString(titles[v]));
    }
}

void TestPickOrq::openUntouched()
{
    // This picker is never shown, so the first card must work before any paint. Its defaults are
    // technology 5 at its newest version 1.0.8, which is 0x108 or 264.
    WdgPickOrq picker(nullptr);
    QSignalSpy spy(&picker, &WdgPickOrq::OnOrqPicked);
    QWidget *devices = picker.findChild<QWidget *>(QStringLiteral("widget_devices"));
    auto *first = qobject_cast<WdgPickOrqDevice *>(devices->layout()->itemAt(0)->widget());
    first->findChild<QPushButton *>(QStringLiteral("pushButton_OpenOrq"))->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), QVariantList({25, 0, 264, 5}));
}

void TestPickOrq::otherTechnologyRefills()
{
    WdgPickOrqDevice *card = cardList().at(0);
    QComboBox *tech = combo(card, "comboBox_technologies");
    QComboBox *version = combo(card, "comboBox_version");
    tech->setCurrentIndex(0);
    // Starting from the oldest version makes the later jump to index 3 meaningful: the selection
    // cannot have been carried over from the first technology.
    version->setCurrentIndex(0);
    QCOMPARE(pressOpen(card), Pick({25, 0, 0x100, 5}));

    // Index 4 is technology 14, whose versions run from 2.0.0 to 3.0.0.
    tech->setCurrentIndex(4);
    QCOMPARE(version->count(), 4);
    QCOMPARE(version->currentIndex(), 3);
    QCOMPARE(version->currentText(), QStringLiteral("\u2265 3.0.0"));
    QCOMPARE(pressOpen(card), Pick({25, 0, 0x300, 14}));
}

// A row already on the card leaves it as it was: no refresh, first texts kept.
void TestPickOrq::repeatedRowChangesNothing()
{
    // A card on its own, with a model number that none of the picker's cards use. addVariant()
    // takes revision, technology and sub-type in that order, unlike the order Open emits.
    WdgPickOrqDevice card(nullptr, 50, 0, 0x100);
    card.addVariant(0x100, 5, 0, "first", ":/orq/imgs/ORQ_NIVO.png");
    card.addVariant(0x101, 5, 0, "second", ":/orq/imgs/ORQ_NIVO.png");
    QComboBox *tech = combo(&card, "comboBox_technologies");
    QComboBox *version = combo(&card, "comboBox_version");
    // Moves off the newest version, so that a refresh would be noticed by the selection jumping
    // back to the end.
    version->setCurrentIndex(0);
    QCOMPARE(label(&card, "label_orqDescription")->text(), QStringLiteral("first"));

    // A refill of the technology combo would change its current index and be counted here. The
    // overload has to be named because the signal also exists with a text argument.
    QSignalSpy techSpy(tech, qOverload<int>(&QComboBox::currentIndexChanged));
    card.addVariant(0x100, 5, 0, "replaced", ":/orq/imgs/ORQ_HUMO.png");
    QCOMPARE(techSpy.count(), 0);
    QCOMPARE(version->count(), 2);
    QCOMPARE(version->currentIndex(), 0);
    QCOMPARE(label(&card, "label_orqDescription")->text(), QStringLiteral("first"));

    // A new revision refreshes the card, which lands on the newest one.
    card.addVariant(0x102, 5, 0, "third", ":/orq/imgs/ORQ_NIVO.png");
    QCOMPARE(version->count(), 3);
    QCOMPARE(version->currentIndex(), 2);
    QCOMPARE(label(&card, "label_orqDescription")->text(), QStringLiteral("third"));
    QCOMPARE(pressOpen(&card), Pick({50, 0, 0x102, 5}));
}

// Covers both ways a row can arrive: for a model that has a card already, and for a new one.
void TestPickOrq::newModelAddsCardAtBottom()
{
    WdgPickOrq picker(nullptr);
    QSignalSpy spy(&picker, &WdgPickOrq::OnOrqPicked);
    picker.addDevice(25, 0, 0x400, 5, "more ZENTAX", OrqList::unknownImage());
    picker.addDevice(60, 0, 0x100, 14, "new model", OrqList::unknownImage());
    QLayout *layout = picker.findChild<QWidget *>(QStringLiteral("widget_devices"))->layout();
    // One more than the 31 catalogue cards: the row for model 25 joined its existing card and
    // model 60 got a new one. The picker is never shown, so the count also requires the cards that
    // otherwise wait for the first paint.
    QCOMPARE(layout->count(), 32);
    auto *last = qobject_cast<WdgPickOrqDevice *>(layout->itemAt(31)->widget());
    QCOMPARE(int(last->orqType()), 60);
    QCOMPARE(pressOpen(last), Pick({60, 0, 0x100, 14}));
    // The added card's press reaches the picker's own signal too, so it is connected like the
    // others.
    QCOMPARE(spy.count(), 1);

    auto *first = qobject_cast<WdgPickOrqDevice *>(layout->itemAt(0)->widget());
    // Revision 0x400 is newer than 1.0.8, so the refreshed first card has it selected without any
    // combo being touched.
    QCOMPARE(pressOpen(first), Pick({25, 0, 0x400, 5}));
}

QTEST_MAIN(TestPickOrq)
#include "tst_pickorq.moc"
