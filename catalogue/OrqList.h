#ifndef ORQLIST_H
#define ORQLIST_H

#include <QString>
#include <QStringList>
#include <QVector>

class OrqObject;

// Catalogue of the supported device models: one row per model number, sub-type,
// lowest firmware revision and radio-module type, with its description, picture
// and default configuration. One per process, filled on first use, then only read;
// descriptions are kept in English and translated when read.
class OrqList
{
public:
    static OrqList *instance();
    virtual ~OrqList();

    OrqList(const OrqList &) = delete;
    OrqList &operator=(const OrqList &) = delete;

    void add(quint32 orqType, quint32 orqSubType, qint32 minRev, quint32 nebType,
             const QString &description, const QString &image, const QString &defaultConfig);
    bool isEmpty() const { return m_orqTypes.isEmpty(); }
    int count() const { return m_orqTypes.size(); }

    // Index of the row describing a device, -1 when its model and radio module have none.
    int find(quint32 orqType, qint32 orqRev, quint32 nebType) const;
    // Fields of the row that find() gives; empty when there is none.
    QString description(quint32 orqType, qint32 orqRev, quint32 nebType) const;
    QString image(quint32 orqType, qint32 orqRev, quint32 nebType) const;
    QString defaultConfig(quint32 orqType, qint32 orqRev, quint32 nebType) const;
    // Hands a page the fields of its device's row (none when there is no row): a row of
    // the page's own sub-type when the catalogue has one.
    void describe(OrqObject *page) const;

    // Fields of row `index` (0 <= index < count()).
    quint32 orqTypeAt(int index) const { return m_orqTypes.at(index); }
    quint32 orqSubTypeAt(int index) const { return m_orqSubTypes.at(index); }
    qint32 minRevAt(int index) const { return m_minRevs.at(index); }
    quint32 nebTypeAt(int index) const { return m_nebTypes.at(index); }
    // The description in the language installed now.
    QString descriptionAt(int index) const;
    QString imageAt(int index) const { return m_images.at(index); }
    QString defaultConfigAt(int index) const { return m_defaultConfigs.at(index); }

    static QString unknownImage();

protected:
    OrqList() = default;
    // Adds a row of the built-in table: description kept as its source text, picture
    // replaced by the fallback when it is not among the resources.
    void addBuiltIn(quint32 orqType, quint32 orqSubType, qint32 minRev, quint32 nebType,
                    const char *description, const QString &image, const QString &defaultConfig);

private:
    void fill();
    int byRevision(QVector<int> candidates, qint32 orqRev) const;

    QVector<quint32> m_orqTypes;
    QVector<quint32> m_orqSubTypes;
    QVector<qint32> m_minRevs;
    QVector<quint32> m_nebTypes;
    QStringList m_descriptions;
    QStringList m_images;
    QStringList m_defaultConfigs;
};

#endif
