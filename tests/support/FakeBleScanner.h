#ifndef FAKEBLESCANNER_H
#define FAKEBLESCANNER_H

#include <optional>

#include "link/BleScanner.h"

// Discovery that a test drives: advertisements and failures come when it says.
class FakeBleScanner : public BleScanner
{
    Q_OBJECT
public:
    // Makes the scan lists built from now on use fakes; the last one made is `last`.
    static void install();
    static void uninstall();
    static FakeBleScanner *last();

    explicit FakeBleScanner(QObject *parent = nullptr) : BleScanner(parent) {}

    void start() override;
    void stop() override { m_running = false; }

    bool isRunning() const { return m_running; }
    int starts() const { return m_starts; }
    // Every later start fails so (none: starts run).
    static void setStartFailure(std::optional<Failure> failure);
    void advertise(const QBluetoothDeviceInfo &info);
    void fail(Failure failure);

private:
    bool m_running = false;
    int m_starts = 0;
};

#endif
