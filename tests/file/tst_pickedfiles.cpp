#include <QtTest>

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTextEdit>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <thread>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FilePage.h"
#include "app/MainWindow.h"
#include "catalogue/OrqList.h"
#include "device/FileReader.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/FileChooserStub.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "tools/WdgDeviceUpdater.h"
#include "tools/wdgAutoCfg.h"
#include "widgets/WdgConfigMQTT.h"

// Every tool that reads a file the user picks or names, given what a desktop offers
// besides plain files. Each pick runs in a child process of its own: one that waits
// for good on a pipe, or reads a device without end, is stopped there, and the run
// goes on.
class TestPickedFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileOpen_data() { addInputs(FileReader::ConfigurationLimit); }
    void fileOpen() { pick("open"); }
    void recentFile_data() { addInputs(FileReader::ConfigurationLimit); }
    void recentFile() { pick("recent"); }
    void offlineReload_data() { addInputs(FileReader::ConfigurationLimit); }
    void offlineReload() { pick("reload"); }
    void batchConfiguration_data() { addInputs(FileReader::ConfigurationLimit); }
    void batchConfiguration() { pick("autocfg"); }
    void mqttKey_data() { addInputs(FileReader::CertificateLimit); }
    void mqttKey() { pick("mqtt"); }
    void sRecordImage_data() { addInputs(FileReader::SRecordLimit); }
    void sRecordImage() { pick("srec"); }
    void sfbImage_data() { addInputs(FileReader::FirmwareImageLimit); }
    void sfbImage() { pick("sfb"); }
    void readerLimits();
    void nameGivenToPipeMeanwhile();

private:
    void addInputs(qint64 limit);
    void pick(const char *reader);

    QTemporaryDir m_dir;
};

namespace {
const char ChildFlag[] = "--pick";
// A pick answers within this; far above a refusal, far below a pipe or a device read.
constexpr qint64 AnswerMs = 1000;
// What a refused pick may add to the peak memory (a message box, its fonts).
constexpr qint64 GrowthKb = 48 * 1024;
// A child that has not ended by then hangs.
constexpr int ChildHangsMs = 15000;

QString notPlain()
{
    return FileReader::reasonFor(FileReader::Problem::NotRegular, 0);
}

QString tooLarge(qint64 limit)
{
    return FileReader::reasonFor(FileReader::Problem::TooLarge, limit);
}

// The peak of the process's resident memory, in KB.
qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QByteArray configuration(int keepAlive)
{
    return QString(R"({"main": {"appName": "test"},
        "orq": {"nebRev": -1, "nebType": 5, "orqName": "Model fifty", "orqRev": 256, "orqSubType": 0, "orqType": 50},
        "params": {"Keep alive": {"data": "%1", "index": 0, "isBuf": false, "param": 3}}})")
        .arg(keepAlive, 2, 16, QLatin1Char('0'))
        .toUtf8();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The name the tool is given: a link to the input, so that the name can carry the
// suffix a tool goes by and can be pointed elsewhere.
bool pointAt(const QString &link, const QString &target)
{
    QFile::remove(link);
    return QFile::link(target, link);
}

MainWindow::Factories factories()
{
    MainWindow::Factories f;
    f.usbHid = [](QWidget *, bool *flag) -> OrqObject * {
        if (flag)
            *flag = false;
        return nullptr;
    };
    f.serial = f.usbHid;
    f.ble = [](const QString &, bool *flag, QWidget *) -> OrqObject * {
        if (flag)
            *flag = true;
        return nullptr;
    };
    f.offline = [](QWidget *, quint32 orqType, quint32 orqSubType, quint32 orqRev,
                   quint32 nebType) -> OrqObject * {
        if (orqType != 50)
            return nullptr;
        auto *page = new FilePage(orqType, orqSubType, orqRev, nebType);
        OrqList::instance()->describe(page);
        return page;
    };
    f.updateUrl = "http://127.0.0.1:9/update.json";
    return f;
}

QAction *action(MainWindow &w, const char *name)
{
    return w.findChild<QAction *>(name);
}

struct Outcome
{
    QStringList told;      // texts of the boxes, or the lines of a log
    QString unchanged;     // empty when nothing else changed, else what did
};

// The pick itself, in the child. `timed` runs the user's action; the rest sets up and
// looks at the tool afterwards.
using Timed = std::function<void()>;

Outcome pickOpen(const QString &input, const QString &dir, const std::function<void(Timed)> &run)
{
    Q_UNUSED(dir)
    MainWindow w(nullptr, factories());
    FileChooserStub files;
    files.answer(input);
    ModalHelper boxes;
    run([&]() { action(w, "actionOpen")->trigger(); });
    Outcome o;
    o.told = boxes.texts();
    if (w.currentPage())
        o.unchanged = QStringLiteral("a page was opened");
    if (!QSettings().value(QStringLiteral("RecentFiles")).toStringList().isEmpty())
        o.unchanged = QStringLiteral("the file became a recent file");
    return o;
}

Outcome pickRecent(const QString &input, const QString &dir, const std::function<void(Timed)> &run)
{
    Q_UNUSED(dir)
    QSettings().setValue(QStringLiteral("RecentFiles"), QStringList{input});
    MainWindow w(nullptr, factories());
    ModalHelper boxes;
    QMenu *menu = action(w, "actionRecent_Files")->menu();
    QAction *entry = menu ? menu->actions().value(0) : nullptr;
    Outcome o;
    if (!entry) {
        o.unchanged = QStringLiteral("no recent entry");
        return o;
    }
    run([&]() { entry->trigger(); });
    o.told = boxes.texts();
    if (w.currentPage())
        o.unchanged = QStringLiteral("a page was opened");
    return o;
}

Outcome pickReload(const QString &input, const QString &dir, const std::function<void(Timed)> &run)
{
    const QString good = QDir(dir).filePath(QStringLiteral("good.oqf"));
    const QString name = QDir(dir).filePath(QStringLiteral("site.oqf"));
    Outcome o;
    if (!writeFile(good, configuration(0x2a)) || !pointAt(name, good)) {
        o.unchanged = QStringLiteral("no file to open first");
        return o;
    }
    MainWindow w(nullptr, factories());
    FileChooserStub files;
    files.answer(name);
    action(w, "actionOpen")->trigger();
    auto *page = dynamic_cast<FilePage *>(w.currentPage());
    if (!page || page->values.value(3) != QByteArray(1, '\x2a')) {
        o.unchanged = QStringLiteral("the first file did not open");
        return o;
    }
    const QMap<quint8, QByteArray> before = page->snapshot();
    const int shown = page->setValuesCalls;
    // The file the page came from is replaced meanwhile.
    pointAt(name, input);
    ModalHelper boxes;
    run([&]() { action(w, "actionReload")->trigger(); });
    o.told = boxes.texts();
    if (w.currentPage() != page)
        o.unchanged = QStringLiteral("the page went");
    else if (page->snapshot() != before || page->setValuesCalls != shown)
        o.unchanged = QStringLiteral("the page's values changed");
    else if (w.currentFileName() != name)
        o.unchanged = QStringLiteral("the current file changed");
    return o;
}

Outcome pickAutoCfg(const QString &input, const QString &dir, const std::function<void(Timed)> &run)
{
    const QString good = QDir(dir).filePath(QStringLiteral("batch.oqf"));
    Outcome o;
    if (!writeFile(good, configuration(5))) {
        o.unchanged = QStringLiteral("no file to choose first");
        return o;
    }
    wdgAutoCfg tool;
    tool.show();
    FileChooserStub files;
    files.answer(good);
    files.answer(input);
    auto *choose = tool.findChild<QToolButton *>(QStringLiteral("toolButton_selectFile"));
    choose->click();
    auto labels = [&]() {
        QStringList texts;
        for (const char *name : {"label_DeviceName", "label_selectFile", "label_help"})
            texts << tool.findChild<QLabel *>(QLatin1String(name))->text();
        return texts;
    };
    const QStringList before = labels();
    QTimer *loop = tool.findChild<QTimer *>();
    if (!loop || !loop->isActive() || before.value(0) != QStringLiteral("Model fifty")) {
        o.unchanged = QStringLiteral("the first file was not taken");
        return o;
    }
    ModalHelper boxes;
    run([&]() { choose->click(); });
    o.told = boxes.texts();
    if (labels() != before)
        o.unchanged = QStringLiteral("the labels changed: ") + labels().join(QStringLiteral(", "));
    else if (!loop->isActive())
        o.unchanged = QStringLiteral("the tool stopped serving");
    return o;
}

Outcome pickMqtt(const QString &input, const QString &dir, const std::function<void(Timed)> &run)
{
    Q_UNUSED(dir)
    WdgConfigMQTT editor;
    editor.show();
    auto *key = editor.findChild<QPlainTextEdit *>(QStringLiteral("ClientKey"));
    key->setPlainText(QStringLiteral("-----BEGIN PRIVATE KEY-----"));
    FileChooserStub files;
    files.answer(input);
    ModalHelper boxes;
    run([&]() { editor.findChild<QPushButton *>(QStringLiteral("pushButton_Load_ClientKey"))->click(); });
    Outcome o;
    o.told = boxes.texts();
    if (key->toPlainText() != QStringLiteral("-----BEGIN PRIVATE KEY-----"))
        o.unchanged = QStringLiteral("the key changed");
    return o;
}

Outcome pickImage(const QString &input, const QString &dir, const QString &suffix,
                  const std::function<void(Timed)> &run)
{
    // A device seen by the scan that does not identify: the main row goes by the suffix.
    EmulatedDevice device('b');
    QList<QByteArray> bootloader;
    device.setHandler(8, [&](const DeviceEmulator::Request &r) {
        if (!r.payload.isEmpty())
            bootloader << r.payload;
        return QList<DeviceEmulator::Frame>{};
    });
    auto *link = new EmulatorComm(&device, 'b');
    link->setBleAddress(QStringLiteral("C0:FF:EE:00:00:01"));
    link->open();
    QString address;
    WdgDeviceUpdater view(link, &address);
    view.show();
    const QString name = QDir(dir).filePath(QStringLiteral("firmware.") + suffix);
    pointAt(name, input);
    view.findChild<QLineEdit *>(QStringLiteral("lineEdit_Orq"))->setText(name);
    auto *start = view.findChild<QPushButton *>(QStringLiteral("StartPB_Orq"));
    const QTextEdit *log = view.findChild<QTextEdit *>(QStringLiteral("UpdaterPrint"));
    ModalHelper boxes;
    run([&]() { start->click(); });
    Outcome o;
    o.told = log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    o.told += boxes.texts();
    if (!bootloader.isEmpty())
        o.unchanged = QStringLiteral("the device was sent into its bootloader");
    else if (!start->isEnabled())
        o.unchanged = QStringLiteral("the start button stayed disabled");
    return o;
}

int runChild(int argc, char **argv)
{
    const QString reader = QString::fromLocal8Bit(argv[2]);
    const QString input = QString::fromLocal8Bit(argv[3]);
    const QString dir = QString::fromLocal8Bit(argv[4]);
#if !defined(__SANITIZE_ADDRESS__)
    // A read without end runs into this rather than into the machine's memory.
    struct rlimit room;
    if (getrlimit(RLIMIT_AS, &room) == 0) {
        room.rlim_cur = rlim_t(3) * 1024 * 1024 * 1024;
        setrlimit(RLIMIT_AS, &room);
    }
#endif
    std::atomic<bool> done{false};
    std::thread watchdog([&done]() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ChildHangsMs - 3000);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) {
            fputs("{\"hung\": true}\n", stdout);
            fflush(stdout);
            _exit(3);
        }
    });
    int code = 0;
    {
        QApplication app(argc, argv);
        QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
        SettingsSandbox sandbox;
        qint64 ms = -1;
        qint64 grown = 0;
        auto run = [&](const Timed &action) {
            const qint64 peak = peakKb();
            QElapsedTimer clock;
            clock.start();
            action();
            ms = clock.elapsed();
            grown = peakKb() - peak;
        };
        Outcome o;
        if (reader == QLatin1String("open"))
            o = pickOpen(input, dir, run);
        else if (reader == QLatin1String("recent"))
            o = pickRecent(input, dir, run);
        else if (reader == QLatin1String("reload"))
            o = pickReload(input, dir, run);
        else if (reader == QLatin1String("autocfg"))
            o = pickAutoCfg(input, dir, run);
        else if (reader == QLatin1String("mqtt"))
            o = pickMqtt(input, dir, run);
        else if (reader == QLatin1String("srec"))
            o = pickImage(input, dir, QStringLiteral("srec"), run);
        else if (reader == QLatin1String("sfb"))
            o = pickImage(input, dir, QStringLiteral("sfb"), run);
        else
            code = 2;
        QJsonObject out;
        out.insert(QStringLiteral("ms"), ms);
        out.insert(QStringLiteral("grownKb"), grown);
        out.insert(QStringLiteral("told"), QJsonArray::fromStringList(o.told));
        out.insert(QStringLiteral("unchanged"), o.unchanged);
        fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
        fputs("\n", stdout);
        fflush(stdout);
    }
    done = true;
    watchdog.join();
    return code;
}
} // namespace

void TestPickedFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString pipe = m_dir.filePath(QStringLiteral("site.fifo"));
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
}

void TestPickedFiles::addInputs(qint64 limit)
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << m_dir.filePath(QStringLiteral("site.fifo")) << notPlain();
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << notPlain();
    QTest::newRow("/dev/urandom") << QStringLiteral("/dev/urandom") << notPlain();
    QTest::newRow("folder") << m_dir.filePath(QStringLiteral("folder")) << notPlain();
    // A file of holes takes no room on the disk.
    const QString large = m_dir.filePath(QStringLiteral("large-%1").arg(limit));
    QFile f(large);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.resize(limit + 1);
    QTest::newRow("over the limit") << large << tooLarge(limit);
}

void TestPickedFiles::pick(const char *reader)
{
    QFETCH(QString, input);
    QFETCH(QString, reason);
    QTemporaryDir work;
    QVERIFY(work.isValid());

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(ChildFlag), QLatin1String(reader), input, work.path()});
    const bool ended = child.waitForFinished(ChildHangsMs);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    const QByteArray out = child.readAllStandardOutput();
    QVERIFY2(!out.contains("\"hung\""), "the pick never came back");
    QVERIFY2(ended, "the pick never came back");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().right(2000).constData());
    const QJsonObject result = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    const QStringList told = result.value(QStringLiteral("told")).toVariant().toStringList();

    QVERIFY2(result.value(QStringLiteral("unchanged")).toString().isEmpty(),
             qPrintable(result.value(QStringLiteral("unchanged")).toString()));
    // Said once, with the reason, in the tool's own message.
    QVERIFY2(told.filter(reason).size() == 1, qPrintable(told.join(QStringLiteral(" | "))));
    const qint64 ms = result.value(QStringLiteral("ms")).toVariant().toLongLong();
    QVERIFY2(ms >= 0 && ms < AnswerMs, qPrintable(QStringLiteral("answered after %1 ms").arg(ms)));
    const qint64 grown = result.value(QStringLiteral("grownKb")).toVariant().toLongLong();
    QVERIFY2(grown < GrowthKb, qPrintable(QStringLiteral("memory grew by %1 KB").arg(grown)));
}

// A plain file is read whole up to its kind's limit, from disk and from the resources;
// past it, or when it is not a plain file, nothing is read.
void TestPickedFiles::readerLimits()
{
    const QString path = m_dir.filePath(QStringLiteral("limits.bin"));
    const QByteArray bytes(1000, 'x');
    QVERIFY(writeFile(path, bytes));
    QByteArray read;
    FileReader::Problem problem = FileReader::Problem::None;
    QVERIFY(FileReader::read(path, 1000, &read, &problem));
    QCOMPARE(read, bytes);
    QVERIFY(!FileReader::read(path, 999, &read, &problem));
    QCOMPARE(problem, FileReader::Problem::TooLarge);
    QVERIFY(read.isEmpty());
    QVERIFY(!FileReader::read(m_dir.filePath(QStringLiteral("none")), 1000, &read, &problem));
    QCOMPARE(problem, FileReader::Problem::CannotOpen);
    QVERIFY(!FileReader::read(m_dir.filePath(QStringLiteral("folder")), 1000, &read, &problem));
    QCOMPARE(problem, FileReader::Problem::NotRegular);

    // A link to a plain file is that file.
    const QString link = m_dir.filePath(QStringLiteral("limits.link"));
    QVERIFY(pointAt(link, path));
    QVERIFY(FileReader::read(link, 1000, &read, &problem));
    QCOMPARE(read, bytes);

    // The shipped default configurations are read through it too.
    QFile shipped(QStringLiteral(":/orq/configs/ZENTAX/LW_ZENTAX-2.3.0.oqf"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray expected = shipped.readAll();
    QVERIFY(FileReader::read(shipped.fileName(), FileReader::ConfigurationLimit, &read, &problem));
    QCOMPARE(read, expected);

    // Empty is a file too; its reader says what it makes of it.
    QVERIFY(writeFile(path, QByteArray()));
    QVERIFY(FileReader::read(path, 1000, &read, &problem));
    QVERIFY(read.isEmpty());
}

// Another program gives the name to a pipe and back, again and again: a read that was
// told of a plain file and opens the pipe refuses it at once instead of waiting for a
// writer.
void TestPickedFiles::nameGivenToPipeMeanwhile()
{
    const QString plain = m_dir.filePath(QStringLiteral("swapped-plain.oqf"));
    QVERIFY(writeFile(plain, configuration(1)));
    const QByteArray pipe = QFile::encodeName(m_dir.filePath(QStringLiteral("site.fifo")));
    const QByteArray targets[2] = {QFile::encodeName(plain), pipe};
    const QString name = m_dir.filePath(QStringLiteral("swapped.oqf"));
    const QByteArray nameBytes = QFile::encodeName(name);
    const QByteArray spare = QFile::encodeName(m_dir.filePath(QStringLiteral("swapped.tmp")));
    QVERIFY(pointAt(name, plain));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto sinceStart = [start]() {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()) + 1;
    };
    std::atomic<bool> stop{false};
    std::atomic<qint64> readingSince{0};
    std::atomic<int> freed{0};
    std::thread swapper([&]() {
        for (int i = 0; !stop; ++i) {
            ::unlink(spare.constData());
            if (::symlink(targets[i & 1].constData(), spare.constData()) == 0)
                ::rename(spare.constData(), nameBytes.constData());
            // A read held by the pipe is let go by a writer that comes and goes.
            const qint64 since = readingSince;
            if (since && sinceStart() - since > 1000) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    ++freed;
                }
            }
        }
    });
    int reads = 0;
    int taken = 0;
    while (sinceStart() < 1500 && freed == 0) {
        QByteArray bytes;
        readingSince = sinceStart();
        if (FileReader::read(name, FileReader::ConfigurationLimit, &bytes))
            taken += bytes == configuration(1) ? 1 : 0;
        readingSince = 0;
        ++reads;
    }
    stop = true;
    swapper.join();
    QVERIFY2(freed == 0, qPrintable(QStringLiteral("a read waited on the pipe after %1 reads").arg(reads)));
    QVERIFY(taken > 0);
}

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], ChildFlag) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestPickedFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pickedfiles.moc"
