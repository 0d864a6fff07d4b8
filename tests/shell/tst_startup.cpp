#include <QtTest>

#include <QApplication>
#include <QLockFile>
#include <QProcess>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>

#include "app/AppStartup.h"
#include "support/ModalHelper.h"

// Start-up: identity, single-instance lock, look and the restart loop.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondInstanceIsRefused();
    void staleLockIsTakenOver();
    void passSetsIdentityAndLookAndHoldsLock();
    void editInProgressEndsBeforeTheWindowGoes();
    void loop_data();
    void loop();

private:
    QTemporaryDir *m_tmp = nullptr;
    QByteArray m_oldTmp;
};

void TestStartup::init()
{
    // The lock lives in the temporary directory: give each case its own.
    m_tmp = new QTemporaryDir;
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_tmp->path().toLocal8Bit());
    QCOMPARE(AppStartup::lockFilePath(), m_tmp->path() + QStringLiteral("/orq-lockfile"));
}

void TestStartup::cleanup()
{
    qputenv("TMPDIR", m_oldTmp);
    delete m_tmp;
    m_tmp = nullptr;
}

// Exits the pass's event loop with `code` once the window is up.
static std::function<QWidget *()> windowExitingWith(int code, int *made, bool *lockHeld = nullptr)
{
    return [code, made, lockHeld] {
        ++*made;
        auto *w = new QWidget;
        QTimer::singleShot(0, w, [code, lockHeld] {
            if (lockHeld) {
                QLockFile other(AppStartup::lockFilePath());
                *lockHeld = !other.tryLock(0);
            }
            QCoreApplication::exit(code);
        });
        return w;
    };
}

void TestStartup::secondInstanceIsRefused()
{
    QLockFile first(AppStartup::lockFilePath());
    QVERIFY(first.tryLock(0));

    ModalHelper modal;
    int made = 0;
    QCOMPARE(AppStartup::runPass(windowExitingWith(5, &made)), 0);
    QCOMPARE(made, 0);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Velto Orbiq Configurator running!"));
    QCOMPARE(modal.last().text, QStringLiteral("Velto Orbiq Configurator is already running !"));
    QCOMPARE(modal.last().icon, QMessageBox::Information);
    // The running instance keeps its lock.
    QVERIFY(first.isLocked());
    QVERIFY(QFile::exists(AppStartup::lockFilePath()));
}

void TestStartup::staleLockIsTakenOver()
{
    // A lock left by a process that no longer runs.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), QStringList{QStringLiteral("0.05")});
    QVERIFY(gone.waitForStarted(5000));
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished(5000));
    QFile f(AppStartup::lockFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(deadPid) + "\norq_cfg\n\n");
    f.close();

    ModalHelper modal;
    int made = 0;
    bool held = false;
    QCOMPARE(AppStartup::runPass(windowExitingWith(3, &made, &held)), 3);
    QCOMPARE(made, 1);
    QVERIFY(held);
    QCOMPARE(modal.count(), 0);
    QVERIFY(!QFile::exists(AppStartup::lockFilePath()));
}

void TestStartup::passSetsIdentityAndLookAndHoldsLock()
{
    QCoreApplication::setApplicationName(QStringLiteral("something else"));
    int made = 0;
    bool held = false;
    QCOMPARE(AppStartup::runPass(windowExitingWith(AppStartup::RestartCode, &made, &held)),
             AppStartup::RestartCode);
    QCOMPARE(made, 1);
    QVERIFY(held);
    // Free between passes.
    QLockFile next(AppStartup::lockFilePath());
    QVERIFY(next.tryLock(0));
    next.unlock();

    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("VELTO Radiocommunications"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velto Orbiq Configurator"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("5.6.4"));
    QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush b = QApplication::palette().brush(group, QPalette::Window);
        QCOMPARE(b.color(), QColor(240, 240, 240));
        QCOMPARE(b.style(), Qt::SolidPattern);
    }
}

namespace {

// A window whose spin box changes its value only once the window is on its way out.
class LateEditWindow : public QWidget
{
public:
    static int changesWhileGoing;

    LateEditWindow()
    {
        auto *spin = new QSpinBox(this);
        spin->setRange(1, 10);
        spin->setValue(2);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, [] {
            if (s_going)
                ++changesWhileGoing;
        });
        s_going = false;
        QTimer::singleShot(0, spin, [spin] {
            // "0" is no value yet: the box holds it as an edit in progress, which a
            // range that takes it in does not end.
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, QStringLiteral("0"));
            spin->setRange(0, 10);
            QCoreApplication::exit(0);
        });
    }
    ~LateEditWindow() override { s_going = true; }

private:
    static bool s_going;
};

int LateEditWindow::changesWhileGoing = 0;
bool LateEditWindow::s_going = false;

} // namespace

// Quit ends the loop with the window on screen: an edit in progress is taken while every
// page the window holds still stands, not by a page half deleted.
void TestStartup::editInProgressEndsBeforeTheWindowGoes()
{
    LateEditWindow::changesWhileGoing = 0;
    QCOMPARE(AppStartup::runPass([] { return new LateEditWindow; }), 0);
    QCOMPARE(LateEditWindow::changesWhileGoing, 0);
}

void TestStartup::loop_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("result");
    const int r = AppStartup::RestartCode;
    QTest::newRow("quit") << QList<int>{0} << 1 << 0;
    QTest::newRow("restart then quit") << QList<int>{r, 0} << 2 << 0;
    QTest::newRow("two restarts then an error") << QList<int>{r, r, 3} << 3 << 3;
    QTest::newRow("other negative code ends") << QList<int>{-1, 0} << 1 << -1;
    QTest::newRow("restart code plus one ends") << QList<int>{r + 1, 0} << 1 << r + 1;
}

void TestStartup::loop()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, passes);
    QFETCH(int, result);
    int calls = 0;
    QCOMPARE(AppStartup::loop([&] { return codes.value(calls++, 0); }), result);
    QCOMPARE(calls, passes);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
