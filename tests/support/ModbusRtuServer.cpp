/*
 * Runs a libmodbus RTU slave on a pseudo-terminal, with the server on the slave side and the
 * master side kept for raw exchanges. A background thread receives requests and answers them from
 * a register map, which the test reads and changes under the same mutex. exchange() sends bytes
 * unaltered, so a test can also send malformed frames and look at whatever comes back.
 */
#include "ModbusRtuServer.h"

#include <QElapsedTimer>

#include <modbus.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

ModbusRtuServer::ModbusRtuServer(int slaveId) : m_slaveId(slaveId)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QStringLiteral("no pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    termios tio{};
    if (tcgetattr(m_master, &tio) == 0) {
        // Raw mode stops the terminal layer from echoing bytes or translating values such as 0x0D,
        // which would corrupt binary frames.
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
    }
    const char *slave = ptsname(m_master);
    m_ctx = modbus_new_rtu(slave, 9600, 'N', 8, 1);
    if (!m_ctx) {
        m_error = QStringLiteral("libmodbus: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
        return;
    }
    modbus_set_slave(m_ctx, slaveId);
    // The receive loop wakes up this often to see whether it should stop.
    modbus_set_indication_timeout(m_ctx, 0, 100000);
    if (modbus_connect(m_ctx) != 0) {
        m_error = QStringLiteral("libmodbus connect: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
        modbus_free(m_ctx);
        // Cleared so that the destructor does not free the context a second time.
        m_ctx = nullptr;
        return;
    }
    // Each table has 65536 entries, so every 16-bit Modbus address has its place.
    m_map = modbus_mapping_new(0x10000, 0x10000, 0x10000, 0x10000);
    // Started last, since serve() uses the context and the map from its first request on. After an
    // earlier return there is no thread to join.
    m_thread = std::thread([this] { serve(); });
}

ModbusRtuServer::~ModbusRtuServer()
{
    // The thread must have ended before the context and map are freed. An idle receive returns
    // after 0.1 s, which bounds how long the join waits for it to notice the flag.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_ctx) {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    if (m_map)
        modbus_mapping_free(m_map);
    if (m_master >= 0)
        close(m_master);
}

void ModbusRtuServer::serve()
{
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stop) {
        const int rc = modbus_receive(m_ctx, query);
        if (rc > 0) {
            ++m_seen;
            // modbus_reply() reads or writes the map, so it holds the lock; the wait for a request
            // does not, leaving the setters free meanwhile.
            std::lock_guard<std::mutex> lock(m_mutex);
            modbus_reply(m_ctx, query, rc, m_map);
        } else if (rc == 0) {
            ++m_seen; // addressed to another slave
        }
        // rc < 0: time-out while idle, or a frame with a bad CRC (libmodbus flushes it)
    }
}

void ModbusRtuServer::setHoldingRegister(int address, quint16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Addresses outside 0 to 65535 are ignored, here and in the other setters; holdingRegister()
    // returns 0 for them.
    if (m_map && address >= 0 && address < 0x10000)
        m_map->tab_registers[address] = value;
}

void ModbusRtuServer::setInputRegister(int address, quint16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_map && address >= 0 && address < 0x10000)
        m_map->tab_input_registers[address] = value;
}

void ModbusRtuServer::setCoil(int address, bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_map && address >= 0 && address < 0x10000)
        m_map->tab_bits[address] = on ? 1 : 0;
}

void ModbusRtuServer::setDiscreteInput(int address, bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_map && address >= 0 && address < 0x10000)
        m_map->tab_input_bits[address] = on ? 1 : 0;
}

quint16 ModbusRtuServer::holdingRegister(int address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_map && address >= 0 && address < 0x10000) ? m_map->tab_registers[address] : 0;
}

// RTU frames carry no end mark, so silence ends the answer: timeoutMs bounds the wait for the
// first byte, silenceMs the pause after the latest. With 500 and 50, bytes arriving at 20 and 60
// ms are both kept and the call returns at about 110 ms; without an answer it returns empty after
// 500 ms.
QByteArray ModbusRtuServer::exchange(const QByteArray &request, int timeoutMs, int silenceMs)
{
    if (m_master < 0)
        return {};
    // Nothing left over from an earlier exchange.
    tcflush(m_master, TCIOFLUSH);
    const char *p = request.constData();
    qint64 left = request.size();
    while (left > 0) {
        const ssize_t n = ::write(m_master, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        // A write may take only part of the request; the loop sends the rest.
        p += n;
        left -= n;
    }
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    for (;;) {
        int wait;
        if (answer.isEmpty()) {
            wait = int(timeoutMs - clock.elapsed());
        } else {
            wait = int(silenceMs - quiet.elapsed());
        }
        if (wait <= 0)
            break;
        pollfd pfd{m_master, POLLIN, 0};
        const int r = ::poll(&pfd, 1, wait);
        // A signal only interrupts the wait; the remaining time is worked out afresh on the next
        // pass.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue; // the deadline is checked above
        char buf[512];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        answer.append(buf, int(n));
        // Restarts the silence clock, so a long answer arriving in pieces is not cut off by
        // timeoutMs.
        quiet.start();
    }
    return answer;
}
