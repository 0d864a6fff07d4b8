// Reads a whole device configuration through the serial link over a
// pseudo-terminal whose far end paces bytes as a 9600 baud line does, and
// compares the elapsed time with the time those bytes need on the wire. A ratio
// near 1 means the link adds little of its own to the line's time.
//
//   bench_serial_read [parameters] [rounds]   (default 40 parameters, 3 rounds)

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>

#include "device/OrqObject.h"
#include "link/CommSerial.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"

namespace {
constexpr int LineBaud = 9600;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    const int count = argc > 1 ? qBound(1, QByteArray(argv[1]).toInt(), 62) : 40;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    QTextStream out(stdout);

    // Bytes, words, longs, short records and a few buffered records; answers in
    // continuation frames as a device with a small buffer sends them.
    EmulatedDevice dev;
    dev.setContinuationSize(120);
    for (int i = 0; i < count; ++i) {
        static const int sizes[] = {1, 2, 4, 3, 8};
        const bool buffered = i % 8 == 7;
        const int size = buffered ? 24 : sizes[i % 5];
        dev.setParam(quint8(2 + i), QByteArray(size, char(i)), buffered);
    }
    qint64 toTool = 0;
    QObject::connect(&dev, &DeviceEmulator::bytesReady, [&toTool](const QByteArray &b) {
        toTool += b.size();
    });

    EmulatorPty pty(&dev);
    if (!pty.isValid()) {
        out << "no pseudo-terminal available\n";
        return 1;
    }
    pty.setLineBaud(LineBaud);
    auto *comm = new CommSerial(pty.slaveName());
    if (!comm->open()) {
        out << "cannot open " << pty.slaveName() << "\n";
        return 1;
    }
    OrqObject page(comm, nullptr, false);
    if (page.orqRev() == -1) {
        out << "identification failed\n";
        return 1;
    }
    for (int i = 0; i < count; ++i)
        page.defineParam(quint8(2 + i), QStringLiteral("p%1").arg(2 + i), QString(), i % 8 == 7);

    out << count << " parameters, " << LineBaud << " baud, " << rounds << " rounds\n";
    double worst = 0;
    for (int round = 1; round <= rounds; ++round) {
        pty.clearReceived();
        toTool = 0;
        QElapsedTimer clock;
        clock.start();
        const int read = page.loadFromDevice(2000);
        const double elapsedMs = clock.nsecsElapsed() / 1e6;
        if (read != count) {
            out << "read-all returned " << read << " parameters\n";
            return 1;
        }
        const qint64 wireBytes = pty.received().size() + toTool;
        const double wireMs = wireBytes * 10.0 * 1000.0 / LineBaud;
        const double ratio = elapsedMs / wireMs;
        worst = qMax(worst, ratio);
        out << "round " << round << ": elapsed " << QString::number(elapsedMs, 'f', 1)
            << " ms, on the wire " << QString::number(wireMs, 'f', 1) << " ms (" << wireBytes
            << " bytes), ratio " << QString::number(ratio, 'f', 3) << "\n";
    }
    out << "worst ratio " << QString::number(worst, 'f', 3) << "\n";
    return 0;
}
