#include "pages/probe/OrqKrion.h"

#include <QLabel>
#include <QVBoxLayout>

OrqKrion::OrqKrion(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqKrion::OrqKrion(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqKrion::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
