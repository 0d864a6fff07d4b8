/*
 * Chooses the scanner to create: an installed maker goes first, otherwise the Qt one is built.
 */
#include "link/BleScanner.h"

#include "link/QtBleScanner.h"

namespace {
BleScanner::Maker &maker()
{
    static BleScanner::Maker m;
    return m;
}
}

BleScanner *BleScanner::create(QObject *parent)
{
    if (maker())
        return maker()(parent);
    return new QtBleScanner(parent);
}

void BleScanner::setMaker(Maker m)
{
    maker() = std::move(m);
}
