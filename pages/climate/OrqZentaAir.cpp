#include "pages/climate/OrqZentaAir.h"

#include <QLabel>
#include <QVBoxLayout>

OrqZentaAir::OrqZentaAir(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqZentaAir::OrqZentaAir(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqZentaAir::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
