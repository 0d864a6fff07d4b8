/*
 * Gives an emulated device the identity and parameters of one relay, and writes a configuration
 * file whose orq block repeats the same type, revisions and nebType, so the two agree. Both
 * functions stand alone and share no state.
 */
#include "support/StillRelay.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "pages/modbus/OrqHopr.h"
#include "support/EmulatedDevice.h"

namespace StillRelay {

void fill(EmulatedDevice &dev)
{
    // No arguments is a read and gets the clock bytes; with arguments comes a bare
    // acknowledgement, and nothing is stored, so the next read is the same.
    dev.setSysHandler(0x08, [](const QByteArray &args) {
        return EmulatedDevice::SysAnswer::ok(args.isEmpty() ? QByteArray::fromHex("5d3c0068")
                                                            : QByteArray());
    });
    dev.setIdentity(38, 0x100, 14, 0x0102, QByteArray::fromHex("0102030405060708"));
    dev.setParam(3, QByteArray::fromHex("07"));
    dev.setParam(4, QByteArray::fromHex("0102"), true);
    dev.setParam(11, QByteArray::fromHex("01"));
    dev.setParam(14, QByteArray::fromHex("01"));
    dev.setParam(28, QByteArray::fromHex("1e00"));
    dev.setParam(29, QByteArray::fromHex("2c01"));
}

bool writeKeepAliveFile(const QString &path)
{
    const auto offline = OrqPage::create<OrqHopr>(38, 0, 0x100, 14);
    const QJsonObject entry{{"data", "02"}, {"index", 0}, {"isBuf", false}, {"param", 3}};
    const QJsonObject orq{{"orqName", "ORQ/HOPR"}, {"orqType", 38}, {"orqSubType", 0},
                          {"orqRev", 0x100}, {"nebType", 14}, {"nebRev", 0x0102}};
    const QJsonObject root{{"main", QJsonObject{{"appName", "test"}}},
                           {"orq", orq},
                           {"params", QJsonObject{{offline->paramName(3), entry}}}};
    QFile f(path);
    const QByteArray bytes = QJsonDocument(root).toJson();
    // True needs a successful open and every byte taken by write().
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace StillRelay
