/*
 * Shows one model as a card on which the user narrows technology, sub-type and version, then opens
 * the choice. Variants are kept as a tree of technologies, sub-types and revisions, and the three
 * combo boxes mirror it by index. Each combo's change refills the next one down, and the version
 * combo's change finally updates the labels and the picture. Variants have to be added before the
 * card can emit a pick, and pictures are not loaded until the card is first painted.
 */
#include "app/WdgPickOrqDevice.h"
#include "ui_WdgPickOrqDevice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QPixmapCache>

#include "device/OrqObject.h"

namespace {
// Each catalogue row added to a card shows its picture again as the list is built:
// every picture is read and scaled once.
QPixmap cardPicture(const QString &path)
{
    // The size is part of the key's meaning: a copy scaled differently needs another suffix, or
    // one would be shown in place of the other.
    const QString key = path + QStringLiteral("@card");
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(path).scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}
} // namespace

// The model number is fixed for the card's life; the heading set here lasts only until a version
// is selected. No variant is stored yet, so the combos stay empty until addVariant() runs.
WdgPickOrqDevice::WdgPickOrqDevice(QWidget *parent, quint32 orqType, quint32 orqSubType,
                                   quint32 minRev)
    : QWidget(parent),
      ui(new Ui::WdgPickOrqDevice),
      m_orqType(orqType),
      m_firstSubType(orqSubType),
      m_firstMinRev(minRev)
{
    ui->setupUi(this);
    ui->label_orqName->setText(QStringLiteral("ORQ-")
                               + OrqObject::orqName(orqType, orqSubType, minRev));
}

WdgPickOrqDevice::~WdgPickOrqDevice()
{
    delete ui;
}

// Files the variant under its technology and sub-type, creating either when missing. Revisions are
// kept in order of arrival, and the version list takes each one's successor as its upper bound, so
// callers should add them in ascending order.
void WdgPickOrqDevice::addVariant(quint32 minRev, quint32 nebType, quint32 orqSubType,
                                  const QString &description, const QString &picture)
{
    Technology *tech = nullptr;
    for (Technology &t : m_technologies) {
        if (t.nebType == nebType) {
            tech = &t;
            break;
        }
    }
    SubType entry;
    entry.orqSubType = orqSubType;
    entry.revisions << minRev;
    entry.descriptions << description;
    entry.pictures << picture;
    // Appending may move the list's elements, so the pointer found above must not be used after
    // it; this branch returns at once.
    if (!tech) {
        Technology t;
        t.nebType = nebType;
        t.subTypes << entry;
        m_technologies << t;
        if (!m_batching)
            refreshTechnologies();
        return;
    }

    SubType *sub = nullptr;
    for (SubType &s : tech->subTypes) {
        if (s.orqSubType == orqSubType) {
            sub = &s;
            break;
        }
    }
    if (!sub) {
        tech->subTypes << entry;
        if (!m_batching)
            refreshTechnologies();
        return;
    }
    // A repeated revision is dropped, so the description and picture that came first stay.
    if (sub->revisions.contains(minRev))
        return;
    // The three lists share one index and must grow together, since the version combo's index is
    // used to read all of them.
    sub->revisions << minRev;
    sub->descriptions << description;
    sub->pictures << picture;
    if (!m_batching)
        refreshTechnologies();
}

void WdgPickOrqDevice::setBatching(bool on)
{
    const bool was = m_batching;
    m_batching = on;
    // Only the change from on to off rebuilds the combos, once for all variants added meanwhile;
    // switching off a card that was not batching costs nothing.
    if (was && !on)
        refreshTechnologies();
}

void WdgPickOrqDevice::refreshTechnologies()
{
    // Clearing and the first item run the whole combo chain, so the card ends on the
    // first technology, its first sub-type and its newest version.
    ui->comboBox_technologies->clear();
    for (const Technology &t : qAsConst(m_technologies))
        ui->comboBox_technologies->addItem(OrqObject::technologyName(t.nebType));
}

// Null while nothing is selected. The pointer leads into the card's own list and holds only until
// a variant is added.
const WdgPickOrqDevice::Technology *WdgPickOrqDevice::currentTechnology() const
{
    const int t = ui->comboBox_technologies->currentIndex();
    if (t < 0 || t >= m_technologies.size())
        return nullptr;
    return &m_technologies.at(t);
}

const WdgPickOrqDevice::SubType *WdgPickOrqDevice::currentSubType() const
{
    const Technology *tech = currentTechnology();
    const int s = ui->comboBox_subType->currentIndex();
    if (!tech || s < 0 || s >= tech->subTypes.size())
        return nullptr;
    return &tech->subTypes.at(s);
}

void WdgPickOrqDevice::on_comboBox_technologies_currentIndexChanged(int index)
{
    // Emptying the sub-type combo also empties the version combo through its slot, so no entries
    // of the previous technology remain.
    ui->comboBox_subType->clear();
    if (m_technologies.isEmpty() || index < 0 || index >= m_technologies.size())
        return;
    const Technology &tech = m_technologies.at(index);
    ui->comboBox_subType->show();
    for (const SubType &s : tech.subTypes)
        ui->comboBox_subType->addItem(OrqObject::subTypeName(m_orqType, s.orqSubType));
    // A single sub-type leaves nothing to choose, so its combo is hidden, but it stays selected
    // there and currentSubType() still finds it.
    const bool choice = tech.subTypes.size() >= 2;
    ui->comboBox_subType->setVisible(choice);
    ui->label_subType->setVisible(choice);
}

void WdgPickOrqDevice::on_comboBox_subType_currentIndexChanged(int index)
{
    ui->comboBox_version->clear();
    if (m_technologies.isEmpty() || index < 0)
        return;
    const SubType *sub = currentSubType();
    if (!sub)
        return;
    const QList<quint32> &revs = sub->revisions;
    // Each entry covers the revisions up to the next one: with 10, 20 and 30 stored, the entries
    // span 10 to below 20, 20 to below 30, and 30 upwards with no limit.
    for (int i = 0; i < revs.size(); ++i) {
        QString text = QStringLiteral("\u2265 ") + OrqObject::versionString(int(revs.at(i)));
        if (i + 1 < revs.size())
            text += QCoreApplication::translate("QObject", " and ") + QStringLiteral("< ")
                    + OrqObject::versionString(int(revs.at(i + 1)));
        ui->comboBox_version->addItem(text);
    }
    ui->comboBox_version->setEnabled(ui->comboBox_version->count() >= 2);
    // Adding the first entry already selected index 0 and filled the labels from it; this moves on
    // to the last one, which fills them again.
    ui->comboBox_version->setCurrentIndex(ui->comboBox_version->count() - 1);
}

void WdgPickOrqDevice::on_comboBox_version_currentIndexChanged(int index)
{
    if (m_technologies.isEmpty() || index < 0)
        return;
    const Technology *tech = currentTechnology();
    const SubType *sub = currentSubType();
    if (!tech || !sub || index >= sub->revisions.size())
        return;
    const quint32 rev = sub->revisions.at(index);
    ui->label_orqDescription->setText(sub->descriptions.at(index));
    m_picture = sub->pictures.at(index);
    // Before the first paint only the path is kept, so the selections passed through while the
    // combos fill load no pictures.
    if (m_painted)
        showPicture();
    ui->label_ref->setText(OrqObject::fullName(m_orqType, sub->orqSubType, tech->nebType, rev));
    ui->label_orqName->setText(QStringLiteral("ORQ-")
                               + OrqObject::orqName(m_orqType, sub->orqSubType, rev));
}

bool WdgPickOrqDevice::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Children paint after their parent: the label shows it in this same paint.
        showPicture();
    }
    return QWidget::event(event);
}

void WdgPickOrqDevice::showPicture()
{
    // The path is still empty if the card is painted before any variant was selected; the version
    // slot then shows the picture itself, as the card counts as painted.
    if (!m_picture.isEmpty())
        ui->label_pixmap->setPixmap(cardPicture(m_picture));
}

void WdgPickOrqDevice::on_pushButton_OpenOrq_clicked()
{
    const Technology *tech = currentTechnology();
    const SubType *sub = currentSubType();
    const int v = ui->comboBox_version->currentIndex();
    // The indexes are checked again here, so a card without variants emits nothing. The revision
    // sent is the lower bound of the chosen range.
    if (!tech || !sub || v < 0 || v >= sub->revisions.size())
        return;
    emit OnOrqPicked(int(m_orqType), int(sub->orqSubType), int(sub->revisions.at(v)),
                     int(tech->nebType));
}
