/*
 * The key never travels as an argument: init() stores testKey in QSettings under
 * Bootloader/ImageKey, and encryptFile() is handed just two paths. Expected results come from a
 * second route with the same key, either encryptEcb() here or the openssl program. The lower tests
 * call the cipher directly; the file tests write an input into m_dir, encipher it to another file
 * there and read that back. Both openssl and srec_cat must be installed for the file to pass.
 */
#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include "support/SRecordText.h"
#include "support/SettingsSandbox.h"
#include "tools/bootloader/Aes256.h"
#include "tools/bootloader/BltFirmware.h"
#include "tools/bootloader/SRecordParserS19.h"

// Enciphering an S-record image: the AES-256 block cipher against the published
// vectors and openssl, and the file operation read back by srec_cat.
class TestEncryptFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void knownVectors_data();
    void knownVectors();
    void matchesOpenssl();
    void imageReadBySrecCat_data();
    void imageReadBySrecCat();
    void linesKeptOrEnciphered();
    void refused_data();
    void refused();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QByteArray readAll(const QString &path);
    // Lives as long as the test object, so a file left by one data row is still there when the
    // next row runs.
    QTemporaryDir m_dir;
    SettingsSandbox *m_sandbox = nullptr;
};

namespace {
// Kept as 64 hex digits, not as 32 raw bytes, because the setting and openssl's -K option both
// take hex text.
const QByteArray testKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Takes data by value, so the caller's plain bytes stay intact while the copy is enciphered in
// place. Only whole blocks are touched: with 20 bytes, bytes 0 to 15 change and the last four come
// back as they were.
QByteArray encryptEcb(const QByteArray &keyHex, QByteArray data)
{
    const QByteArray key = QByteArray::fromHex(keyHex);
    const Aes256 aes(reinterpret_cast<const quint8 *>(key.constData()));
    for (int i = 0; i + Aes256::BlockSize <= data.size(); i += Aes256::BlockSize)
        aes.encryptBlock(reinterpret_cast<quint8 *>(data.data()) + i);
    return data;
}

// The bytes differ on each run, so a failing case has to be rebuilt from the hex that the
// comparison prints.
QByteArray randomBytes(int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// True means that the program started, ended normally within ten seconds and returned exit code 0.
// The output argument is written in that case only.
bool run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
         QByteArray *output = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(5000))
        return false;
    p.write(input);
    // Signals end of input. Without it openssl would go on waiting for more data until the timeout
    // below.
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

// The UTF-8 temporaries last until the end of the full expression, so both pointers are valid for
// the whole call but not after it.
bool encrypt(const QString &in, const QString &out)
{
    return SRecordParserS19()->encryptFile(in.toUtf8().constData(), out.toUtf8().constData());
}
} // namespace

// A short write counts as a failure too. It aborts the whole program, as a check against a
// half-written input would mean nothing. The file is closed, and so flushed, before the caller
// gets the path.
QString TestEncryptFile::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened gives an empty array, just like an empty file, so the comparison
// with expected content is what catches it.
QByteArray TestEncryptFile::readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A QSettings built without arguments finds its storage by these two names, so they must be set
// before init() writes the key.
void TestEncryptFile::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("VELTO Radiocommunications"));
    QCoreApplication::setApplicationName(QStringLiteral("Velto Orbiq Configurator"));
}

// QtTest calls this before each test function and each data row. A key that one row of refused()
// spoils or removes is therefore stored afresh for the next.
void TestEncryptFile::init()
{
    m_sandbox = new SettingsSandbox;
    QSettings().setValue(QStringLiteral("Bootloader/ImageKey"), QString::fromLatin1(testKey));
}

// Runs after a failed check as well, since a failing QVERIFY or QCOMPARE just returns from the
// test function.
void TestEncryptFile::cleanup()
{
    delete m_sandbox;
    m_sandbox = nullptr;
}

void TestEncryptFile::knownVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    QTest::newRow("FIPS-197 C.3") << testKey << QByteArray("00112233445566778899aabbccddeeff")
                                  << QByteArray("8ea2b7ca516745bfeafc49904b496089");
    // 64 hex digits are 32 bytes, so encryptEcb() goes round its loop twice, at offsets 0 and 16.
    QTest::newRow("SP 800-38A F.1.5, two blocks")
        << QByteArray("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4")
        << QByteArray("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51")
        << QByteArray("f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870");
}

void TestEncryptFile::knownVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // toHex() gives lower-case digits, so the cipher column must be written in lower case.
    QCOMPARE(encryptEcb(key, QByteArray::fromHex(plain)).toHex(), cipher);
}

void TestEncryptFile::matchesOpenssl()
{
    for (int round = 0; round < 4; ++round) {
        const QByteArray keyHex = randomBytes(Aes256::KeySize).toHex();
        // The four rounds use 1, 18, 35 and 52 blocks, which is 16, 288, 560 and 832 bytes.
        const QByteArray plain = randomBytes(Aes256::BlockSize * (1 + round * 17));
        QByteArray expected;
        // With -nopad openssl adds no padding block; otherwise 16 bytes in would give 32 out and
        // the results could not match.
        QVERIFY(run(QStringLiteral("openssl"),
                    {"enc", "-aes-256-ecb", "-nopad", "-K", QString::fromLatin1(keyHex)}, plain,
                    &expected));
        QCOMPARE(encryptEcb(keyHex, plain).toHex(), expected.toHex());
    }
}

// Each record size is a multiple of 16, because a record whose data is not made of whole blocks is
// kept as it is and would leave plain bytes in the image.
void TestEncryptFile::imageReadBySrecCat_data()
{
    QTest::addColumn<int>("addressLength");
    QTest::addColumn<quint32>("base");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blockSize");

    QTest::newRow("S1, 16-byte records") << 2 << 0x1000u << 1024 << 16;
    QTest::newRow("S2, 32-byte records") << 3 << 0x20000u << 4096 << 32;
    QTest::newRow("S3, 240-byte records") << 4 << 0x08000000u << 2400 << 240;
}

void TestEncryptFile::imageReadBySrecCat()
{
    QFETCH(int, addressLength);
    QFETCH(quint32, base);
    QFETCH(int, size);
    QFETCH(int, blockSize);

    const QByteArray plain = randomBytes(size);
    const QString bin = write("plain.bin", plain);
    const QString srec = m_dir.filePath("plain.srec");
    // Address lengths of 2, 3 and 4 bytes make srec_cat write S1, S2 and S3 records; -obs sets the
    // data bytes per record.
    QVERIFY(run(QStringLiteral("srec_cat"),
                {bin, "-binary", "-offset", QString::number(base), "-o", srec, "-motorola",
                 QString("-address-length=%1").arg(addressLength),
                 QString("-obs=%1").arg(blockSize)}));

    const QString out = m_dir.filePath("cipher.srec");
    QVERIFY(encrypt(srec, out));

    // srec_cat refuses any wrong checksum; the image is the ECB encipherment of
    // the whole binary, checked against openssl.
    const QString back = m_dir.filePath("back.bin");
    // The negative offset moves the image down to address 0, so the binary starts with the first
    // data byte and not with a gap of base bytes.
    QVERIFY(run(QStringLiteral("srec_cat"), {out, "-motorola", "-offset", QString("-%1").arg(base),
                                             "-o", back, "-binary"}));
    QByteArray expected;
    QVERIFY(run(QStringLiteral("openssl"),
                {"enc", "-aes-256-ecb", "-nopad", "-K", QString::fromLatin1(testKey)}, plain,
                &expected));
    QCOMPARE(readAll(back).toHex(), expected.toHex());

    // Same lines, same record heads: only data and checksums change.
    const QList<QByteArray> before = readAll(srec).split('\n');
    const QList<QByteArray> after = readAll(out).split('\n');
    QCOMPARE(after.size(), before.size());
    // Characters before the data: two for the type, two for the byte count and two per address
    // byte. An S1 record has 4 + 2 * 2 = 8.
    const int head = 4 + 2 * addressLength;
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].size(), before[i].size());
        QCOMPARE(after[i].left(head), before[i].left(head));
        if (!before[i].startsWith("S1") && !before[i].startsWith("S2") && !before[i].startsWith("S3"))
            QCOMPARE(after[i], before[i]);
    }

    // The loader reads the enciphered file as a sound image.
    BltFirmwareInit(0);
    QCOMPARE(BltFirmwareLoadFromFile(out.toUtf8().constData(), 0), 0u);
    QCOMPARE(BltFirmwareGetSegmentCount(), 1u);
    BltFirmwareTerminate();
}

// All cases go through one encryptFile() call as a single file, and the output is then matched
// line by line with the table.
void TestEncryptFile::linesKeptOrEnciphered()
{
    const QByteArray p16 = randomBytes(16);
    const QByteArray p32 = randomBytes(32);
    QByteArray badHex = sRecord('1', 0x300, randomBytes(16));
    // The data digits of an S1 record start at index 8, so index 20 lies in the seventh data byte.
    badHex[20] = 'G';

    // Each input line and whether its data is enciphered.
    const QList<QPair<QByteArray, bool>> lines = {
        {sRecord('0', 0, "image"), false},
        {"# a comment", false},
        {"", false},
        {sRecord('1', 0x100, p16), true},
        {sRecord('2', 0x10100, p32) + "\r", true}, // CR LF kept
        {sRecord('3', 0x08000000, p16).toLower(), true},
        {sRecord('1', 0x200, randomBytes(10)), false},      // not a multiple of 16: kept
        {sRecord('1', 0x210, randomBytes(16), 1), false},   // wrong checksum
        {badHex, false},                                   // damaged
        {sRecord('1', 0x220, {}), false},                   // no data
        {sRecord('3', 0x400, randomBytes(48)) + "  ", true}, // trailing text kept
        {sRecord('5', 5, {}), false},
        {sRecord('9', 0x100, {}), false},
    };
    QByteArray text;
    for (const auto &line : lines)
        text += line.first + "\n";
    // It also keeps split() from returning an extra empty item, so the 13 table lines give 13
    // output lines.
    text.chop(1); // last line without a line feed
    const QString in = write("mixed.srec", text);
    const QString out = m_dir.filePath("mixed.out.srec");
    QVERIFY(encrypt(in, out));

    const QList<QByteArray> got = readAll(out).split('\n');
    QCOMPARE(got.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &was = lines[i].first;
        if (!lines[i].second) {
            QCOMPARE(got[i], was);
            continue;
        }
        const QByteArray trimmed = was.trimmed();
        // What trimming removed at the end, here a CR or two blanks; it must reappear unchanged
        // after the new checksum.
        const QByteArray tail = was.mid(trimmed.size());
        // The type digit gives the address width: '1' means 2 bytes, '2' means 3 and '3' means 4.
        const int addressBytes = trimmed.at(1) - '0' + 1;
        const int head = 4 + 2 * addressBytes;
        const QByteArray bytes = QByteArray::fromHex(trimmed.mid(2));
        // Skips count and address and leaves out the checksum. An S1 record with 16 data bytes
        // decodes to 20 bytes, and 20 - 2 - 2 = 16.
        const QByteArray data = bytes.mid(1 + addressBytes, bytes.size() - addressBytes - 2);
        // Address 0 will do, because only the data digits of this record are compared below.
        const QByteArray expected = sRecord(trimmed.at(1), 0, encryptEcb(testKey, data));
        QCOMPARE(got[i].left(head), was.left(head));
        QCOMPARE(got[i].endsWith(tail), true);
        const QByteArray body = got[i].mid(head, got[i].size() - head - tail.size());
        // Data and checksum in upper case; the checksum covers count and address too.
        const QByteArray newBytes = QByteArray::fromHex(got[i].mid(2, got[i].size() - 2 - tail.size()));
        // The checksum is the one's complement of the low byte of the sum, so adding it to the
        // other bytes gives 0xFF.
        quint8 sum = 0;
        for (char b : newBytes)
            sum = quint8(sum + quint8(b));
        QCOMPARE(sum, quint8(0xFF));
        QCOMPARE(body.chopped(2), expected.mid(head, 2 * data.size()));
    }
}

void TestEncryptFile::refused_data()
{
    QTest::addColumn<QVariant>("key"); // invalid: no key at all
    QTest::addColumn<bool>("inputExists");

    QTest::newRow("no key") << QVariant() << true;
    QTest::newRow("empty key") << QVariant(QString()) << true;
    QTest::newRow("63 digits") << QVariant(QString::fromLatin1(testKey.chopped(1))) << true;
    QTest::newRow("65 digits") << QVariant(QString::fromLatin1(testKey + "0")) << true;
    // This row and the next replace one character and stay 64 long, so the length alone does not
    // give them away.
    QTest::newRow("not hexadecimal")
        << QVariant(QString::fromLatin1(testKey).replace(10, 1, QLatin1Char('x'))) << true;
    QTest::newRow("spaces") << QVariant(QString::fromLatin1(testKey).replace(10, 1, QLatin1Char(' ')))
                            << true;
    QTest::newRow("missing input") << QVariant(QString::fromLatin1(testKey)) << false;
}

void TestEncryptFile::refused()
{
    QFETCH(QVariant, key);
    QFETCH(bool, inputExists);

    QSettings settings;
    // An invalid variant removes the key that init() stored, which is a different case from a
    // stored empty string.
    if (key.isValid())
        settings.setValue(QStringLiteral("Bootloader/ImageKey"), key);
    else
        settings.remove(QStringLiteral("Bootloader/ImageKey"));
    settings.sync();

    const QString in = inputExists ? write("in.srec", sRecord('1', 0x100, randomBytes(16)) + "\n")
                                   : m_dir.filePath("missing.srec");
    const QString out = m_dir.filePath("out.srec");
    // The previous row leaves its "old" file under this name, which would defeat the check that
    // nothing was created.
    QFile::remove(out);
    QVERIFY(!encrypt(in, out));
    QVERIFY(!QFile::exists(out));

    // An older output file is left whole.
    write("out.srec", "old");
    QVERIFY(!encrypt(in, out));
    QCOMPARE(readAll(out), QByteArray("old"));
    QVERIFY(!SRecordParserS19()->encryptFile(nullptr, out.toUtf8().constData()));
    QVERIFY(!SRecordParserS19()->encryptFile(in.toUtf8().constData(), nullptr));
}

// Starts a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEncryptFile)
#include "tst_encryptfile.moc"
