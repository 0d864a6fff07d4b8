#include "pages/rail/OrqHUMO.h"

#include <QLabel>
#include <QVBoxLayout>

OrqHUMO::OrqHUMO(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqHUMO::OrqHUMO(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqHUMO::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
