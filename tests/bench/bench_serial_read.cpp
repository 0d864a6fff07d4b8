// Reads a whole device configuration through the serial link over a
// pseudo-terminal whose far end paces bytes as a 9600 baud line does, and
// compares the elapsed time with the time those bytes need on the wire.
// Usage: bench_serial_read [configuration bytes] [rounds]

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "device/OrqObject.h"
#include "link/CommSerial.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatorPty.h"

namespace {
constexpr int LineBaud = 9600;
// Payload bytes per response frame, as a device with a 256-byte buffer sends them.
constexpr int FramePayload = 252;

// The configuration as the device answers the read: accepted-prefix frames,
// all but the last marked "another frame follows".
QList<DeviceEmulator::Frame> configurationAnswer(int size)
{
    QByteArray config(size, '\0');
    for (int i = 0; i < size; ++i)
        config[i] = char((i * 37 + 11) & 0xFF);
    QList<DeviceEmulator::Frame> frames;
    for (int offset = 0; offset < size || frames.isEmpty(); offset += FramePayload - 1) {
        DeviceEmulator::Frame f;
        f.status = offset + FramePayload - 1 < size ? 2 : 1;
        f.payload = QByteArray(1, '\x06') + config.mid(offset, FramePayload - 1);
        frames.append(f);
    }
    return frames;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int configBytes = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 1000;
    const int rounds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3;
    QTextStream out(stdout);

    DeviceEmulator emulator('u');
    const QList<DeviceEmulator::Frame> answer = configurationAnswer(configBytes);
    emulator.setHandler(5, [&answer](const DeviceEmulator::Request &) { return answer; });
    EmulatorPty pty(&emulator);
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
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);

    const QByteArray request = QByteArray::fromHex("0104"); // system parameter 1: read configuration
    out << "configuration of " << configBytes << " bytes in " << answer.size()
        << " response frames, " << LineBaud << " baud, " << rounds << " rounds\n";
    double worst = 0;
    for (int round = 1; round <= rounds; ++round) {
        pty.clearReceived();
        QElapsedTimer clock;
        clock.start();
        if (page.sendCommand(5, request) != request.size()) {
            out << "send failed\n";
            return 1;
        }
        QByteArray config;
        int frames = 0;
        for (;;) {
            const OrqResponse r = page.receive(2000, false);
            if (r.status != 1 && r.status != 2) {
                out << "read failed after " << frames << " frames\n";
                return 1;
            }
            ++frames;
            config.append(r.data.mid(1));
            if (r.status == 1)
                break;
        }
        const double elapsedMs = clock.nsecsElapsed() / 1e6;
        int answerBytes = 0;
        for (const DeviceEmulator::Frame &f : answer)
            answerBytes += 4 + f.payload.size();
        const int wireBytes = pty.received().size() + answerBytes;
        const double wireMs = wireBytes * 10.0 * 1000.0 / LineBaud;
        const double ratio = elapsedMs / wireMs;
        worst = qMax(worst, ratio);
        out << "round " << round << ": " << config.size() << " bytes read, elapsed "
            << QString::number(elapsedMs, 'f', 1) << " ms, on the wire "
            << QString::number(wireMs, 'f', 1) << " ms (" << wireBytes << " bytes), ratio "
            << QString::number(ratio, 'f', 3) << "\n";
        if (config.size() != configBytes) {
            out << "configuration incomplete\n";
            return 1;
        }
    }
    out << "worst ratio " << QString::number(worst, 'f', 3) << "\n";
    return 0;
}
