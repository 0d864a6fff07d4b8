#include "pages/counter/OrqNudra1.h"

#include <QLabel>
#include <QVBoxLayout>

OrqNudra1::OrqNudra1(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqNudra1::OrqNudra1(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqNudra1::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
