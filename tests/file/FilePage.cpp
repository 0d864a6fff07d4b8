/*
 * Keeps a page's parameters in two places, the spin box for parameter 10 and the byte map for the
 * others, and moves them to and from the parameter lists of the base class. Both constructors go
 * through build(), because the other methods use the spin box that it creates.
 */
#include "FilePage.h"

#include <QVBoxLayout>

FilePage::FilePage(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType)
    : OrqObject(orqType, orqSubType, orqRev, nebType)
{
    build();
}

FilePage::FilePage(Comm *comm) : OrqObject(comm, nullptr, true)
{
    // The link stays with the caller: liveCommands passes one that lives on its stack, so the page
    // must not delete it.
    setOwnsComm(false);
    build();
}

void FilePage::build()
{
    // Names chosen so that upper case sorts before lower case in the file.
    defineParam(2, "Date", "Bad date", false);
    defineParam(3, "Keep alive", "Bad keep alive", false);
    defineParam(10, "Statement period", "Bad period", false);
    defineParam(11, "ASC Period", "", false);
    defineParam(12, "Air quality LED indicator", "", false);
    defineParam(20, "Radio", "Bad radio", true);
    defineParam(21, "Calendar", "", true);

    period = new QSpinBox(this);
    period->setRange(0, 65535);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(period);
    values[2] = QByteArray(4, '\0');
    values[3] = QByteArray(1, '\0');
    values[11] = QByteArray(1, '\0');
    values[12] = QByteArray(2, '\0');
    values[20] = QByteArray(40, '\0');
    values[21] = QByteArray(200, '\0');
}

void FilePage::setValues(QList<OrqParam> &params)
{
    ++setValuesCalls;
    for (const OrqParam &p : params) {
        if (p.param() == 10) {
            period->setValue(p.toU16());
        } else if (p.isBuf()) {
            values[p.param()] = mergeBuffered(OrqParam(p.param(), values.value(p.param()), 0), p);
        } else {
            values[p.param()] = p.data();
        }
    }
}

void FilePage::getValues()
{
    // Parameter 10 is added apart because the map has no entry for it; an entry there would add it
    // twice.
    addParam(10, quint16(period->value()));
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (isParamBuffered(it.key()))
            addParam(OrqParam(it.key(), it.value(), 0));
        else
            addParam(OrqParam(it.key(), it.value()));
    }
}

QMap<quint8, QByteArray> FilePage::snapshot() const
{
    QMap<quint8, QByteArray> all = values;
    all[10] = OrqParam(10, quint16(period->value())).data();
    return all;
}

void FilePage::fill(int seed)
{
    period->setValue(600 + seed);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Bytes wrap at 256. Seed 1 and parameter 3 give 31 + 21 + 0 = 52, so its one byte becomes
        // 0x34.
        QByteArray &v = it.value();
        for (int i = 0; i < v.size(); ++i)
            v[i] = char((seed * 31 + it.key() * 7 + i) & 0xFF);
    }
}
