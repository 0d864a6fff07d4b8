#ifndef KEPTRECORD_H
#define KEPTRECORD_H

#include <QByteArray>
#include <QObject>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

// Bytes read from a device that a form could not show as they are (a value its
// controls clamp, refuse or have no item for). They stand in for what the form
// builds until the user changes one of the watched controls, so a read followed
// by an apply writes back what was read.
//
// Changes of the watched controls made while a Loading lives are the program's
// (copying values in, recomputing limits) and keep the bytes.
class KeptRecord : public QObject
{
    Q_OBJECT
public:
    explicit KeptRecord(QObject *parent = nullptr);

    void watch(QSpinBox *spin);
    void watch(QDoubleSpinBox *spin);
    void watch(QAbstractButton *button);
    void watch(QGroupBox *group);
    void watch(QComboBox *combo);

    // Keeps `bytes` in place of what the form builds; an empty record keeps nothing.
    void keep(const QByteArray &bytes);
    void drop();
    bool isKept() const { return m_kept; }
    QByteArray bytes() const { return m_bytes; }
    // The kept bytes, else what the form built.
    QByteArray orBuilt(const QByteArray &built) const { return m_kept ? m_bytes : built; }

    // Keeps `read` unless the form builds it back exactly; returns whether it is kept.
    bool keepUnlessShown(const QByteArray &read, const QByteArray &built);

    // "00 05 00": how a mark names the bytes it keeps.
    static QString hexText(const QByteArray &bytes);

    class Loading
    {
    public:
        explicit Loading(KeptRecord &record) : m_record(record) { ++m_record.m_loading; }
        ~Loading() { --m_record.m_loading; }
        Loading(const Loading &) = delete;
        Loading &operator=(const Loading &) = delete;

    private:
        KeptRecord &m_record;
    };
    bool isLoading() const { return m_loading > 0; }

signals:
    // After the bytes were kept or dropped; a mark on the form follows it.
    void keptChanged(bool kept);

private:
    void controlChanged();

    QByteArray m_bytes;
    bool m_kept = false;
    int m_loading = 0;
};

#endif
