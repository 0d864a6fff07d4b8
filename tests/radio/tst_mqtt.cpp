#include <QtTest>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QLayout>
#include <QStyleOptionFrame>
#include <QTranslator>

#include "device/OrqObject.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatedModem.h"
#include "support/EmulatorComm.h"
#include "support/FileChooserStub.h"
#include "support/ModalHelper.h"
#include "widgets/DlgConfigMQTT.h"
#include "widgets/WdgConfigMQTT.h"
#include "widgets/WdgRadioCfg.h"

// MQTT settings of the cellular modem: device.conf parsing and building, the
// editor's rules for what goes back, and the pull and push through the panel.
class TestMqtt : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void escapeIsAPythonStringLiteral();
    void builtDeviceConf();
    void whatGoesBack_data();
    void whatGoesBack();
    void failedParseKeepsDeviceConf();
    void deviceConfNotInUtf8IsNotRewritten();
    void unlistedEncryptionKept();
    void editorsTakeWhatTheParserTakes();
    void loadAndSaveFiles();
    void keyFileIsPrivate_data();
    void keyFileIsPrivate();
    void certificateWithZeroBytes();
    void filesTravelByteForByte_data();
    void filesTravelByteForByte();
    void binaryBoxEdits_data();
    void binaryBoxEdits();
    void fileErrorsKeepTheBox();
    void binaryNoteInFrench();
    void pullFillsTheDialog();
    void unchangedConfirmationSendsNothing();
    void onlyTheKeyIsPushed_data();
    void onlyTheKeyIsPushed();
    void emptiedBoxRemovesItsStagingFile();
    void nonAsciiTravelsAsUtf8();
    void okRefusedAfterFailedPull();
    void pushFailureIsReported();
    void staleStagingFileIsNotInstalled();
    void dialogClosedWhilePushing_data();
    void dialogClosedWhilePushing();
    void secretsStayOutOfDebugOutput();
    void placeholdersShowWhole_data();
    void placeholdersShowWhole();
};

namespace {

const QString StandardConf = QStringLiteral(
    "\"ClientId\":\"dev-1\"\r\n\"UserName\":\"user\"\r\n\"Password\":\"secret\"\r\n"
    "\"Host\":\"broker.example.invalid\"\r\n\"PublishTopic\":\"up\"\r\n"
    "\"SubscribeTopic\":\"down\"\r\n\"PORT\":\"8883\"\r\n\"TLS_Version\":\"TLS1.2\"\r\n"
    "\"APN\":\"apn.example\"\r\n");
const QStringList StandardValues{"dev-1", "user", "secret", "broker.example.invalid", "up",
                                 "down", "8883", "TLS1.2", "apn.example"};

QStringList values(const sim7070_mqttConfig_t &r)
{
    return {r.ClientId, r.UserName, r.Password, r.Host, r.PublishTopic, r.SubscribeTopic,
            r.PORT, r.TLS_Version, r.APN};
}

// Runs a Python script with `input` on its standard input; its standard output.
QByteArray python(const QString &script, const QByteArray &input, bool *ok)
{
    // The system interpreter starts much faster than a version-manager shim.
    QString exe = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (exe.isEmpty())
        exe = QStringLiteral("python3");
    QProcess p;
    p.start(exe, {QStringLiteral("-c"), script});
    if (!p.waitForStarted(5000)) {
        *ok = false;
        return QByteArray();
    }
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(10000);
    *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        qWarning() << p.readAllStandardError();
    return p.readAllStandardOutput();
}

template <typename T>
T *part(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

template <typename T>
T *part(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A DER certificate's start: binary lengths, object identifiers and zero bytes.
QByteArray derSample()
{
    return QByteArray::fromHex("308201a23082014ba003020102020900c3a1300d06092a864886f70d01010b0500")
           + QByteArray(24, '\0') + QByteArray::fromHex("ff00fe0d0a0d80");
}

// Answers the message boxes that open while a dialog is being handled (the modal
// helper's own timer does not fire again while it handles the dialog).
class BoxCatcher : public QObject
{
public:
    QList<ModalHelper::Box> boxes;

    BoxCatcher()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_handling)
                return;
            m_handling = box;
            ModalHelper::Box seen;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            boxes << seen;
            box->done(QMessageBox::Ok);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QMessageBox *m_handling = nullptr;
};

// A live page of radio-module type 14 with the emulated modem behind it.
struct Bench
{
    DeviceEmulator emu{'u'};
    EmulatedModem modem{&emu};
    EmulatorComm *comm = new EmulatorComm(&emu);
    OrqObject page{comm, 28, 0, 0x100, 14, 0x100, 0, quint32(-1)};
    WdgRadioCfg *panel = new WdgRadioCfg(&page);
    QList<bool> prevents;
    QList<ModalHelper::Box> inner; // boxes shown while the dialog was open

    Bench()
    {
        comm->open();
        panel->setDevice(&page, 16, false, false, true, false, false);
        panel->setModemWaits(150, 150, 500);
        QObject::connect(panel, &WdgRadioCfg::preventOrqCommunications,
                         [this](bool p) { prevents << p; });
        modem.enableInstall();
        modem.files()["device.conf"] = StandardConf.toUtf8();
        modem.files()["server.cer"] = "-----BEGIN CERTIFICATE-----\nAUTH\n-----END CERTIFICATE-----\n";
        modem.files()["module.crt"] = "-----BEGIN CERTIFICATE-----\nCLIENT\n-----END CERTIFICATE-----\n";
        modem.files()["module.key"] = "-----BEGIN PRIVATE KEY-----\nKEY\n-----END PRIVATE KEY-----\n";
    }

    // Presses the MQTT button; `inDialog` runs while the dialog is open.
    void press(ModalHelper &modal, std::function<void(DlgConfigMQTT *)> inDialog)
    {
        modal.answerWith([this, inDialog](QWidget *w) {
            auto *dialog = qobject_cast<DlgConfigMQTT *>(w);
            QVERIFY(dialog);
            BoxCatcher catcher;
            inDialog(dialog);
            inner = catcher.boxes;
            if (dialog->isVisible())
                dialog->reject();
        });
        part<QPushButton>(panel, "pushButton_MQTTConfig")->click();
    }
};

QPushButton *okButton(DlgConfigMQTT *dialog)
{
    return part<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

void TestMqtt::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("fields");

    QStringList empty;
    for (int i = 0; i < 9; ++i)
        empty << QString();
    auto with = [&](int index, const QString &value) {
        QStringList f = empty;
        f[index] = value;
        return f;
    };
    QString lf = StandardConf;
    lf.replace("\r\n", "\n");

    QTest::newRow("as the tool writes it") << StandardConf << 0 << StandardValues;
    QTest::newRow("LF line ends") << lf << 0 << StandardValues;
    QTest::newRow("extra pair before the nine") << "\"Extra\":\"x\"\r\n" + StandardConf << 0 << StandardValues;
    QTest::newRow("empty text") << QString() << 0 << empty;
    QTest::newRow("no colon, only blanks") << "\"Host\" \t\"h\"" << 0 << with(3, "h");
    QTest::newRow("two colons") << "\"Host\"::\"h\"" << -1 << empty;
    QTest::newRow("colon before the first key") << ":\"Host\":\"h\"" << -1 << empty;
    QTest::newRow("colon after a value") << "\"Host\":\"h\":" << -1 << empty;
    QTest::newRow("key in another letter case skipped") << "\"port\":\"1\" \"PORT\":\"2\"" << 0 << with(6, "2");
    QTest::newRow("last value counts") << "\"APN\":\"a\"\n\"APN\":\"b\"" << 0 << with(8, "b");
    QTest::newRow("every escape") << "\"Password\":\"q\\\"a\\'p\\\\b\\bf\\fn\\nr\\rt\\tv\\v\""
                                  << 0 << with(2, "q\"a'p\\b\bf\fn\nr\rt\tv\v");
    QTest::newRow("colon and blanks inside quotes") << "\"Host\":\"a: b\"" << 0 << with(3, "a: b");
    QTest::newRow("unknown escape") << "\"Host\":\"a\\xb\"" << -1 << empty;
    QTest::newRow("bare word") << "Host:\"h\"" << -1 << empty;
    QTest::newRow("open token at the end") << "\"Host\":\"h" << 0 << empty;
    QTest::newRow("key waiting at the end") << "\"Host\":" << 0 << empty;
    QTest::newRow("UTF-8 value") << QString::fromUtf8("\"UserName\":\"Jérôme €\"") << 0 << with(1, QString::fromUtf8("Jérôme €"));
    QTest::newRow("254-byte token") << "\"Host\":\"" + QString(254, 'h') + "\"" << 0 << with(3, QString(254, 'h'));
    QTest::newRow("255-byte token refused, not cut") << "\"Host\":\"" + QString(255, 'h') + "\"" << -1 << empty;
    QTest::newRow("254 bytes after escapes") << "\"Host\":\"" + QString("\\n").repeated(254) + "\"" << 0 << with(3, QString(254, '\n'));
}

void TestMqtt::parse()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QStringList, fields);

    sim7070_mqttConfig_t record;
    QCOMPARE(WdgConfigMQTT::parseDeviceConf(text, &record), result);
    if (result == 0)
        QCOMPARE(values(record), fields);
}

void TestMqtt::escapeIsAPythonStringLiteral()
{
    const QStringList samples{"plain", "a\"b", "a'b", "back\\slash", "\\\"", "line\nfeed",
                              "cr\rtab\t", "\b\f\v", "%3 and %1", "mixed \\\"'\n\r",
                              QString::fromUtf8("Jérôme €"), QString()};
    QJsonArray pairs;
    for (const QString &s : samples) {
        const QString escaped = WdgConfigMQTT::escapeValue(s);
        pairs.append(QJsonArray{s, escaped});
        // Our own reader takes the escaped value back.
        sim7070_mqttConfig_t record;
        QCOMPARE(WdgConfigMQTT::parseDeviceConf("\"Password\":\"" + escaped + "\"", &record), 0);
        QCOMPARE(record.Password, s);
    }
    bool ok = false;
    const QByteArray out = python(QStringLiteral(
        "import ast, json, sys\n"
        "pairs = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
        "bad = []\n"
        "for value, escaped in pairs:\n"
        "    try:\n"
        "        if ast.literal_eval('\"' + escaped + '\"') != value: bad.append(value)\n"
        "    except Exception as e:\n"
        "        bad.append(value)\n"
        "print(len(pairs), len(bad))\n"
        "sys.exit(1 if bad else 0)\n"),
        QJsonDocument(pairs).toJson(), &ok);
    QVERIFY2(ok, out.constData());
    QCOMPARE(out.trimmed(), QByteArray::number(samples.size()) + " 0");
}

void TestMqtt::builtDeviceConf()
{
    WdgConfigMQTT editor;
    editor.on_confSet(StandardConf, QByteArray(), QByteArray(), QByteArray());
    const QString password = QString::fromUtf8("p%3 \"q\" 'r' \\s\n€");
    part<QLineEdit>(&editor, "Password")->setText(password);
    part<QLineEdit>(&editor, "URL")->setText("%1%2");
    part<QComboBox>(&editor, "Encryption")->setCurrentIndex(0);
    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QCOMPARE(done.count(), 1);
    const QString conf = done.last().at(0).toString();

    QCOMPARE(conf, QStringLiteral("\"ClientId\":\"dev-1\"\r\n\"UserName\":\"user\"\r\n")
                       + "\"Password\":\"" + WdgConfigMQTT::escapeValue(password) + "\"\r\n"
                       + "\"Host\":\"%1%2\"\r\n\"PublishTopic\":\"up\"\r\n"
                         "\"SubscribeTopic\":\"down\"\r\n\"PORT\":\"8883\"\r\n"
                         "\"TLS_Version\":\"None\"\r\n\"APN\":\"apn.example\"\r\n");

    // Python reads each line as a dictionary entry of string literals.
    bool ok = false;
    const QByteArray out = python(QStringLiteral(
        "import ast, json, sys\n"
        "text = sys.stdin.buffer.read().decode('utf-8')\n"
        "assert text.endswith('\\r\\n')\n"
        "lines = text.split('\\r\\n')[:-1]\n"
        "pairs = [list(ast.literal_eval('{' + l + '}').items())[0] for l in lines]\n"
        "sys.stdout.write(json.dumps(pairs))\n"),
        conf.toUtf8(), &ok);
    QVERIFY2(ok, out.constData());
    const QJsonArray pairs = QJsonDocument::fromJson(out).array();
    QStringList keys, vals;
    for (const QJsonValue &p : pairs) {
        keys << p.toArray().at(0).toString();
        vals << p.toArray().at(1).toString();
    }
    QCOMPARE(keys, (QStringList{"ClientId", "UserName", "Password", "Host", "PublishTopic",
                                "SubscribeTopic", "PORT", "TLS_Version", "APN"}));
    QCOMPARE(vals, (QStringList{"dev-1", "user", password, "%1%2", "up", "down", "8883", "None",
                                "apn.example"}));

    sim7070_mqttConfig_t back;
    QCOMPARE(WdgConfigMQTT::parseDeviceConf(conf, &back), 0);
    QCOMPARE(back.Password, password);
}

void TestMqtt::whatGoesBack_data()
{
    QTest::addColumn<QStringList>("pulled"); // the four texts as pulled
    QTest::addColumn<QString>("edit");       // "", "key", "empty-crt", "field"
    QTest::addColumn<QStringList>("sent");   // "<null>" for a null text

    const QString null("<null>");
    const QString cer("AUTH\n"), crt("CLIENT\n"), key("KEY\n");
    QString lf = StandardConf;
    lf.replace("\r\n", "\n");

    QTest::newRow("nothing changed") << QStringList{StandardConf, cer, crt, key} << ""
                                     << QStringList{null, null, null, null};
    QTest::newRow("only the key") << QStringList{StandardConf, cer, crt, key} << "key"
                                  << QStringList{null, null, null, "NEW KEY"};
    QTest::newRow("box emptied: empty, not null") << QStringList{StandardConf, cer, crt, key}
                                                  << "empty-crt" << QStringList{null, null, "", null};
    QTest::newRow("LF line ends written back") << QStringList{lf, cer, crt, key} << ""
                                               << QStringList{StandardConf, null, null, null};
    QTest::newRow("absent files, boxes left empty")
        << QStringList{StandardConf, QString(), QString(), QString()} << ""
        << QStringList{null, null, null, null};
    QTest::newRow("CR LF certificate untouched")
        << QStringList{StandardConf, "A\r\nB\r\n", crt, key} << ""
        << QStringList{null, null, null, null};
    QTest::newRow("a field changed") << QStringList{StandardConf, cer, crt, key} << "field"
                                     << QStringList{QString(StandardConf).replace("\"up\"", "\"up2\""), null, null, null};
}

void TestMqtt::whatGoesBack()
{
    QFETCH(QStringList, pulled);
    QFETCH(QString, edit);
    QFETCH(QStringList, sent);

    WdgConfigMQTT editor;
    editor.on_confSet(pulled[0], pulled[1].toUtf8(), pulled[2].toUtf8(), pulled[3].toUtf8());
    if (edit == "key")
        part<QPlainTextEdit>(&editor, "ClientKey")->setPlainText("NEW KEY");
    else if (edit == "empty-crt")
        part<QPlainTextEdit>(&editor, "ClientCertificate")->clear();
    else if (edit == "field")
        part<QLineEdit>(&editor, "PublishTopic")->setText("up2");

    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QCOMPARE(done.count(), 1);
    for (int i = 0; i < 4; ++i) {
        // device.conf goes back as text, the files as bytes.
        const QVariant value = done.last().at(i);
        const bool isNull = i == 0 ? value.toString().isNull() : value.toByteArray().isNull();
        QVERIFY2(isNull == (sent[i] == "<null>"), qPrintable(QString::number(i)));
        if (!isNull)
            QCOMPARE(i == 0 ? value.toString().toUtf8() : value.toByteArray(), sent[i].toUtf8());
    }
}

void TestMqtt::failedParseKeepsDeviceConf()
{
    ModalHelper modal;
    WdgConfigMQTT editor;
    editor.on_confSet("not a device.conf", "AUTH", "CLIENT", "KEY");
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QString("Configuration error"));
    QCOMPARE(modal.last().text, QString("The MQTT configuration cannot be parsed."));
    QCOMPARE(modal.last().icon, QMessageBox::Critical);
    // The files still show; the fields, which were not read, cannot be edited.
    QCOMPARE(part<QPlainTextEdit>(&editor, "ClientKey")->toPlainText(), QString("KEY"));
    QVERIFY(!part<QLineEdit>(&editor, "URL")->isEnabled());
    QVERIFY(!part<QLineEdit>(&editor, "Password")->isEnabled());

    part<QPlainTextEdit>(&editor, "ClientKey")->setPlainText("NEW KEY");
    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QCOMPARE(done.count(), 1);
    QVERIFY(done.last().at(0).toString().isNull()); // device.conf stays as it is
    QCOMPARE(done.last().at(3).toByteArray(), QByteArray("NEW KEY"));

    // A later good pull brings the fields back.
    editor.on_confSet(StandardConf, "AUTH", "CLIENT", "KEY");
    QVERIFY(part<QLineEdit>(&editor, "URL")->isEnabled());
    QCOMPARE(part<QLineEdit>(&editor, "URL")->text(), QString("broker.example.invalid"));
}

// A device.conf written in another 8-bit encoding: the value the editor cannot read
// exactly is never written back changed when another field is edited.
void TestMqtt::deviceConfNotInUtf8IsNotRewritten()
{
    ModalHelper modal;
    WdgConfigMQTT editor;
    QByteArray conf = StandardConf.toUtf8();
    conf.replace("\"secret\"", "\"m\xf6t\"");
    // As the pull hands it on.
    editor.on_confSet(QString::fromUtf8(conf), "AUTH", "CLIENT", "KEY");
    part<QLineEdit>(&editor, "APN")->setText("other.apn");
    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QCOMPARE(done.count(), 1);
    const QString sent = done.last().at(0).toString();
    QVERIFY2(!sent.contains(QChar::ReplacementCharacter), qPrintable(sent));
    QVERIFY(sent.isNull());
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QString("Configuration error"));
}

void TestMqtt::unlistedEncryptionKept()
{
    QString conf = StandardConf;
    conf.replace("TLS1.2", "TLS1.3");
    WdgConfigMQTT editor;
    editor.on_confSet(conf, QByteArray(), QByteArray(), QByteArray());
    auto *encryption = part<QComboBox>(&editor, "Encryption");
    QCOMPARE(encryption->currentIndex(), -1);
    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QVERIFY(done.last().at(0).toString().isNull());

    encryption->setCurrentIndex(3);
    emit editor.signal_PushInSimcom();
    QVERIFY(done.last().at(0).toString().contains("\"TLS_Version\":\"TLS1.2\""));

    conf.replace("TLS1.3", "None");
    editor.on_confSet(conf, QByteArray(), QByteArray(), QByteArray());
    QCOMPARE(encryption->currentIndex(), 0);
}

void TestMqtt::editorsTakeWhatTheParserTakes()
{
    const QString longest(254, 'v');
    QString conf;
    for (const char *k : {"ClientId", "UserName", "Password", "Host", "PublishTopic",
                          "SubscribeTopic", "PORT", "TLS_Version", "APN"})
        conf += QStringLiteral("\"%1\":\"%2\"\r\n")
                    .arg(QLatin1String(k), qstrcmp(k, "TLS_Version") ? longest : QString("None"));
    WdgConfigMQTT editor;
    editor.on_confSet(conf, QByteArray(), QByteArray(), QByteArray());
    for (const char *name : {"URL", "Port", "ClientID", "Username", "Password", "PublishTopic",
                             "SubscribeTopic", "APN"})
        QCOMPARE(part<QLineEdit>(&editor, name)->text(), longest);
    // An unchanged long value is not sent back cut.
    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QVERIFY(done.last().at(0).toString().isNull());

    QLineEdit *password = part<QLineEdit>(&editor, "Password");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // Typing stops at the 254 bytes a token can hold, also with multi-byte characters.
    password->setText(QString(127, QChar(0xE9)));
    password->setCursorPosition(127);
    QTest::keyClicks(password, "a");
    QCOMPARE(password->text(), QString(127, QChar(0xE9)));
    password->setText(QString(126, QChar(0xE9)));
    password->setCursorPosition(126);
    QTest::keyClicks(password, "ab");
    QCOMPARE(password->text(), QString(126, QChar(0xE9)) + "ab");
}

void TestMqtt::loadAndSaveFiles()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pem");
    {
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString::fromUtf8("certificat é\n").toUtf8());
    }
    ModalHelper modal;
    FileChooserStub files;
    WdgConfigMQTT editor;
    files.answer(in);
    part<QPushButton>(&editor, "pushButton_Load_ClientKey")->click();
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.last().mode, FileChooser::Mode::Open);
    QCOMPARE(files.last().caption, QString("Select file to load"));
    QCOMPARE(part<QPlainTextEdit>(&editor, "ClientKey")->toPlainText(), QString::fromUtf8("certificat é\n"));

    const QString out = dir.filePath("out.pem");
    files.answer(out);
    part<QPushButton>(&editor, "pushButton_Save_ClientKey")->click();
    QCOMPARE(files.count(), 2);
    QCOMPARE(files.last().mode, FileChooser::Mode::Save);
    QCOMPARE(files.last().caption, QString("Select file to save"));
    QCOMPARE(modal.count(), 0);
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QString::fromUtf8("certificat é\n").toUtf8());

}

void TestMqtt::keyFileIsPrivate_data()
{
    QTest::addColumn<bool>("existing"); // a file open to everyone is replaced
    QTest::newRow("new file") << false;
    QTest::newRow("over a file readable by all") << true;
}

void TestMqtt::keyFileIsPrivate()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString out = dir.filePath("module.key");
    if (existing) {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    ModalHelper modal;
    FileChooserStub files;
    WdgConfigMQTT editor;
    part<QPlainTextEdit>(&editor, "ClientKey")->setPlainText("-----BEGIN PRIVATE KEY-----\n");
    // Replacing the old file is what the user chose.
    files.answer(out);
    part<QPushButton>(&editor, "pushButton_Save_ClientKey")->click();
    QCOMPARE(modal.count(), 0);
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("-----BEGIN PRIVATE KEY-----\n"));
    const QFileDevice::Permissions everyone = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(int(saved.permissions() & everyone), 0);
    QVERIFY(saved.permissions() & QFileDevice::ReadOwner);
}

void TestMqtt::certificateWithZeroBytes()
{
    // A DER authority certificate holds zero bytes: the pull still brings the
    // other files, and a confirmation without edits leaves the certificate as it is.
    Bench b;
    const QByteArray der = derSample();
    b.modem.files()["server.cer"] = der;
    ModalHelper modal;
    QString key;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        key = part<QPlainTextEdit>(dialog, "ClientKey")->toPlainText();
        b.modem.clearLog();
        okButton(dialog)->click();
    });
    QCOMPARE(b.inner.size(), 0);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(key, QString::fromUtf8(b.modem.files().value("module.key")));
    QCOMPARE(b.modem.commandsStartingWith("AT+CFSWFILE").size(), 0);
    QCOMPARE(b.modem.files().value("server.cer").toHex(), der.toHex());
}

void TestMqtt::filesTravelByteForByte_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("modemName");
    QTest::addColumn<quint8>("installBit");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shownAsText");

    const QByteArray crlfPem = "-----BEGIN CERTIFICATE-----\r\nMIIB\r\n-----END CERTIFICATE-----\r\n";
    const QByteArray latin1 = "-----BEGIN CERTIFICATE-----\nAutorit\xe9\n-----END CERTIFICATE-----\n";
    QTest::newRow("DER authority certificate") << "AuthorityCertificate" << QByteArray("server.cer")
                                               << quint8(0x02) << derSample() << false;
    QTest::newRow("DER client certificate") << "ClientCertificate" << QByteArray("module.crt")
                                            << quint8(0x04) << derSample() << false;
    QTest::newRow("DER client key") << "ClientKey" << QByteArray("module.key") << quint8(0x08)
                                    << QByteArray::fromHex("3082025c02010002818100") + derSample()
                                    << false;
    QTest::newRow("PEM with CR LF") << "ClientCertificate" << QByteArray("module.crt")
                                    << quint8(0x04) << crlfPem << true;
    QTest::newRow("not UTF-8") << "AuthorityCertificate" << QByteArray("server.cer") << quint8(0x02)
                               << latin1 << false;
    // A byte order mark is no reason to hide a text.
    QTest::newRow("UTF-8 with a byte order mark")
        << "ClientKey" << QByteArray("module.key") << quint8(0x08)
        << QByteArray("\xef\xbb\xbf-----BEGIN PRIVATE KEY-----\r\nCl\xc3\xa9\r\n-----END PRIVATE KEY-----\r\n")
        << true;
    QTest::newRow("UTF-8 with a control character")
        << "AuthorityCertificate" << QByteArray("server.cer") << quint8(0x02)
        << QByteArray("-----BEGIN CERTIFICATE-----\n\x1b[0m\n-----END CERTIFICATE-----\n") << false;
}

// Modem to disk through the editor, and disk to modem, each byte as it was.
void TestMqtt::filesTravelByteForByte()
{
    QFETCH(QString, box);
    QFETCH(QByteArray, modemName);
    QFETCH(quint8, installBit);
    QFETCH(QByteArray, content);
    QFETCH(bool, shownAsText);

    QTemporaryDir dir;
    const QString saved = dir.filePath("saved");
    const QString loaded = dir.filePath("loaded");
    const QByteArray other = content + content; // of the same kind, other bytes
    QVERIFY(writeFile(loaded, other));

    Bench b;
    b.modem.files()[modemName] = content;
    ModalHelper modal;
    FileChooserStub files;
    files.answer(saved);
    files.answer(loaded);
    QString shown, shownAfterLoad;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        shown = part<QPlainTextEdit>(dialog, box)->toPlainText();
        part<QPushButton>(dialog, "pushButton_Save_" + box)->click();
        part<QPushButton>(dialog, "pushButton_Load_" + box)->click();
        shownAfterLoad = part<QPlainTextEdit>(dialog, box)->toPlainText();
        b.modem.clearLog();
        okButton(dialog)->click();
    });
    QCOMPARE(b.inner.size(), 0);
    QCOMPARE(files.count(), 2);
    QCOMPARE(fileContent(saved).toHex(), content.toHex());
    QCOMPARE(b.modem.installs(), QList<quint8>{installBit});
    QCOMPARE(b.modem.files().value(modemName).toHex(), other.toHex());
    if (shownAsText) {
        QCOMPARE(shown, QString::fromUtf8(content).replace("\r\n", "\n"));
        QCOMPARE(shownAfterLoad, QString::fromUtf8(other).replace("\r\n", "\n"));
    } else {
        // A note stands for what the box cannot show, and says why.
        QVERIFY2(shown.contains(QStringLiteral("Binary file of %1 bytes").arg(content.size())),
                 qPrintable(shown));
        QVERIFY2(shownAfterLoad.contains(QStringLiteral("Binary file of %1 bytes").arg(other.size())),
                 qPrintable(shownAfterLoad));
    }
}

void TestMqtt::binaryBoxEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("sent"); // "<null>" when the file stays as it is
    QTest::newRow("untouched") << "" << "<null>";
    QTest::newRow("emptied") << "clear" << "";
    QTest::newRow("a text typed in place of the note") << "type" << "-----BEGIN CERTIFICATE-----\n";
    QTest::newRow("typed into, then undone") << "undo" << "<null>";
}

// The note of a binary file is no content of its own: the bytes stay until the user
// replaces them.
void TestMqtt::binaryBoxEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, sent);
    WdgConfigMQTT editor;
    editor.on_confSet(StandardConf, derSample(), "CLIENT\n", QByteArray());
    auto *box = part<QPlainTextEdit>(&editor, "AuthorityCertificate");
    if (edit == "clear")
        box->clear();
    else if (edit == "type")
        box->setPlainText("-----BEGIN CERTIFICATE-----\n");
    else if (edit == "undo") {
        QTest::keyClicks(box, "x");
        QVERIFY(box->toPlainText().contains(QLatin1Char('x')));
        box->undo();
    }
    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QCOMPARE(done.count(), 1);
    const QByteArray got = done.last().at(1).toByteArray();
    QCOMPARE(got.isNull(), sent == "<null>");
    if (!got.isNull())
        QCOMPARE(got, sent.toUtf8());
    for (int i : {0, 2, 3})
        QVERIFY(done.last().at(i).toByteArray().isNull());
}

// A file that cannot be read or written leaves the box, and the bytes it stands for,
// as they were.
void TestMqtt::fileErrorsKeepTheBox()
{
    QTemporaryDir dir;
    ModalHelper modal;
    FileChooserStub files;
    WdgConfigMQTT editor;
    editor.on_confSet(StandardConf, QByteArray(), QByteArray(), derSample());
    auto *box = part<QPlainTextEdit>(&editor, "ClientKey");
    const QString shown = box->toPlainText();

    files.answer(dir.filePath("missing.der"));
    part<QPushButton>(&editor, "pushButton_Load_ClientKey")->click();
    files.answer(dir.filePath("no-such-folder/module.key"));
    part<QPushButton>(&editor, "pushButton_Save_ClientKey")->click();
    QCOMPARE(modal.count(), 2);
    QCOMPARE(modal.boxes().at(0).title, QString("File error"));
    QCOMPARE(modal.boxes().at(0).text, QString("Cannot load this file."));
    QCOMPARE(modal.boxes().at(1).title, QString("File error"));
    QCOMPARE(modal.boxes().at(1).text, QString("Cannot save to this file."));
    QVERIFY(!QFile::exists(dir.filePath("no-such-folder/module.key")));
    QCOMPARE(box->toPlainText(), shown);

    QSignalSpy done(&editor, &WdgConfigMQTT::confTerminated);
    emit editor.signal_PushInSimcom();
    QVERIFY(done.last().at(3).toByteArray().isNull());
    const QString good = dir.filePath("module.der");
    files.answer(good);
    part<QPushButton>(&editor, "pushButton_Save_ClientKey")->click();
    QCOMPARE(fileContent(good).toHex(), derSample().toHex());
}

void TestMqtt::binaryNoteInFrench()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    WdgConfigMQTT editor;
    editor.on_confSet(StandardConf, derSample(), QByteArray(), QByteArray());
    QCoreApplication::removeTranslator(&french);
    QVERIFY(part<QPlainTextEdit>(&editor, "AuthorityCertificate")
                ->toPlainText()
                .startsWith(QStringLiteral("[Fichier binaire de %1 octets").arg(derSample().size())));
}

void TestMqtt::pullFillsTheDialog()
{
    Bench b;
    ModalHelper modal;
    bool okEnabled = false;
    QString url, key;
    int progress = -1;
    bool busy = false;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        busy = b.page.isBusy();
        okEnabled = okButton(dialog)->isEnabled();
        url = part<QLineEdit>(dialog, "URL")->text();
        key = part<QPlainTextEdit>(dialog, "ClientKey")->toPlainText();
        progress = part<QProgressBar>(dialog, "progressBar")->value();
    });
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QString("MQTT configuration"));
    QVERIFY(okEnabled);
    // The page counts as busy while its dialog is open, and no longer afterwards.
    QVERIFY(busy);
    QVERIFY(!b.page.isBusy());
    QCOMPARE(url, QString("broker.example.invalid"));
    QCOMPARE(key, QString::fromUtf8(b.modem.files().value("module.key")));
    QCOMPARE(progress, 0);
    QCOMPARE(b.prevents, (QList<bool>{true, false}));
    QCOMPARE(b.modem.commandsStartingWith("AT+CFSWFILE").size(), 0);
    QCOMPARE(b.modem.commands().last(), QByteArray("AT+CFSTERM"));
    QVERIFY(part<QPushButton>(b.panel, "pushButton_MQTTConfig")->isEnabled());
}

void TestMqtt::unchangedConfirmationSendsNothing()
{
    Bench b;
    ModalHelper modal;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        b.modem.clearLog();
        okButton(dialog)->click();
        QVERIFY(!dialog->isVisible());
    });
    QCOMPARE(b.modem.enterCount(), 0);
    QCOMPARE(b.modem.uartFrames(), 0);
    QCOMPARE(b.modem.installs().size(), 0);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(b.inner.size(), 0);
}

void TestMqtt::onlyTheKeyIsPushed_data()
{
    QTest::addColumn<quint8>("failMask");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("success");

    QTest::newRow("nothing failed") << quint8(0) << QByteArray() << true;
    QTest::newRow("the key failed") << quint8(0x08) << QByteArray() << false;
    QTest::newRow("a file not written failed") << quint8(0) << QByteArray::fromHex("0601") << true;
    QTest::newRow("answer of two bytes") << quint8(0) << QByteArray::fromHex("060000") << false;
}

void TestMqtt::onlyTheKeyIsPushed()
{
    QFETCH(quint8, failMask);
    QFETCH(QByteArray, answer);
    QFETCH(bool, success);

    Bench b;
    b.modem.enableInstall(failMask, answer);
    ModalHelper modal;
    QList<int> progress;
    QObject::connect(b.panel, &WdgRadioCfg::ProgressBarUpdate, [&](int p) { progress << p; });
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        b.prevents.clear();
        b.modem.clearLog();
        part<QPlainTextEdit>(dialog, "ClientKey")->setPlainText("NEW KEY\n");
        okButton(dialog)->click();
    });
    QCOMPARE(b.modem.commandsStartingWith("AT+CFSWFILE"),
             QList<QByteArray>{"AT+CFSWFILE=3,\"buffermodule.key\",1,8,10000"});
    QCOMPARE(b.modem.installs(), QList<quint8>{0x08});
    QCOMPARE(progress, (QList<int>{0, 25, 50, 75, 100}));
    QCOMPARE(b.prevents, (QList<bool>{true, false}));
    QCOMPARE(modal.count(), 1); // the dialog
    if (success) {
        QCOMPARE(b.inner.size(), 0);
        if (failMask == 0)
            QCOMPARE(b.modem.files().value("module.key"), QByteArray("NEW KEY\n"));
    } else {
        QCOMPARE(b.inner.size(), 1);
        QCOMPARE(b.inner.last().title, QString("Communication error"));
        QCOMPARE(b.inner.last().text, QString("Fail to save MQTT config."));
    }
}

void TestMqtt::emptiedBoxRemovesItsStagingFile()
{
    Bench b;
    b.modem.files()["buffermodule.crt"] = "stale";
    ModalHelper modal;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        b.modem.clearLog();
        part<QPlainTextEdit>(dialog, "ClientCertificate")->clear();
        okButton(dialog)->click();
    });
    QCOMPARE(b.modem.commandsStartingWith("AT+CFSDFILE"),
             QList<QByteArray>{"AT+CFSDFILE=3,\"buffermodule.crt\""});
    QCOMPARE(b.modem.commandsStartingWith("AT+CFSWFILE").size(), 0);
    QCOMPARE(b.modem.installs(), QList<quint8>{0x04});
}

void TestMqtt::nonAsciiTravelsAsUtf8()
{
    Bench b;
    const QString user = QString::fromUtf8("Jérôme");
    const QString password = QString::fromUtf8("pässwörd€");
    QString conf = StandardConf;
    conf.replace("\"user\"", "\"" + user + "\"");
    b.modem.files()["device.conf"] = conf.toUtf8();
    b.modem.files()["server.cer"] = QString::fromUtf8("Autorité\n").toUtf8();
    ModalHelper modal;
    QString shownUser, shownCer;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        shownUser = part<QLineEdit>(dialog, "Username")->text();
        shownCer = part<QPlainTextEdit>(dialog, "AuthorityCertificate")->toPlainText();
        part<QLineEdit>(dialog, "Password")->setText(password);
        okButton(dialog)->click();
    });
    QCOMPARE(shownUser, user);
    QCOMPARE(shownCer, QString::fromUtf8("Autorité\n"));
    conf.replace("\"secret\"", "\"" + password + "\"");
    // Installed, or still staged when the install could not run.
    const QByteArray written = b.modem.files().value(
        "bufferdevice.conf", b.modem.files().value("device.conf"));
    QCOMPARE(written, conf.toUtf8());
}

void TestMqtt::okRefusedAfterFailedPull()
{
    Bench b;
    b.modem.behaviour().silent = true;
    ModalHelper modal;
    modal.answer(QMessageBox::Ok); // "Fail to load MQTT config."
    bool okEnabled = true;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        okEnabled = okButton(dialog)->isEnabled();
        b.modem.behaviour().silent = false;
        b.modem.clearLog();
        part<QPlainTextEdit>(dialog, "ClientKey")->setPlainText("typed");
        okButton(dialog)->click();
        // The editor itself refuses to build anything without a pull.
        emit dialog->widget()->signal_PushInSimcom();
    });
    QCOMPARE(modal.count(), 2);
    QCOMPARE(modal.boxes().at(0).title, QString("Communication error"));
    QCOMPARE(modal.boxes().at(0).text, QString("Fail to load MQTT config."));
    QCOMPARE(modal.boxes().at(0).icon, QMessageBox::Critical);
    QVERIFY(!okEnabled);
    QCOMPARE(b.inner.size(), 0);
    QCOMPARE(b.modem.uartFrames(), 0);
    QCOMPARE(b.modem.files().value("device.conf"), StandardConf.toUtf8());
    QCOMPARE(b.prevents, (QList<bool>{true, false}));
    QVERIFY(part<QPushButton>(b.panel, "pushButton_MQTTConfig")->isEnabled());
}

void TestMqtt::pushFailureIsReported()
{
    Bench b;
    ModalHelper modal;
    bool closed = false;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        b.modem.behaviour().silent = true;
        part<QLineEdit>(dialog, "APN")->setText("other");
        okButton(dialog)->click();
        closed = !dialog->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(b.inner.size(), 1);
    QCOMPARE(b.inner.last().title, QString("Communication error"));
    QCOMPARE(b.inner.last().text, QString("Fail to save MQTT config."));
    QCOMPARE(b.inner.last().icon, QMessageBox::Critical);
    QCOMPARE(b.modem.installs().size(), 0);
    QCOMPARE(b.prevents, (QList<bool>{true, false, true, false}));
}

// An earlier push left "bufferserver.cer" behind, and the modem answers ERROR to one
// presence query: the new certificate would go after the old bytes.
void TestMqtt::staleStagingFileIsNotInstalled()
{
    Bench b;
    const QByteArray before = b.modem.files().value("server.cer");
    b.modem.files()["bufferserver.cer"] = QByteArray(180, 's');
    const QByteArray asked = QByteArray(300, 'n');
    ModalHelper modal;
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        b.modem.behaviour().presenceErrors = 1;
        part<QPlainTextEdit>(dialog, "AuthorityCertificate")->setPlainText(QString::fromLatin1(asked));
        okButton(dialog)->click();
    });
    QCOMPARE(b.inner.size(), 1);
    QCOMPARE(b.inner.last().text, QString("Fail to save MQTT config."));
    QCOMPARE(b.modem.installs().size(), 0);
    QCOMPARE(b.modem.files().value("server.cer"), before);

    // The same push again: the modem now says the file is there, and it is replaced.
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        part<QPlainTextEdit>(dialog, "AuthorityCertificate")->setPlainText(QString::fromLatin1(asked));
        okButton(dialog)->click();
    });
    QCOMPARE(b.inner.size(), 0);
    QCOMPARE(b.modem.installs(), QList<quint8>{0x02});
    QCOMPARE(b.modem.files().value("server.cer"), asked);
}

void TestMqtt::dialogClosedWhilePushing_data()
{
    QTest::addColumn<bool>("direct");

    QTest::newRow("MQTT Config pressed") << false;
    QTest::newRow("its handler called") << true;
}

// Escape closes the dialog while its push writes a file, then MQTT Config is pressed
// again: the push goes on to its end in the dialog it started from.
void TestMqtt::dialogClosedWhilePushing()
{
    QFETCH(bool, direct);

    Bench b;
    ModalHelper modal;
    QPointer<DlgConfigMQTT> first;
    bool pressed = false;
    // A second dialog, should one open, is closed and counted (the modal helper is
    // busy with the first).
    int others = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        auto *other = qobject_cast<DlgConfigMQTT *>(QApplication::activeModalWidget());
        if (other && other != first && other->isVisible()) {
            ++others;
            other->reject();
        }
    });
    closer.start(10);
    b.press(modal, [&](DlgConfigMQTT *dialog) {
        first = dialog;
        QObject::connect(&b.emu, &DeviceEmulator::requestReceived, dialog, [&](quint8 command) {
            if (command != 6 || pressed || b.modem.commandsStartingWith("AT+CFSWFILE").isEmpty())
                return;
            pressed = true;
            // In the push's next wait for an answer.
            QTimer::singleShot(0, b.panel, [&]() {
                if (first)
                    QTest::keyClick(first, Qt::Key_Escape);
                if (direct)
                    b.panel->on_pushButton_MQTTConfig_clicked();
                else
                    part<QPushButton>(b.panel, "pushButton_MQTTConfig")->click();
            });
        });
        part<QLineEdit>(dialog, "APN")->setText("other");
        okButton(dialog)->click();
    });
    QVERIFY(pressed);
    QCOMPARE(others, 0);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(b.inner.size(), 0);
    QString conf = StandardConf;
    conf.replace("apn.example", "other");
    QCOMPARE(b.modem.files().value("device.conf"), conf.toUtf8());
    QVERIFY(part<QPushButton>(b.panel, "pushButton_MQTTConfig")->isEnabled());

    // MQTT Config works again afterwards.
    QString apn;
    b.press(modal, [&](DlgConfigMQTT *dialog) { apn = part<QLineEdit>(dialog, "APN")->text(); });
    QCOMPARE(modal.count(), 2);
    QCOMPARE(apn, QString("other"));
}

namespace {
QStringList *g_messages = nullptr;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (g_messages)
        g_messages->append(text);
}
} // namespace

void TestMqtt::secretsStayOutOfDebugOutput()
{
    QStringList messages;
    g_messages = &messages;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        Bench b;
        ModalHelper modal;
        b.press(modal, [&](DlgConfigMQTT *dialog) {
            part<QLineEdit>(dialog, "Password")->setText("typed-secret");
            part<QPlainTextEdit>(dialog, "ClientKey")->setPlainText("NEW-PRIVATE-KEY");
            okButton(dialog)->click();
        });
        QCOMPARE(b.modem.files().value("module.key"), QByteArray("NEW-PRIVATE-KEY"));
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    g_messages = nullptr;

    QVERIFY(!messages.isEmpty()); // the transfers did report
    for (const QString &m : messages)
        for (const char *secret : {"secret", "PRIVATE", "CERTIFICATE", "broker.example", "dev-1"})
            QVERIFY2(!m.contains(QLatin1String(secret)), qPrintable(m));
}

void TestMqtt::placeholdersShowWhole_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("en") << QString();
    QTest::newRow("fr") << QStringLiteral(":/translations/orq_cfg_fr.qm");
}

// The dialog opens wide enough for the hint of each empty field.
void TestMqtt::placeholdersShowWhole()
{
    QFETCH(QString, catalogue);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(catalogue));
        QCoreApplication::installTranslator(&translator);
    }
    QStringList cut;
    {
        DlgConfigMQTT dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        dialog.layout()->activate();
        for (QLineEdit *field : dialog.findChildren<QLineEdit *>()) {
            if (field->placeholderText().isEmpty() || !field->isVisible())
                continue;
            // The room a line edit draws its text in.
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->hasFrame()
                                   ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                                   : 0;
            const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                       .marginsRemoved(field->textMargins());
            const int room = contents.width() - 2 * 2; // the line edit's own side margins
            const int needed = field->fontMetrics().horizontalAdvance(field->placeholderText());
            if (needed > room)
                cut << QStringLiteral("%1 \"%2\" %3 > %4")
                           .arg(field->objectName(), field->placeholderText())
                           .arg(needed)
                           .arg(room);
        }
    }
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMqtt)
#include "tst_mqtt.moc"
