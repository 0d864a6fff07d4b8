// Reads the whole configuration of a 40-parameter device from the in-process emulator
// many times and prints the rate, next to a bare command round trip carrying an answer
// of the same size: the difference is what our own code adds to a read.
//
//   bench_read_config [iterations]   (default 300)

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    const int iterations = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 300;
    QTextStream out(stdout);

    EmulatedDevice dev;
    // 40 parameters: bytes, words, longs, short records and a few buffered records.
    for (int i = 0; i < 40; ++i) {
        const quint8 id = quint8(2 + i);
        static const int sizes[] = {1, 2, 4, 3, 8};
        const bool buffered = i % 8 == 7;
        const int size = buffered ? 24 : sizes[i % 5];
        dev.setParam(id, QByteArray(size, char(i)), buffered);
    }
    auto *comm = new EmulatorComm(&dev);
    if (!comm->open())
        return 1;

    OrqObject page(comm, nullptr, false);
    if (page.orqRev() == -1) {
        out << "identification failed\n";
        return 1;
    }
    for (int i = 0; i < 40; ++i)
        page.defineParam(quint8(2 + i), QStringLiteral("p%1").arg(2 + i), QString(), i % 8 == 7);

    const QByteArray answer = dev.encodeStore();
    const int expected = page.loadFromDevice(2000);
    if (expected != 40) {
        out << "read-all returned " << expected << " parameters\n";
        return 1;
    }

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < iterations; ++i) {
        if (page.loadFromDevice(2000) != 40) {
            out << "read-all failed at iteration " << i << "\n";
            return 1;
        }
    }
    const qint64 readNs = t.nsecsElapsed();

    // The same answer as a bare frame: link and event-loop cost without our protocol code.
    QByteArray raw(1, '\x06');
    raw.append(answer);
    dev.setLiveValue(20, raw);
    t.restart();
    for (int i = 0; i < iterations; ++i) {
        page.deviceExchange()->sendCommand(20, QByteArray());
        if (page.deviceExchange()->receive(2000, false).data.size() != raw.size()) {
            out << "bare round trip failed at iteration " << i << "\n";
            return 1;
        }
    }
    const qint64 bareNs = t.nsecsElapsed();

    const double readUs = readNs / 1000.0 / iterations;
    const double bareUs = bareNs / 1000.0 / iterations;
    out << "device: 40 parameters, answer " << answer.size() << " bytes, " << iterations
        << " iterations\n";
    out << QStringLiteral("read-all:          %1 exchanges/s, %2 us per exchange\n")
               .arg(1e6 / readUs, 0, 'f', 0)
               .arg(readUs, 0, 'f', 1);
    out << QStringLiteral("bare round trip:   %1 exchanges/s, %2 us per exchange\n")
               .arg(1e6 / bareUs, 0, 'f', 0)
               .arg(bareUs, 0, 'f', 1);
    out << QStringLiteral("our code per read: %1 us\n").arg(readUs - bareUs, 0, 'f', 1);
    return 0;
}
