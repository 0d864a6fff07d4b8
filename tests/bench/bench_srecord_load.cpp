// Loads S-record images of growing record counts into the firmware image and prints
// the load time against the count, for three layouts: one contiguous run, records
// that are all separate segments (a gap after each), and separate records written
// in descending address order. The time per record should stay flat as the count
// grows; a time per record that grows with the count means the load is not linear.
//
//   bench_srecord_load [largest record count]   (default 64000)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include "support/SRecordText.h"
#include "tools/bootloader/BltFirmware.h"

namespace {
constexpr int RecordBytes = 16;

enum class Layout { Contiguous, Separate, Descending };

QByteArray image(int records, Layout layout)
{
    QByteArray text;
    text.reserve(records * 48);
    QByteArray data(RecordBytes, '\0');
    for (int i = 0; i < records; ++i) {
        const int n = layout == Layout::Descending ? records - 1 - i : i;
        for (int b = 0; b < RecordBytes; ++b)
            data[b] = char(n * 7 + b);
        const quint32 step = layout == Layout::Contiguous ? RecordBytes : 2 * RecordBytes;
        text += sRecord('3', 0x08000000u + quint32(n) * step, data) + "\r\n";
    }
    return text + "S70500000000FA\r\n";
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    const int largest = argc > 1 ? qMax(1000, QByteArray(argv[1]).toInt()) : 64000;
    QTextStream out(stdout);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    const struct
    {
        Layout layout;
        const char *name;
    } layouts[] = {{Layout::Contiguous, "contiguous"},
                   {Layout::Separate, "separate"},
                   {Layout::Descending, "descending"}};
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg("layout", -11)
               .arg("records", 8)
               .arg("file kB", 8)
               .arg("load ms", 9)
               .arg("us/record", 10);
    for (const auto &l : layouts) {
        for (int records = 1000; records <= largest; records *= 2) {
            const QString path = dir.filePath(QStringLiteral("image.srec"));
            const QByteArray text = image(records, l.layout);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
                return 1;
            f.close();

            BltFirmwareInit(0);
            QElapsedTimer t;
            t.start();
            const quint32 result = BltFirmwareLoadFromFile(path.toUtf8().constData(), 0);
            const quint32 segments = BltFirmwareGetSegmentCount();
            const qint64 ns = t.nsecsElapsed();
            BltFirmwareTerminate();
            const quint32 expected = l.layout == Layout::Contiguous ? 1u : quint32(records);
            if (result != 0 || segments != expected) {
                out << l.name << ": load of " << records << " records failed\n";
                return 1;
            }
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(QString::fromLatin1(l.name), -11)
                       .arg(records, 8)
                       .arg(text.size() / 1024, 8)
                       .arg(ns / 1e6, 9, 'f', 1)
                       .arg(ns / 1e3 / records, 10, 'f', 2);
            out.flush();
        }
    }
    return 0;
}
