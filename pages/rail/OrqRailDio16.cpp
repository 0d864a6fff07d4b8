#include "pages/rail/OrqRailDio16.h"

#include <QLabel>
#include <QVBoxLayout>

OrqRailDio16::OrqRailDio16(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqRailDio16::OrqRailDio16(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqRailDio16::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
