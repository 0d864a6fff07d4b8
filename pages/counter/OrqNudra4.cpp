#include "pages/counter/OrqNudra4.h"

#include <QLabel>
#include <QVBoxLayout>

OrqNudra4::OrqNudra4(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqNudra4::OrqNudra4(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqNudra4::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
