#ifndef MODBUSRTUSERVER_H
#define MODBUSRTUSERVER_H

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

// A real Modbus RTU slave (libmodbus) on the far end of a pseudo-terminal pair, at
// 9600 baud 8N1. exchange() writes request bytes into the line as a master would and
// returns what the slave answered: libmodbus checks framing, CRC and slave address,
// so a request it does not answer comes back empty.
class ModbusRtuServer
{
public:
    explicit ModbusRtuServer(int slaveId = 1);
    ~ModbusRtuServer();
    ModbusRtuServer(const ModbusRtuServer &) = delete;
    ModbusRtuServer &operator=(const ModbusRtuServer &) = delete;

    bool isValid() const { return m_ctx != nullptr; }
    QString errorString() const { return m_error; }
    int slaveId() const { return m_slaveId; }

    // Register and bit tables, the whole 16-bit address range of each.
    void setHoldingRegister(int address, quint16 value);
    void setInputRegister(int address, quint16 value);
    void setCoil(int address, bool on);
    void setDiscreteInput(int address, bool on);
    quint16 holdingRegister(int address) const;

    // Requests the slave took (answered or not), counted by libmodbus's receive.
    int requestsSeen() const { return m_seen.load(); }

    // Writes one request and collects the answer until the line stays quiet
    // (silenceMs after the last byte) or timeoutMs passed without any byte.
    QByteArray exchange(const QByteArray &request, int timeoutMs = 1500, int silenceMs = 60);

private:
    void serve();

    int m_slaveId;
    int m_master = -1;
    QString m_error;
    _modbus *m_ctx = nullptr;
    _modbus_mapping_t *m_map = nullptr;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_seen{0};
    std::thread m_thread;
};

#endif
