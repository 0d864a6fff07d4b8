#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "widgets/toolBoxVelto.h"

// The toolbox of a page that scrolls as a whole: its open item gets the room its
// content needs, even when that content grows later, and never scrolls on its own.
class TestToolBox : public QObject
{
    Q_OBJECT
private slots:
    void openItemTakesItsRoom_data();
    void openItemTakesItsRoom();
    void growsWithItsContent();
};

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QScrollArea *areaOf(QWidget *item)
{
    return qobject_cast<QScrollArea *>(item->parentWidget()->parentWidget());
}

bool scrolls(QWidget *item)
{
    QScrollArea *area = areaOf(item);
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
}

// An item of rows of text, the first ones as wide as asked.
QWidget *item(int rows, int width, QWidget **hidden = nullptr)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    for (int i = 0; i < rows; ++i) {
        auto *label = new QLabel(QStringLiteral("row %1").arg(i));
        label->setMinimumWidth(width);
        layout->addWidget(label);
    }
    if (hidden) {
        auto *group = new QGroupBox(QStringLiteral("More"));
        auto *inner = new QVBoxLayout(group);
        for (int i = 0; i < 12; ++i)
            inner->addWidget(new QLabel(QStringLiteral("more %1").arg(i)));
        group->hide();
        layout->addWidget(group);
        *hidden = group;
    }
    return w;
}

// A page as the device pages build it: a scroll area of its own around the toolbox.
struct Page
{
    QScrollArea area;
    toolBoxVelto *box = new toolBoxVelto;

    Page()
    {
        auto *contents = new QWidget;
        auto *layout = new QVBoxLayout(contents);
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        layout->addWidget(box);
        layout->addStretch();
        area.setWidgetResizable(true);
        area.setWidget(contents);
        area.resize(300, 200);
    }
};

} // namespace

void TestToolBox::openItemTakesItsRoom_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("open");
    // Rows enough for a default toolbox to scroll the item, widths beyond its hint.
    QTest::newRow("tall") << 30 << 100 << 0;
    QTest::newRow("wide") << 2 << 900 << 0;
    QTest::newRow("wide item closed") << 2 << 900 << 1;
    QTest::newRow("tall second") << 30 << 100 << 1;
}

void TestToolBox::openItemTakesItsRoom()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, open);

    Page page;
    QWidget *first = item(rows, width);
    QWidget *second = item(rows, 50);
    page.box->addItem(first, QStringLiteral("First"));
    page.box->addItem(second, QStringLiteral("Second"));
    page.box->setCurrentIndex(open);
    page.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    settle();

    QWidget *shown = page.box->widget(open);
    QVERIFY(!scrolls(shown));
    QVERIFY(areaOf(shown)->viewport()->height() >= shown->minimumSizeHint().height());
    // Every item asks for the widest one's width, so opening another does not jump.
    QVERIFY(page.box->width() >= width);
}

void TestToolBox::growsWithItsContent()
{
    Page page;
    QWidget *more = nullptr;
    QWidget *first = item(3, 100, &more);
    page.box->addItem(first, QStringLiteral("First"));
    page.box->addItem(item(3, 100), QStringLiteral("Second"));
    page.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    settle();
    const int before = page.box->height();

    more->show();
    settle();
    QVERIFY(page.box->height() > before);
    QVERIFY(!scrolls(first));
    // The page scrolls as a whole instead.
    QVERIFY(page.area.verticalScrollBar()->isVisible());
}

QTEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"
