/*
 * Checks two page-hosting widgets, WdgOrq for a page with a device link and WdgOrqVirtual for a
 * page without one, through the same child widget names. Most tests build a frame and a page, join
 * them with setOrq, then read labels and press buttons found by object name. The header, container
 * and close button tests need no device behind the link, while the device command test puts an
 * emulated one there and follows parameter 10 through it. A page without a parent of its own is
 * deleted by the test before its frame goes.
 */
#include <QtTest>

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>

#include "support/Artifacts.h"
#include "catalogue/FrameHeader.h"
#include "catalogue/OrqList.h"
#include "catalogue/WdgOrq.h"
#include "catalogue/WdgOrqVirtual.h"
#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"

// The frames around a live and an offline device page: header, container, buttons.
class TestPageFrames : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots in this order and calls each _data slot first to fill the rows of the
    // test that shares its name.
    void emptyFrame_data();
    void emptyFrame();
    void identity_data();
    void identity();
    void closeButton_data();
    void closeButton();
    void liveButtonsRunDeviceCommands();
    void liveButtonsWithoutPage();
    void offlineButtonsAlwaysSignal();
    void secondPageIgnored();
    void deletedPageIsForgotten();
    void headerPicture_data();
    void headerPicture();
};

namespace {

// The search goes through all descendants, so once a page is attached its own labels are searched
// too. Callers use the result unchecked and rely on the name being there.
QLabel *label(QWidget *frame, const char *name)
{
    return frame->findChild<QLabel *>(QLatin1String(name));
}

QPushButton *button(QWidget *frame, const char *name)
{
    return frame->findChild<QPushButton *>(QLatin1String(name));
}

// ReturnByValue selects the overload that returns a QPixmap rather than a pointer; a label without
// a picture gives a null image.
QImage shown(QWidget *frame)
{
    return label(frame, "label_image")->pixmap(Qt::ReturnByValue).toImage();
}

// A live page as the factories hand it over: a link and a known identity.
OrqObject *livePage(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType)
{
    // No emulated device stands behind this link, so tests that use this page must not press
    // Default, Reload or Apply while it is alive.
    auto *comm = new EmulatorComm(nullptr, 'u');
    comm->open();
    return new OrqObject(comm, orqType, orqSubType, orqRev, nebType, 0x105, 0, 0);
}

// The two frame classes convert to QWidget but not to each other, so one branch needs the cast to
// give the expression a type. The frame has no parent and belongs to the caller.
QWidget *makeFrame(bool live)
{
    return live ? static_cast<QWidget *>(new WdgOrq) : new WdgOrqVirtual;
}

// The link kind counts only for a live frame; anything else is taken to be a WdgOrqVirtual.
void attach(QWidget *frame, OrqObject *page, LinkKind kind = LinkKindUsbSerial)
{
    if (auto *f = qobject_cast<WdgOrq *>(frame))
        f->setOrq(page, kind);
    else
        qobject_cast<WdgOrqVirtual *>(frame)->setOrq(page);
}

// A page that records what the base hands it and sends what the test sets.
class RecordingPage : public OrqObject
{
public:
    using OrqObject::OrqObject;
    QList<OrqParam> toSend;
    // One entry for each setValues call, so the size tells how many times values were handed to
    // the page.
    QList<QList<OrqParam>> received;
    void setValues(QList<OrqParam> &params) override { received.append(params); }
    void getValues() override { addParams(toSend); }
};

} // namespace

void TestPageFrames::emptyFrame_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("WdgOrq") << true;
    QTest::newRow("WdgOrqVirtual") << false;
}

void TestPageFrames::emptyFrame()
{
    QFETCH(bool, live);
    QScopedPointer<QWidget> frame(makeFrame(live));
    QCOMPARE(label(frame.data(), "label_DeviceName")->text(), QStringLiteral("ORQ"));
    QVERIFY(label(frame.data(), "label_DeviceDescription")->text().isEmpty());
    QVERIFY(label(frame.data(), "label_DeviceTech")->text().isEmpty());
    // The program icon, brought down to the header's height.
    const QImage icon = shown(frame.data());
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.height(), 50);
    // Images of different formats do not compare equal, so the expected one takes the format that
    // the label's pixmap came back in.
    QCOMPARE(icon, QImage(":/MainWindow/img/velto_icon.png")
                       .scaledToHeight(50, Qt::SmoothTransformation)
                       .convertToFormat(icon.format()));
}

void TestPageFrames::identity_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("orqSubType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<int>("nebType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("tech");
    QTest::addColumn<QString>("picture"); // empty: the program icon stays

    QTest::newRow("live ZENTAX on LoRaWAN")
        << true << 25 << 0 << 0x108 << 5 << "ORQ/LW8-ZENTAX" << "Temperature humidity monitoring"
        << "LoRaWAN (QK8)" << ":/orq/imgs/ORQ_ZENTAAIR.png";
    // The revision is decimal here: 828 is 0x33C, whose digits 3, 3 and C are those in the tag.
    QTest::newRow("live RAILMOD 3.3.C")
        << true << 6 << 0 << 828 << 5 << "ORQ/LW8-RAILMOD" << "Gateway RTU Modbus Master (RS485)"
        << "LoRaWAN (QK8)" << ":/orq/imgs/ORQ_LW8_RAILMOD_profil.png";
    QTest::newRow("offline HUMO1")
        << false << 32 << 4 << 0x200 << 14 << "ORQ/HUMO1" << "Water Leakage Detection"
        << "LoraWAN/Sigfox (Bidirectional)" << ":/orq/imgs/ORQ_OMNIX.png";
    // Same model and revision as the first row, but network 11 instead of 5: name and technology
    // are still expected, while the description is empty and the picture stays.
    QTest::newRow("offline model without catalogue row")
        << false << 25 << 0 << 0x108 << 11 << "ORQ/SFWW-ZENTAX" << "" << "Sigfox (World Wide)" << "";
    QTest::newRow("live model without catalogue row")
        << true << 25 << 0 << 0x108 << 11 << "ORQ/SFWW-ZENTAX" << "" << "Sigfox (World Wide)" << "";
}

void TestPageFrames::identity()
{
    QFETCH(bool, live);
    QFETCH(int, orqType);
    QFETCH(int, orqSubType);
    QFETCH(int, orqRev);
    QFETCH(int, nebType);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, tech);
    QFETCH(QString, picture);

    QScopedPointer<QWidget> frame(makeFrame(live));
    // Taken before the page is attached, since rows without a picture compare the header with it
    // afterwards.
    const QImage icon = shown(frame.data());
    OrqObject *page = live ? livePage(orqType, orqSubType, orqRev, nebType)
                           : new OrqObject(orqType, orqSubType, orqRev, nebType);
    OrqList::instance()->describe(page); // as the factory does
    // Turns null if the page is destroyed on the way, which makes the delete at the end harmless.
    QPointer<OrqObject> guard(page);
    attach(frame.data(), page);

    QCOMPARE(label(frame.data(), "label_DeviceName")->text(), name);
    QCOMPARE(label(frame.data(), "label_DeviceDescription")->text(), description);
    QCOMPARE(label(frame.data(), "label_DeviceTech")->text(), tech);
    if (picture.isEmpty()) {
        QCOMPARE(shown(frame.data()), icon);
    } else {
        // This scaling would also enlarge, while headerPicture expects small pictures to stay as
        // they are, so a row's picture must be at least 50 high.
        const QImage expected = QImage(picture).scaledToHeight(50, Qt::SmoothTransformation);
        QCOMPARE(shown(frame.data()), expected.convertToFormat(shown(frame.data()).format()));
    }

    // The page sits in the container, edge to edge.
    QWidget *container = frame->findChild<QWidget *>(QStringLiteral("widget_wdgOrq"));
    QCOMPARE(page->parentWidget(), container);
    QVERIFY(container->layout());
    QCOMPARE(container->layout()->indexOf(page), 0);
    QCOMPARE(container->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    // Takes the larger of hint and minimum in each direction: a hint of 600x120 would give
    // 600x160.
    frame->resize(frame->sizeHint().expandedTo(QSize(480, 160)));
    QVERIFY(!Artifacts::grab(frame.data(), QStringLiteral("frame_%1").arg(QTest::currentDataTag())
                                               .replace(' ', '_')).isEmpty());

    // The main window deletes the page itself; the frame only hosted it.
    delete guard.data();
}

void TestPageFrames::closeButton_data()
{
    // Held as int so that rows can carry -1 and 3, which lie outside the known kinds. Only the two
    // USB kinds hide the button; an unknown kind keeps it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Bluetooth LE") << 0 << true;
    QTest::newRow("USB HID") << 1 << false;
    QTest::newRow("USB serial") << 2 << false;
    QTest::newRow("below the known kinds") << -1 << true;
    QTest::newRow("above the known kinds") << 3 << true;
}

void TestPageFrames::closeButton()
{
    QFETCH(int, kind);
    QFETCH(bool, shown);
    WdgOrq frame;
    QSignalSpy closed(&frame, &WdgOrq::close);
    OrqObject *page = livePage(25, 0, 0x108, 5);
    frame.setOrq(page, static_cast<LinkKind>(kind));
    // The frame is never shown, so isVisible() would be false in every row; isHidden() tells
    // whether the button itself was hidden.
    QCOMPARE(!button(&frame, "pushButton_close")->isHidden(), shown);
    if (shown) {
        button(&frame, "pushButton_close")->click();
        QCOMPARE(closed.count(), 1);
    }
    // Deleting a child takes it out of its parent, so the frame does not delete the page again
    // when it leaves scope.
    delete page;
}

// Default, Reload and Apply run the page's device operations against the device.
void TestPageFrames::liveButtonsRunDeviceCommands()
{
    EmulatedDevice dev('u');
    dev.setParam(10, QByteArray::fromHex("0a00"));
    // Must follow setParam: the value 0a00 marked here is what Default is expected to bring back.
    dev.markFactoryDefaults();
    auto *comm = new EmulatorComm(&dev);
    QVERIFY(comm->open());
    ModalHelper boxes;

    WdgOrq frame;
    auto *page = new RecordingPage(comm, nullptr, true);
    page->defineParam(10, "Period", "Bad period", false);
    frame.setOrq(page, LinkKindUsbSerial);
    QSignalSpy applied(page, &OrqObject::cfgApplyToDeviceEnd);

    // Nothing waits for events after a click, so each command has to finish within the click
    // itself.
    button(&frame, "pushButton_reload")->click();
    QCOMPARE(page->received.size(), 1);
    QCOMPARE(page->received.last(), QList<OrqParam>{OrqParam(10, QByteArray::fromHex("0a00"))});

    // Differs from the factory value, so that both the write by Apply and the return by Default
    // show in the device.
    page->toSend = {OrqParam(10, QByteArray::fromHex("1400"))};
    button(&frame, "pushButton_apply")->click();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(dev.param(10), QByteArray::fromHex("1400"));

    button(&frame, "pushButton_default")->click();
    // The page would still send 1400, so the 0a00 found next comes from the device's defaults and
    // not from the page.
    QVERIFY(dev.sysRequests().contains(QByteArray::fromHex("03")));
    QCOMPARE(dev.param(10), QByteArray::fromHex("0a00"));
    // One call from Reload and one from Default; Apply hands nothing back to the page.
    QCOMPARE(page->received.size(), 2);
    QCOMPARE(page->received.last(), QList<OrqParam>{OrqParam(10, QByteArray::fromHex("0a00"))});

    QCOMPARE(boxes.count(), 0);
    delete page;
}

void TestPageFrames::liveButtonsWithoutPage()
{
    WdgOrq frame;
    QSignalSpy closed(&frame, &WdgOrq::close);
    // Without a page even Close stays silent on a live frame, unlike on the offline one.
    for (const char *name : {"pushButton_default", "pushButton_reload", "pushButton_apply",
                             "pushButton_close"})
        button(&frame, name)->click();
    QCOMPARE(closed.count(), 0);
    QCOMPARE(label(&frame, "label_DeviceName")->text(), QStringLiteral("ORQ"));
}

void TestPageFrames::offlineButtonsAlwaysSignal()
{
    WdgOrqVirtual frame;
    QSignalSpy reload(&frame, &WdgOrqVirtual::reload);
    QSignalSpy save(&frame, &WdgOrqVirtual::save);
    QSignalSpy closed(&frame, &WdgOrqVirtual::close);

    // The first round runs without a page and the second with one. The spies keep counting, so the
    // rounds expect 1 and then 2. The page is a child of the frame and needs no delete.
    for (int round = 0; round < 2; ++round) {
        button(&frame, "pushButton_reload")->click();
        button(&frame, "pushButton_save")->click();
        button(&frame, "pushButton_close")->click();
        QCOMPARE(reload.count(), round + 1);
        QCOMPARE(save.count(), round + 1);
        QCOMPARE(closed.count(), round + 1);
        if (round == 0)
            frame.setOrq(new OrqObject(25, 0, 0x108, 5, &frame));
    }
}

void TestPageFrames::secondPageIgnored()
{
    WdgOrq frame;
    OrqObject *first = livePage(25, 0, 0x108, 5);
    OrqObject *second = livePage(6, 0, 828, 5);
    // The kinds differ on purpose: USB HID hides the close button and Bluetooth LE would show it,
    // so a hidden button proves that the second call's kind was ignored as well.
    frame.setOrq(first, LinkKindUsbHid);
    frame.setOrq(second, LinkKindBle);

    QCOMPARE(frame.orq(), first);
    QCOMPARE(label(&frame, "label_DeviceName")->text(), QStringLiteral("ORQ/LW8-ZENTAX"));
    QVERIFY(button(&frame, "pushButton_close")->isHidden());
    // The refused page gets no parent, so it still belongs to the test.
    QCOMPARE(second->parentWidget(), nullptr);
    QWidget *container = frame.findChild<QWidget *>(QStringLiteral("widget_wdgOrq"));
    QCOMPARE(container->layout()->count(), 1);
    delete second;
    delete first;

    WdgOrqVirtual offline;
    OrqObject *a = new OrqObject(25, 0, 0x108, 5);
    OrqObject *b = new OrqObject(6, 0, 828, 5);
    offline.setOrq(a);
    offline.setOrq(b);
    QCOMPARE(offline.orq(), a);
    QCOMPARE(label(&offline, "label_DeviceName")->text(), QStringLiteral("ORQ/LW8-ZENTAX"));
    QCOMPARE(b->parentWidget(), nullptr);
    delete b;
    delete a;
}

// The page may go away under the frame (the main window releases it); the frame's
// buttons must not reach a deleted page.
void TestPageFrames::deletedPageIsForgotten()
{
    WdgOrq frame;
    QSignalSpy closed(&frame, &WdgOrq::close);
    OrqObject *page = livePage(25, 0, 0x108, 5);
    // Bluetooth LE keeps the close button shown, so the missing signal below is due to the deleted
    // page and not to the link kind.
    frame.setOrq(page, LinkKindBle);
    delete page;
    QCOMPARE(frame.orq(), nullptr);
    for (const char *name : {"pushButton_default", "pushButton_reload", "pushButton_apply",
                             "pushButton_close"})
        button(&frame, name)->click();
    QCOMPARE(closed.count(), 0);
}

void TestPageFrames::headerPicture_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("small stays") << QSize(40, 30) << QSize(40, 30);
    QTest::newRow("50 high stays") << QSize(80, 50) << QSize(80, 50);
    QTest::newRow("51 high shrinks") << QSize(102, 51) << QSize(100, 50);
    // Only the height is limited, to 50, and the width follows: 120 * 50 / 240 = 25 here, and 400
    // * 50 / 100 = 200 in the next row.
    QTest::newRow("tall keeps its aspect") << QSize(120, 240) << QSize(25, 50);
    QTest::newRow("wide keeps its aspect") << QSize(400, 100) << QSize(200, 50);
    QTest::newRow("missing file") << QSize() << QSize();
}

void TestPageFrames::headerPicture()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    // A default QSize is invalid, so the last row writes no file and expects a null pixmap from a
    // path that does not exist.
    if (source.isValid()) {
        QImage img(source, QImage::Format_ARGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(path));
    }
    const QPixmap pixmap = FrameHeader::picture(path);
    QCOMPARE(pixmap.isNull(), !shown.isValid());
    if (shown.isValid())
        QCOMPARE(pixmap.size(), shown);
}

QTEST_MAIN(TestPageFrames)
#include "tst_pageframes.moc"
