#ifndef FILEPAGE_H
#define FILEPAGE_H

#include <QMap>
#include <QSpinBox>
#include <QStatusBar>

#include "device/OrqObject.h"

// A small device page for the file tests: a spin box for the statement period
// (parameter 10, 16 bits) and a plain value store for the others. Buffered values
// are laid over what the page holds, chunk by chunk, as real pages do.
class FilePage : public OrqObject
{
public:
    // Offline page; the default identity has no catalogue row.
    explicit FilePage(quint32 orqType = 50, quint32 orqSubType = 0, quint32 orqRev = 0x100,
                      quint32 nebType = 5);
    // Live page identified through the link.
    explicit FilePage(Comm *comm);

    QSpinBox *period = nullptr;
    QMap<quint8, QByteArray> values;
    int setValuesCalls = 0;

    void setValues(QList<OrqParam> &params) override;
    void getValues() override;

    QString status() const { return statusBar() ? statusBar()->currentMessage() : QString(); }
    // Everything the widgets show, for before/after comparisons.
    QMap<quint8, QByteArray> snapshot() const;
    // Distinct values in every parameter, derived from `seed`.
    void fill(int seed);

private:
    void build();
};

#endif
