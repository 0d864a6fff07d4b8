#include "pages/probe/OrqMano.h"

#include <QLabel>
#include <QVBoxLayout>

OrqMano::OrqMano(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqMano::OrqMano(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqMano::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
