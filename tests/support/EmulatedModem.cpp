/*
 * Plays the modem's serial side in memory. Command 6 payloads go to feed(), which first fills a
 * running file download and cuts the rest into lines for run(). run() works on m_files and queues
 * its reply through answer(), and command 7 drains that queue through poll(), so a reply is seen
 * only by polling. The handlers hold a bare this, so the device must not call them once the modem
 * is gone.
 */
#include "support/EmulatedModem.h"

#include "support/DeviceEmulator.h"

namespace {

const QByteArray Ok = "\r\nOK\r\n";
const QByteArray Error = "\r\nERROR\r\n";

// Arguments of "AT+X=a,b,c": the quoted file name comes back without its quotes.
QList<QByteArray> arguments(const QByteArray &line)
{
    // AT+CFSRFILE=3,"a.txt",1,10,4 gives 3, a.txt, 1, 10 and 4. The split comes before the quotes
    // are removed, so a file name must not contain a comma.
    const int eq = line.indexOf('=');
    if (eq < 0)
        return {};
    QList<QByteArray> args = line.mid(eq + 1).split(',');
    for (QByteArray &a : args)
        if (a.size() >= 2 && a.startsWith('"') && a.endsWith('"'))
            a = a.mid(1, a.size() - 2);
    return args;
}

} // namespace

EmulatedModem::EmulatedModem(DeviceEmulator *device, QObject *parent)
    : QObject(parent), m_device(device)
{
    device->setHandler(0xF2, [this](const DeviceEmulator::Request &) {
        ++m_enterCount;
        if (!m_behaviour.answerEnter)
            return QList<DeviceEmulator::Frame>();
        return QList<DeviceEmulator::Frame>{{1, QByteArray()}};
    });
    device->setHandler(6, [this](const DeviceEmulator::Request &r) {
        // Four bytes on top of the payload count towards the limit: with deviceBuffer 64, a
        // payload of 60 passes and one of 61 is refused. A refused frame never reaches feed() and
        // is not counted.
        if (m_behaviour.deviceBuffer > 0 && 4 + r.payload.size() > m_behaviour.deviceBuffer)
            return QList<DeviceEmulator::Frame>{{255, QByteArray()}};
        ++m_uartFrames;
        feed(r.payload);
        return QList<DeviceEmulator::Frame>{{1, QByteArray()}};
    });
    device->setHandler(7, [this](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, poll()}};
    });
}

void EmulatedModem::enableInstall(quint8 failMask, const QByteArray &answerData)
{
    // Other parameter requests (the identity, say) stay the device's own.
    const DeviceEmulator::Handler other = m_device->handler(5);
    // The earlier handler is captured before it is replaced, so it has to be set before this call
    // to keep answering the other requests.
    m_device->setHandler(5, [this, failMask, answerData, other](const DeviceEmulator::Request &r) {
        // Parameter 1 (two data bytes, short header 0x41): sub-command 0xF0 and the mask.
        if (r.payload.size() != 3 || quint8(r.payload[0]) != 0x41 || quint8(r.payload[1]) != 0xF0)
            return other ? other(r) : QList<DeviceEmulator::Frame>{{1, QByteArray::fromHex("0802")}};
        const quint8 mask = quint8(r.payload[2]);
        m_installs.append(mask);
        static const char *const names[] = {"device.conf", "server.cer", "module.crt", "module.key"};
        // Bit i selects names[i]. With mask 0x05 and failMask 0x04, device.conf is installed,
        // module.crt is left as it was, and the default answer data is 06 04.
        for (int i = 0; i < 4; ++i) {
            if (!(mask & (1 << i)) || (failMask & (1 << i)))
                continue;
            // The staged file is moved, not copied. A selected name with nothing staged loses its
            // installed file, so repeating the same install removes what the first one put in
            // place.
            const QByteArray staged = QByteArray("buffer") + names[i];
            if (m_files.contains(staged))
                m_files.insert(names[i], m_files.take(staged));
            else
                m_files.remove(names[i]);
        }
        QByteArray data = answerData;
        if (data.isEmpty()) {
            data.append(char(6));
            data.append(char(failMask & mask));
        }
        return QList<DeviceEmulator::Frame>{{1, data}};
    });
}

QList<QByteArray> EmulatedModem::commandsStartingWith(const QByteArray &prefix) const
{
    QList<QByteArray> out;
    for (const QByteArray &c : m_commands)
        if (c.startsWith(prefix))
            out.append(c);
    return out;
}

void EmulatedModem::clearLog()
{
    // Only the records are reset. Files, behaviour, queued output, a half-received line and a
    // running download carry on.
    m_commands.clear();
    m_pieces.clear();
    m_installs.clear();
    m_enterCount = 0;
    m_uartFrames = 0;
}

void EmulatedModem::feed(const QByteArray &bytes)
{
    QByteArray in = bytes;
    // File data is taken before any line parsing, since it may contain carriage returns. With 10
    // bytes left and a frame of 14, 10 go to the file and 4 are read as command text. The data has
    // to start in a later frame than its command.
    if (m_downloadLeft > 0 && !in.isEmpty()) {
        const int n = qMin(m_downloadLeft, in.size());
        m_pieces.append(n);
        m_files[m_downloadName].append(in.left(n));
        m_downloadLeft -= n;
        in.remove(0, n);
        if (m_downloadLeft == 0)
            answer(Ok, m_downloadCommand);
    }
    m_line.append(in);
    int end;
    // Text without a carriage return stays in m_line for the next frame. Trimming drops the line
    // feed that a CR LF ending leaves at the head of the following line.
    while ((end = m_line.indexOf('\r')) >= 0) {
        const QByteArray line = m_line.left(end).trimmed();
        m_line.remove(0, end + 1);
        if (!line.isEmpty())
            run(line);
    }
}

void EmulatedModem::answer(const QByteArray &text, const QByteArray &line)
{
    if (m_behaviour.silent)
        return;
    QByteArray out = text;
    // The OK is cut before the answer is queued; an answer that was nothing but OK becomes empty
    // and is not queued at all.
    if (!m_behaviour.omitOkAfter.isEmpty() && line.startsWith(m_behaviour.omitOkAfter)
        && out.endsWith(Ok))
        out.chop(Ok.size());
    if (out.isEmpty())
        return;
    // Latency applies only when nothing is waiting; an answer queued behind another follows it
    // without extra empty polls.
    const int latency = m_output.isEmpty() ? m_behaviour.latencyPolls : 0;
    for (const QByteArray &result : {Ok, Error}) {
        // A bare OK or ERROR has no body to split off and keeps the normal latency. With
        // latencyPolls 1 and pauseBeforeResult 3, a longer answer gives one empty poll, the body,
        // three empty polls, then the result.
        if (m_behaviour.pauseBeforeResult > 0 && out.size() > result.size() && out.endsWith(result)) {
            m_output.append({latency, out.left(out.size() - result.size())});
            m_output.append({m_behaviour.pauseBeforeResult, result});
            return;
        }
    }
    m_output.append({latency, out});
}

void EmulatedModem::run(const QByteArray &line)
{
    // Logged before anything is decided, so ignored and refused commands show up in commands()
    // too.
    m_commands.append(line);
    const QList<QByteArray> args = arguments(line);
    const QByteArray name = args.value(1);

    if (line == "AT") {
        if (m_behaviour.ignoredPings > 0) {
            --m_behaviour.ignoredPings;
            return;
        }
        answer(Ok, line);
    } else if (line == "AT+CFSINIT") {
        answer(m_behaviour.initAnswersError ? Error : Ok, line);
    } else if (line == "AT+CFSTERM") {
        answer(Ok, line);
    } else if (line.startsWith("AT+CFSGFIS=")) {
        if (m_behaviour.presenceErrors > 0) {
            --m_behaviour.presenceErrors;
            answer(Error, line);
        } else if (!m_files.contains(name))
            answer(Error, line);
        else
            answer("\r\n+CFSGFIS: " + QByteArray::number(m_files.value(name).size()) + "\r\n" + Ok,
                   line);
    } else if (line.startsWith("AT+CFSRFILE=") && args.size() == 5) {
        if (!m_files.contains(name)) {
            answer(Error, line);
            return;
        }
        // The fifth argument is the offset and the fourth the length: 100 bytes from offset 200 of
        // a 250-byte file give 50. The announced size is fixed before the data is altered, so both
        // can be wrong independently: readLengthDelta 2 and readDataDelta -3 announce 52 and send
        // 47.
        QByteArray data = m_files.value(name).mid(args[4].toInt(), args[3].toInt());
        const int announced = data.size();
        if (m_behaviour.readDataDelta < 0)
            data.chop(-m_behaviour.readDataDelta);
        else
            data.append(QByteArray(m_behaviour.readDataDelta, '#'));
        answer("\r\n+CFSRFILE: " + QByteArray::number(announced + m_behaviour.readLengthDelta)
                   + "\r\n" + data + Ok,
               line);
    } else if (line.startsWith("AT+CFSDFILE=")) {
        if (m_behaviour.refuseDelete)
            answer(Error, line);
        else
            answer(m_files.remove(name) > 0 ? Ok : Error, line);
    } else if (line.startsWith("AT+CFSWFILE=") && args.size() == 5) {
        // A third argument of 0 empties the file first; any other number appends to an existing
        // one.
        if (args[2].toInt() == 0 || !m_files.contains(name))
            m_files.insert(name, QByteArray());
        m_downloadName = name;
        m_downloadLeft = args[3].toInt();
        // Kept because the final OK is sent from feed() after the last data byte, where
        // omitOkAfter still has to match this command.
        m_downloadCommand = line;
        answer("\r\nDOWNLOAD\r\n", QByteArray());
    } else {
        answer(Error, line);
    }
}

QByteArray EmulatedModem::poll()
{
    if (m_output.isEmpty())
        return QByteArray();
    Part &part = m_output.first();
    if (part.emptyPolls > 0) {
        --part.emptyPolls;
        return QByteArray();
    }
    const QList<int> &pattern = m_behaviour.outputPattern;
    // The pattern position runs on across answers: {1, 5} hands out at most 1, 5, 1, 5 bytes and
    // so on. A poll never joins two parts, and the minimum of one byte below keeps the queue
    // moving.
    const int chunk = pattern.isEmpty() ? m_behaviour.outputChunk
                                        : pattern.at(m_pollsWithBytes++ % pattern.size());
    const QByteArray out = part.bytes.left(qMax(1, chunk));
    part.bytes.remove(0, out.size());
    if (part.bytes.isEmpty())
        m_output.removeFirst();
    return out;
}
