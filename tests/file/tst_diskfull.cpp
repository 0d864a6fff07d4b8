#include <QtTest>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <memory>
#include <signal.h>
#include <sys/resource.h>

#include "app/MainWindow.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "support/FileChooserStub.h"
#include "support/ModalHelper.h"
#include "support/OfflineFactories.h"
#include "support/SettingsSandbox.h"
#include "tools/WdgMakeFrames.h"
#include "tools/bootloader/BltFirmware.h"
#include "tools/bootloader/SRecordParserS19.h"
#include "widgets/WdgConfigMQTT.h"

// Every writer of a file the user owns, over a good file, with the disk failing
// part-way: the good file stays byte for byte and the user is told; the same
// writer then saves for real once the disk has room again.
//
// The disk is made to fail with a limit on the size of the files a process may
// write (no root needed): each writer runs in a child process of this program,
// which sets the limit just around each save.
class TestDiskFull : public QObject
{
    Q_OBJECT
private slots:
    void oldFileStaysWhenTheDiskFails_data();
    void oldFileStaysWhenTheDiskFails();
    void oldFileStaysWhenItCannotBeReplaced_data();
    void oldFileStaysWhenItCannotBeReplaced();
};

namespace {

const char ChildFlag[] = "--writer";

QByteArray sha(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("none");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// An S-record image of an earlier build, as a user keeps one.
QByteArray oldSRecord()
{
    return "S00F000068656C6C6F202020202000003C\n"
           "S11F00007C0802A6900100049421FFF07C6C1B787C8C23783C6000003863000026\n"
           "S9030000FC\n";
}

// One writer of the program, driven the way a user drives it.
struct Writer
{
    // Puts the user's good file at `path` and makes the writer ready to replace it.
    std::function<bool(const QString &path)> prepare;
    // Saves over `path`; what the user was told.
    std::function<QStringList(const QString &path)> save;
};

struct Kit
{
    ModalHelper boxes;
    FileChooserStub files;

    QStringList told()
    {
        QStringList out;
        for (const ModalHelper::Box &b : boxes.boxes())
            out << QStringLiteral("box:%1|%2").arg(b.title, b.text);
        boxes.clear();
        return out;
    }
};

QStringList recentFiles(MainWindow *window)
{
    QStringList out;
    if (QMenu *menu = window->findChild<QAction *>(QStringLiteral("actionRecent_Files"))->menu()) {
        for (QAction *a : menu->actions())
            out << a->text();
    }
    return out;
}

// Where the current file and the recent files went with a save to `path`.
QStringList whereNow(MainWindow *window, const QString &path, const QString &current,
                     const QStringList &recent)
{
    const QString now = window->currentFileName();
    const QStringList recentNow = recentFiles(window);
    QStringList recentSaved = recent;
    recentSaved.removeAll(path);
    recentSaved.prepend(path);
    return {now == current  ? QStringLiteral("current:kept")
            : now == path   ? QStringLiteral("current:saved")
                            : QStringLiteral("current:") + now,
            recentNow == recent        ? QStringLiteral("recent:kept")
            : recentNow == recentSaved ? QStringLiteral("recent:saved")
                                       : QStringLiteral("recent:") + recentNow.join(QLatin1Char(','))};
}

// File > Open of a good file, then File > Save over it; or, with `saveAs`, File > Open
// of another file, then File > Save As over the good one.
Writer configWriter(Kit *kit, bool saveAs)
{
    auto window = std::make_shared<MainWindow>(nullptr, offlineFactories());
    auto elsewhere = std::make_shared<QTemporaryDir>();
    Writer w;
    w.prepare = [kit, window, elsewhere, saveAs](const QString &path) {
        const QString defaults = OrqList::instance()->defaultConfig(8, 0x500, 5);
        QFile source(defaults);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        const QByteArray good = source.readAll();
        const QString opened = saveAs ? elsewhere->filePath(QStringLiteral("other.oqf")) : path;
        if (!writeFile(path, good) || !writeFile(opened, good))
            return false;
        kit->files.answer(opened);
        window->on_actionOpen_triggered();
        return window->currentPage() && window->currentFileName() == opened;
    };
    w.save = [kit, window, saveAs](const QString &path) {
        OrqObject *page = window->currentPage();
        page->statusBar()->clearMessage();
        const QString current = window->currentFileName();
        const QStringList recent = recentFiles(window.get());
        if (saveAs) {
            kit->files.answer(path);
            window->on_actionSave_as_triggered();
        } else if (path == current) {
            window->on_actionSave_triggered();
        } else {
            QFile file(path);
            page->saveToFile(&file);
        }
        return QStringList{QStringLiteral("status:") + page->statusBar()->currentMessage()}
               + kit->told() + whereNow(window.get(), path, current, recent);
    };
    return w;
}

// The MQTT editor's Save File button of one box.
Writer mqttWriter(Kit *kit, const QString &box)
{
    auto editor = std::make_shared<WdgConfigMQTT>();
    Writer w;
    w.prepare = [editor, box](const QString &path) {
        QString text = QStringLiteral("-----BEGIN %1-----\n").arg(box);
        for (int i = 0; i < 24; ++i)
            text += QString::fromLatin1(pattern(48).toBase64()) + QLatin1Char('\n');
        text += QStringLiteral("-----END %1-----\n").arg(box);
        auto *edit = editor->findChild<QPlainTextEdit *>(box);
        if (!edit)
            return false;
        edit->setPlainText(text);
        if (!writeFile(path, "-----BEGIN OLD-----\nMHcCAQEEIDl2m2fB3PJ0y2a0dmHSBP5T1yoCKIjx0dy\n-----END OLD-----\n"))
            return false;
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    w.save = [kit, editor, box](const QString &path) {
        kit->files.answer(path);
        editor->findChild<QPushButton *>(QStringLiteral("pushButton_Save_") + box)->click();
        return kit->told();
    };
    return w;
}

// The frame tool's "Export all frames as QR Code".
Writer qrWriter(Kit *kit)
{
    auto builder = std::make_shared<WdgMakeFrames>();
    Writer w;
    w.prepare = [builder](const QString &path) {
        builder->setParams({OrqParam(3, quint8(1)), OrqParam(20, QByteArray(60, 'Z'), 0)});
        builder->setNames({{3, "Keep alive"}});
        builder->setBufferedIds({{20, true}});
        builder->setMaxPayload(51);
        builder->setExportMode();
        builder->findChild<QTreeView *>(QStringLiteral("widget_TreeViewParams"))->selectAll();
        builder->findChild<QToolButton *>(QStringLiteral("toolButton_addToViewFrames"))->click();
        QImage old(40, 40, QImage::Format_RGB32);
        old.fill(Qt::red);
        return builder->frames().size() == 2 && old.save(path, "PNG");
    };
    w.save = [kit, builder](const QString &path) {
        kit->files.answer(path);
        QTimer::singleShot(0, []() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions()) {
                if (a->text() == QStringLiteral("Export all frames as QR Code")) {
                    menu->close();
                    a->trigger();
                    return;
                }
            }
            menu->close();
        });
        builder->findChild<QToolButton *>(QStringLiteral("toolButton_export"))->click();
        return kit->told();
    };
    return w;
}

QStringList result(bool ok)
{
    return {ok ? QStringLiteral("result:true") : QStringLiteral("result:false")};
}

// The firmware image list saved as an S-record file.
Writer srecordWriter(int size)
{
    Writer w;
    w.prepare = [size](const QString &path) {
        BltFirmwareInit(0);
        const QByteArray data = pattern(size);
        return FirmwareAddData(0x08000000u, quint32(size),
                               reinterpret_cast<const quint8 *>(data.constData()))
               && writeFile(path, oldSRecord());
    };
    w.save = [](const QString &path) {
        return result(SRecordParserS19()->save(path.toUtf8().constData()));
    };
    return w;
}

// An S-record file enciphered into another.
Writer encryptWriter(const QString &input)
{
    Writer w;
    w.prepare = [input](const QString &path) {
        QSettings().setValue(QStringLiteral("Bootloader/ImageKey"),
                             QStringLiteral("000102030405060708090a0b0c0d0e0f"
                                            "101112131415161718191a1b1c1d1e1f"));
        BltFirmwareInit(0);
        const QByteArray data = pattern(24 * 1024);
        return FirmwareAddData(0x10000u, quint32(data.size()),
                               reinterpret_cast<const quint8 *>(data.constData()))
               && SRecordParserS19()->save(input.toUtf8().constData())
               && writeFile(path, oldSRecord());
    };
    w.save = [input](const QString &path) {
        return result(SRecordParserS19()->encryptFile(input.toUtf8().constData(),
                                                      path.toUtf8().constData()));
    };
    return w;
}

// The writer a row names; `scratch` is a folder for its own files.
Writer makeWriter(const QString &name, Kit *kit, const QString &scratch)
{
    if (name == "config")
        return configWriter(kit, false);
    if (name == "config save as")
        return configWriter(kit, true);
    if (name.startsWith("mqtt "))
        return mqttWriter(kit, name.mid(5));
    if (name == "qr image")
        return qrWriter(kit);
    if (name == "srecord small")
        return srecordWriter(100);
    if (name == "srecord large")
        return srecordWriter(40 * 1024);
    if (name == "enciphered srecord")
        return encryptWriter(scratch + QStringLiteral("/input.srec"));
    return {};
}

void setWriteLimit(rlim_t limit)
{
    struct rlimit now;
    getrlimit(RLIMIT_FSIZE, &now);
    now.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &now) != 0)
        qFatal("cannot set the write limit");
}

rlim_t writeLimit()
{
    struct rlimit now;
    getrlimit(RLIMIT_FSIZE, &now);
    return now.rlim_cur;
}

QJsonObject step(qint64 limit, const QStringList &told, const QString &target)
{
    const QFileInfo info(target);
    QJsonObject o;
    o.insert(QStringLiteral("limit"), limit);
    o.insert(QStringLiteral("told"), QJsonArray::fromStringList(told));
    o.insert(QStringLiteral("sha"), QString::fromLatin1(sha(target)));
    o.insert(QStringLiteral("permissions"), int(info.permissions()));
    o.insert(QStringLiteral("entries"),
             QJsonArray::fromStringList(
                 info.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)));
    return o;
}

void report(const QJsonObject &o)
{
    fprintf(stdout, "%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
    fflush(stdout);
}

// The child: argv is this program, the flag, the writer and the target path.
int runChild(int argc, char **argv)
{
    // A write past the limit fails with an error instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Velto Orbiq Configurator");
    QCoreApplication::setOrganizationName("VELTO Radiocommunications");
    QCoreApplication::setApplicationVersion("5.6.4");
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    SettingsSandbox sandbox;
    QTemporaryDir scratchDir;
    Kit kit;
    Writer writer = makeWriter(name, &kit, scratchDir.path());
    if (!writer.save)
        return 2;
    if (!writer.prepare(target))
        return 3;
    const QByteArray old = sha(target);
    const int oldPermissions = int(QFileInfo(target).permissions());

    // What the writer writes when nothing fails, to know where the failures go.
    const QString scratch = scratchDir.filePath(QFileInfo(target).fileName());
    const QStringList measured = writer.save(scratch);
    const qint64 size = QFileInfo(scratch).size();
    const QByteArray fresh = sha(scratch);
    QFile::remove(scratch);
    QJsonObject first;
    first.insert(QStringLiteral("old"), QString::fromLatin1(old));
    first.insert(QStringLiteral("oldPermissions"), oldPermissions);
    first.insert(QStringLiteral("new"), QString::fromLatin1(fresh));
    first.insert(QStringLiteral("size"), size);
    first.insert(QStringLiteral("measured"), QJsonArray::fromStringList(measured));
    report(first);

    // Nothing written, one byte, every eighth, all but the last byte; around Qt's
    // write buffer for larger files (there the bytes reach the disk inside write()).
    QList<qint64> limits{0, 1, size - 1};
    for (int k = 1; k < 8; ++k)
        limits << size * k / 8;
    if (size > 16385)
        limits << 16383 << 16384 << 16385;
    std::sort(limits.begin(), limits.end());
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    const rlim_t unlimited = writeLimit();
    // One failure after the other, no fresh start between them, then the disk has room.
    for (qint64 limit : qAsConst(limits)) {
        if (limit < 0 || limit >= size)
            continue;
        setWriteLimit(rlim_t(limit));
        const QStringList told = writer.save(target);
        setWriteLimit(unlimited);
        report(step(limit, told, target));
    }
    report(step(-1, writer.save(target), target));
    return 0;
}

// Every writer, what it tells the user when the file is not replaced and when it is.
void addWriterRows()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("succeeded");
    // The file written for real is exactly the one written with room (no date in it).
    QTest::addColumn<bool>("sameBytes");

    const QStringList fileError{"box:File error|Cannot save to this file."};
    // Only a save that succeeded moves the current file and the recent files.
    QTest::newRow("configuration")
        << "config" << "site.oqf"
        << QStringList{"status:Save configuration to '%1' has failed !", "current:kept", "recent:kept"}
        << QStringList{"status:Save configuration to '%1' has succeeded !", "current:kept",
                       "recent:kept"}
        << false;
    QTest::newRow("configuration, save as")
        << "config save as" << "site.oqf"
        << QStringList{"status:Save configuration to '%1' has failed !", "current:kept", "recent:kept"}
        << QStringList{"status:Save configuration to '%1' has succeeded !", "current:saved",
                       "recent:saved"}
        << false;
    QTest::newRow("authority certificate") << "mqtt AuthorityCertificate" << "server.cer"
                                           << fileError << QStringList() << true;
    QTest::newRow("client certificate") << "mqtt ClientCertificate" << "module.crt" << fileError
                                        << QStringList() << true;
    QTest::newRow("client key") << "mqtt ClientKey" << "module.key" << fileError << QStringList()
                                << true;
    QTest::newRow("qr image") << "qr image" << "qr_code.png"
                              << QStringList{"box:|Couldn't save QR Code image."} << QStringList()
                              << true;
    QTest::newRow("srecord small") << "srecord small" << "image.srec"
                                   << QStringList{"result:false"} << QStringList{"result:true"}
                                   << true;
    QTest::newRow("srecord large") << "srecord large" << "image.srec"
                                   << QStringList{"result:false"} << QStringList{"result:true"}
                                   << true;
    QTest::newRow("enciphered srecord") << "enciphered srecord" << "image.enc.srec"
                                        << QStringList{"result:false"}
                                        << QStringList{"result:true"} << true;
}

} // namespace

void TestDiskFull::oldFileStaysWhenTheDiskFails_data()
{
    addWriterRows();
}

void TestDiskFull::oldFileStaysWhenTheDiskFails()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, succeeded);
    QFETCH(bool, sameBytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(fileName);
    for (QString &t : failed)
        t.replace(QLatin1String("%1"), target);
    for (QString &t : succeeded)
        t.replace(QLatin1String("%1"), target);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {ChildFlag, writer, target});
    QVERIFY(child.waitForFinished(240000));
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             errors.constData());
    QList<QJsonObject> lines;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    QVERIFY(lines.size() >= 5);
    const QJsonObject first = lines.takeFirst();
    const QString old = first.value("old").toString();
    const int oldPermissions = first.value("oldPermissions").toInt();
    QCOMPARE(first.value("measured").toVariant().toStringList().size(), succeeded.size());
    QVERIFY(first.value("size").toInt() > 0);
    const QJsonObject last = lines.takeLast();

    for (const QJsonObject &s : qAsConst(lines)) {
        const QString at = QStringLiteral("limit %1 of %2 bytes")
                               .arg(s.value("limit").toInt())
                               .arg(first.value("size").toInt());
        QVERIFY2(s.value("sha").toString() == old, qPrintable(at + ": the old file changed"));
        QVERIFY2(s.value("permissions").toInt() == oldPermissions, qPrintable(at));
        QVERIFY2(s.value("told").toVariant().toStringList() == failed,
                 qPrintable(at + ": told " + s.value("told").toVariant().toStringList().join("; ")));
        // Nothing half-written is left beside it.
        QCOMPARE(s.value("entries").toVariant().toStringList(), QStringList{fileName});
    }

    // With room again the same writer replaces the file.
    QCOMPARE(last.value("told").toVariant().toStringList(), succeeded);
    QVERIFY(last.value("sha").toString() != old);
    QCOMPARE(QFileInfo(target).size(), qint64(first.value("size").toInt()));
    if (sameBytes)
        QCOMPARE(last.value("sha").toString(), first.value("new").toString());
}

void TestDiskFull::oldFileStaysWhenItCannotBeReplaced_data()
{
    addWriterRows();
}

// Every byte reached the disk, then the file cannot take the place of the old one: a
// name as long as the system allows leaves no room for the name of its temporary
// neighbour. Where temporary files are opened unnamed, the failure comes only at the
// rename; elsewhere the file cannot be opened, which the configuration also says in a box.
void TestDiskFull::oldFileStaysWhenItCannotBeReplaced()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QFETCH(QStringList, failed);

    SettingsSandbox sandbox;
    QTemporaryDir dir;
    QTemporaryDir scratch;
    QVERIFY(dir.isValid() && scratch.isValid());
    const QString suffix = QFileInfo(fileName).completeSuffix();
    const QString name = QString(254 - suffix.size(), QLatin1Char('n')) + '.' + suffix;
    const QString target = dir.filePath(name);
    Kit kit;
    Writer w = makeWriter(writer, &kit, scratch.path());
    QVERIFY(w.prepare(target));
    kit.boxes.clear();
    const QByteArray old = sha(target);
    QVERIFY(old != "none");

    bool late = false;
    {
        QSaveFile probe(target);
        late = probe.open(QIODevice::WriteOnly);
        probe.cancelWriting();
    }
    if (!late && writer.startsWith("config"))
        failed.prepend(QStringLiteral("box:File error|Can't write file '%1'!"));
    for (QString &t : failed)
        t.replace(QLatin1String("%1"), target);

    // Twice, back to back: the first failure leaves nothing in the way of the second.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.save(target), failed);
        QCOMPARE(sha(target), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{name});
    }
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], ChildFlag) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestDiskFull test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diskfull.moc"
