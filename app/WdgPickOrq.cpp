#include "app/WdgPickOrq.h"
#include "ui_WdgPickOrq.h"

#include <QFile>
#include <QVBoxLayout>

#include "app/AfterFirstPaint.h"
#include "app/WdgPickOrqDevice.h"
#include "catalogue/OrqList.h"

namespace {

// Cards a first window can show; the others are laid out once it is on screen.
constexpr int FirstScreenCards = 4;

} // namespace

WdgPickOrq::WdgPickOrq(QWidget *parent) : QWidget(parent), ui(new Ui::WdgPickOrq)
{
    ui->setupUi(this);
    m_cardLayout = new QVBoxLayout(ui->widget_devices);
    buildDeviceList();
}

WdgPickOrq::~WdgPickOrq()
{
    delete ui;
}

void WdgPickOrq::buildDeviceList()
{
    m_building = true;
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        QString picture = list->imageAt(i);
        if (!QFile::exists(picture))
            picture = OrqList::unknownImage();
        // The catalogue translated the description when it added the row.
        const QString description = list->descriptionAt(i);
        // Devices reporting 96 are variants of the model 32 and share its card.
        const quint32 orqType = list->orqTypeAt(i) == 96 ? 32 : list->orqTypeAt(i);
        addDevice(orqType, list->orqSubTypeAt(i), quint32(list->minRevAt(i)), list->nebTypeAt(i),
                  description, picture);
    }
    m_building = false;
    for (WdgPickOrqDevice *card : qAsConst(m_cards))
        card->setBatching(false);
    if (m_cards.size() > FirstScreenCards) {
        AfterFirstPaint::run(this, [this] {
            for (int i = FirstScreenCards; i < m_cards.size(); ++i)
                m_cards.at(i)->show();
        });
    }
}

void WdgPickOrq::addDevice(quint32 orqType, quint32 orqSubType, quint32 minRev, quint32 nebType,
                           const QString &description, const QString &picture)
{
    for (WdgPickOrqDevice *card : qAsConst(m_cards)) {
        if (card->orqType() == orqType) {
            card->addVariant(minRev, nebType, orqSubType, description, picture);
            return;
        }
    }
    auto *card = new WdgPickOrqDevice(ui->widget_devices, orqType, orqSubType, minRev);
    // Cards made while the catalogue is read refresh once it is all in.
    card->setBatching(m_building);
    card->addVariant(minRev, nebType, orqSubType, description, picture);
    // Cards out of the first screen stay out of the first layout pass: sizing their
    // texts was most of the start page's cost.
    if (m_building && m_cards.size() >= FirstScreenCards)
        card->hide();
    m_cards << card;
    m_cardLayout->addWidget(card);
    connect(card, &WdgPickOrqDevice::OnOrqPicked, this,
            &WdgPickOrq::_onOrqPickedFromWdgPickOrqDevice, Qt::DirectConnection);
    // While the catalogue is read the layouts size the list when it is first shown:
    // sizing it per card lays out every card again each time.
    if (!m_building) {
        ui->widget_devices->adjustSize();
        adjustSize();
    }
}

void WdgPickOrq::_onOrqPickedFromWdgPickOrqDevice(int orqType, int orqSubType, int orqRev,
                                                  int nebType)
{
    emit OnOrqPicked(orqType, orqSubType, orqRev, nebType);
}
