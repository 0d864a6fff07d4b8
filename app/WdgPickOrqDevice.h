#ifndef WDGPICKORQDEVICE_H
#define WDGPICKORQDEVICE_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {
class WdgPickOrqDevice;
}

// One card of the offline model picker: every catalogue row of one model number,
// chosen by technology, then sub-type, then version.
class WdgPickOrqDevice : public QWidget
{
    Q_OBJECT
public:
    struct SubType
    {
        quint32 orqSubType = 0;
        // Parallel lists, in the order the rows came.
        QList<quint32> revisions;
        QStringList descriptions;
        QStringList pictures;
    };
    struct Technology
    {
        quint32 nebType = 0;
        QList<SubType> subTypes;
    };

    WdgPickOrqDevice(QWidget *parent, quint32 orqType, quint32 orqSubType, quint32 minRev);
    ~WdgPickOrqDevice() override;

    quint32 orqType() const { return m_orqType; }
    void addVariant(quint32 minRev, quint32 nebType, quint32 orqSubType,
                    const QString &description, const QString &picture);
    void refreshTechnologies();
    // While on, added variants wait for one refresh when it is turned off: each
    // refresh runs the whole combo chain, which made start-up slow.
    void setBatching(bool on);

signals:
    void OnOrqPicked(int orqType, int orqSubType, int orqRev, int nebType);

private slots:
    void on_comboBox_technologies_currentIndexChanged(int index);
    void on_comboBox_subType_currentIndexChanged(int index);
    void on_comboBox_version_currentIndexChanged(int index);
    void on_pushButton_OpenOrq_clicked();

protected:
    bool event(QEvent *event) override;

private:
    // The card's picture is decoded when the card is first painted: most cards start
    // out of sight, and decoding them all held up the first window.
    void showPicture();
    // The sub-type entry that the technology and sub-type combos point at, or null.
    const Technology *currentTechnology() const;
    const SubType *currentSubType() const;

    Ui::WdgPickOrqDevice *ui;
    quint32 m_orqType;
    quint32 m_firstSubType;
    quint32 m_firstMinRev;
    QList<Technology> m_technologies;
    bool m_batching = false;
    bool m_painted = false;
    QString m_picture;
};

#endif
