/*
 * Gives the abstract service interface its out-of-line constructor, without a parent, and
 * destructor.
 */
#include "link/BleServiceBackend.h"

BleServiceBackend::BleServiceBackend()
    : QObject(nullptr)
{
}

BleServiceBackend::~BleServiceBackend() = default;
