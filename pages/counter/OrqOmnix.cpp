#include "pages/counter/OrqOmnix.h"

#include "ui_OrqOmnix.h"

#include "app/LogCategories.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

OrqOmnix::OrqOmnix(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                   QWidget *parent)
    : OrqPage(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqOmnix)
{
    setupPage(int(orqSubType));
}

OrqOmnix::OrqOmnix(Comm *comm, QWidget *parent) : OrqPage(comm, parent), ui(new Ui::OrqOmnix)
{
    setupPage(orqSubType());
}

OrqOmnix::~OrqOmnix()
{
    stopPoll();
    delete ui;
}

void OrqOmnix::setupPage(int subType)
{
    Q_UNUSED(subType)
    init();
}

OrqPage::Setup OrqOmnix::setupForm()
{
    ui->setupUi(this);
    ui->spinBox_Bounce->setSuffix(tr(" ms"));
    ui->spinBox_Bounce->setMaximum(255);
    ui->spinBox_Bounce->setMinimum(5);
    ui->warning_hi_z->hide();

    Setup s;
    s.general = ui->widgetGeneralCfg;
    s.radio = ui->widgetRadioCfg;
    s.logging = ui->widgetDataLoggingCfg;
    s.clock = ui->widgetTimeStamp;
    return s;
}

void OrqOmnix::registerParams()
{
}

void OrqOmnix::hideControls()
{
}

void OrqOmnix::decodeValue(const OrqParam &param)
{
    Q_UNUSED(param)
}
