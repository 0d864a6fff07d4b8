#include "pages/probe/OrqPyraxD.h"

#include <QLabel>
#include <QVBoxLayout>

OrqPyraxD::OrqPyraxD(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqPyraxD::OrqPyraxD(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqPyraxD::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
