#include "app/WdgPickOrq.h"
#include "ui_WdgPickOrq.h"

#include <QFile>
#include <QVBoxLayout>

#include "app/AfterFirstPaint.h"
#include "app/WdgPickOrqDevice.h"
#include "catalogue/OrqList.h"

namespace {

// Cards a first window can show; the others are built once it is on screen.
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
    // The first models' cards are all the first window shows; the others are built
    // once it is on screen, in the catalogue's order.
    const OrqList *list = OrqList::instance();
    QList<quint32> firstTypes;
    QList<int> now;
    for (int i = 0; i < list->count(); ++i) {
        const quint32 type = cardType(list->orqTypeAt(i));
        if (!firstTypes.contains(type) && firstTypes.size() < FirstScreenCards)
            firstTypes << type;
        if (firstTypes.contains(type))
            now << i;
        else
            m_pendingRows << i;
    }
    addRows(now);
    if (!m_pendingRows.isEmpty())
        AfterFirstPaint::run(this, [this] { addPendingRows(); });
}

quint32 WdgPickOrq::cardType(quint32 orqType)
{
    // Devices reporting 96 are variants of the model 32 and share its card.
    return orqType == 96 ? 32 : orqType;
}

void WdgPickOrq::addPendingRows()
{
    const QList<int> rows = m_pendingRows;
    m_pendingRows.clear();
    addRows(rows);
}

void WdgPickOrq::addRows(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    m_building = true;
    const int firstNew = m_cards.size();
    const OrqList *list = OrqList::instance();
    for (int i : rows) {
        QString picture = list->imageAt(i);
        if (!QFile::exists(picture))
            picture = OrqList::unknownImage();
        // In the language installed now, read afresh by each window.
        addDevice(cardType(list->orqTypeAt(i)), list->orqSubTypeAt(i), quint32(list->minRevAt(i)),
                  list->nebTypeAt(i), list->descriptionAt(i), picture);
    }
    m_building = false;
    for (int i = firstNew; i < m_cards.size(); ++i)
        m_cards.at(i)->setBatching(false);
}

void WdgPickOrq::addDevice(quint32 orqType, quint32 orqSubType, quint32 minRev, quint32 nebType,
                           const QString &description, const QString &picture)
{
    // A model added from outside goes after every catalogue row.
    if (!m_building)
        addPendingRows();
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
    m_cards << card;
    m_cardLayout->addWidget(card);
    connect(card, &WdgPickOrqDevice::OnOrqPicked, this,
            &WdgPickOrq::_onOrqPickedFromWdgPickOrqDevice, Qt::DirectConnection);
    // While the catalogue is read the layouts size the list when it is next laid out:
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
