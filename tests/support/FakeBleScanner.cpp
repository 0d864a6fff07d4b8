/*
 * Puts a hand-driven scanner behind BleScanner's maker, with the newest instance held weakly and
 * the scripted start failure shared by all instances.
 */
#include "support/FakeBleScanner.h"

#include <QPointer>

namespace {
QPointer<FakeBleScanner> lastMade;
std::optional<BleScanner::Failure> startFailure;
}

void FakeBleScanner::install()
{
    startFailure.reset();
    BleScanner::setMaker([](QObject *parent) -> BleScanner * {
        auto *scanner = new FakeBleScanner(parent);
        lastMade = scanner;
        return scanner;
    });
}

void FakeBleScanner::uninstall()
{
    BleScanner::setMaker(nullptr);
    startFailure.reset();
}

FakeBleScanner *FakeBleScanner::last()
{
    return lastMade;
}

void FakeBleScanner::setStartFailure(std::optional<Failure> failure)
{
    startFailure = failure;
}

void FakeBleScanner::start()
{
    ++m_starts;
    m_running = true;
    // The failure is emitted inside start(), after the start was counted, and leaves the scanner
    // stopped.
    if (startFailure)
        fail(*startFailure);
}

void FakeBleScanner::advertise(const QBluetoothDeviceInfo &info)
{
    if (m_running)
        emit deviceDiscovered(info);
}

void FakeBleScanner::fail(Failure failure)
{
    // Cleared before the signal, so a slot may start the scanner again.
    m_running = false;
    emit failed(failure);
}
