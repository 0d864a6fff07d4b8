#include "pages/modbus/OrqRailModV2.h"

#include <QLabel>
#include <QVBoxLayout>

OrqRailModV2::OrqRailModV2(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqRailModV2::OrqRailModV2(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqRailModV2::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
