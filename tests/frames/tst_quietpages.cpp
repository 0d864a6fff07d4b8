/*
 * Opens each catalogue row in a real main window with offline factories and records the warnings
 * and critical messages Qt reports on the way. A message handler collects them in a shared list,
 * which the test empties after each step so that a message can be tied to the start page, an
 * opening or a closing. Faults are gathered over the whole run and reported together at the end.
 */
#include <QtTest>

#include <QMutex>
#include <QPushButton>
#include <QSettings>

#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "app/WdgPickOrq.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "support/OfflineFactories.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// Every catalogue row opened offline, in every language, raises no Qt warning: the
// tool prints nothing unasked.
class TestQuietPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noWarningOnOpen_data();
    void noWarningOnOpen();

private:
    SettingsSandbox *m_settings = nullptr;
    ModalHelper *m_modal = nullptr;
};

namespace {

// Qt calls a message handler on whichever thread logs, so access to the list below goes through
// this lock.
QMutex heardLock;
QStringList heard;
QtMessageHandler previousHandler = nullptr;

// What the test machine says of itself, not the tool: the headless platform cannot size
// a message box's window, and a machine may have no Bluetooth service.
bool machineNoise(const QString &message)
{
    return message == QLatin1String("This plugin does not support propagateSizeHints()")
        || message.startsWith(QLatin1String("Cannot find a running Bluez"));
}

// Records warnings and critical messages, then passes messages of any type on to the handler that
// was there before, so the test log stays complete. The lock ends with the inner block: holding it
// longer would deadlock if the previous handler logged something itself.
void listen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !machineNoise(message)) {
        const QMutexLocker lock(&heardLock);
        heard << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Hands over what was heard and leaves the list empty in one locked step, so no message is lost or
// reported twice.
QStringList takeHeard()
{
    const QMutexLocker lock(&heardLock);
    QStringList out;
    out.swap(heard);
    return out;
}

void settle()
{
    // Handling one round of events can post new layout requests, hence several rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

// The handler goes in last, so messages printed by this preparation are not held against the
// pages.
void TestQuietPages::initTestCase()
{
    AppStartup::setIdentity();
    AppStartup::applyLook();
    m_settings = new SettingsSandbox;
    // Boxes an offline page may raise (a default file's warning) are closed.
    m_modal = new ModalHelper;
    previousHandler = qInstallMessageHandler(listen);
}

void TestQuietPages::cleanupTestCase()
{
    // Restored before the helpers go, so their destruction is no longer recorded.
    qInstallMessageHandler(previousHandler);
    delete m_modal;
    delete m_settings;
}

void TestQuietPages::noWarningOnOpen_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("fr") << "fr";
}

void TestQuietPages::noWarningOnOpen()
{
    QFETCH(QString, language);
    // Stored before the window is constructed, so the choice is in place from the start. Anything
    // heard earlier is then dropped.
    QSettings().setValue(QStringLiteral("Language"), language);
    takeHeard();

    QStringList faults;
    MainWindow w(nullptr, offlineFactories());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    settle();
    for (const QString &m : takeHeard())
        faults << QStringLiteral("start page: ") + m;

    const OrqList *list = OrqList::instance();
    for (int row = 0; row < list->count(); ++row) {
        // Names the row in a fault, for example "25/0/0x100/5". It keeps the model as the
        // catalogue reports it, even for 96.
        const QString tag = QStringLiteral("%1/%2/0x%3/%4")
                                .arg(list->orqTypeAt(row))
                                .arg(list->orqSubTypeAt(row))
                                .arg(unsigned(list->minRevAt(row)), 0, 16)
                                .arg(list->nebTypeAt(row));
        // The picker offers the models reporting 96 on the card of 32.
        const int orqType = list->orqTypeAt(row) == 96 ? 32 : int(list->orqTypeAt(row));
        // Each close builds a new start page.
        auto *picker = w.findChild<WdgPickOrq *>();
        QVERIFY2(picker, qPrintable(tag));
        // Emitting the picker's signal takes the same route as a press on Open, without having to
        // set the card's combos for the row.
        emit picker->OnOrqPicked(orqType, int(list->orqSubTypeAt(row)), list->minRevAt(row),
                                 int(list->nebTypeAt(row)));
        settle();
        // A QPointer turns null when the page is destroyed, which is what the wait after closing
        // looks for.
        QPointer<OrqObject> page = w.currentPage();
        QVERIFY2(page, qPrintable(tag));
        for (const QString &m : takeHeard())
            faults << tag + QStringLiteral(": ") + m;

        auto *close = w.findChild<QPushButton *>(QStringLiteral("pushButton_close"));
        QVERIFY2(close, qPrintable(tag));
        close->click();
        QTRY_VERIFY(!w.currentPage());
        // Leaving the window and being destroyed can happen at different times. Waiting for both
        // lets messages from the destructor count for this row and not the next.
        QTRY_VERIFY(!page);
        for (const QString &m : takeHeard())
            faults << tag + QStringLiteral(" closing: ") + m;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestQuietPages)
#include "tst_quietpages.moc"
