/*
 * Gives the abstract controller interface its out-of-line constructor, without a parent, and
 * destructor.
 */
#include "link/BleBackend.h"

BleBackend::BleBackend()
    : QObject(nullptr)
{
}

BleBackend::~BleBackend() = default;
