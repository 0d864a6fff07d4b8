#ifndef OLDKEPTFIELDS_H
#define OLDKEPTFIELDS_H

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <functional>

// The fields of a configuration image read from a device, with what their
// controls showed once the read was applied. A field whose controls still show
// that when the image is built again is written back as read: a value the
// controls clamped, had no item for or did not show at all goes back unchanged
// unless the user edits it.
class OldKeptFields
{
public:
    struct Field
    {
        int at;
        int size;
        // What the field's controls show; compared, never decoded.
        std::function<QVariant()> shown;
    };

    void addField(int at, int size, std::function<QVariant()> shown);

    // What the fields' controls show now, one entry a field.
    QVector<QVariant> shownNow() const;
    // Remembers the image's fields and what the controls show now.
    void keep(const quint8 *image, int imageSize) { keep(image, imageSize, shownNow()); }
    // As keep(), against what the controls showed when the image was built: an
    // edit made since (while a write waited) is not what the image carries.
    void keep(const quint8 *image, int imageSize, const QVector<QVariant> &shown);
    void forget();
    bool isKept() const { return !m_bytes.isEmpty(); }

    // True when the field at `at` goes back as read.
    bool untouched(int at) const;
    // Puts the bytes read back into every untouched field of `image`.
    void restoreUntouched(quint8 *image) const;

private:
    QVector<Field> m_fields;
    QVector<QVariant> m_shown;
    QByteArray m_bytes;
};

#endif
