/*
 * Ties byte ranges of an image to callbacks that read the controls, and compares each callback's
 * result now with the one stored by keep() to decide which original bytes survive a rebuild.
 * Fields and stored results are matched by index, so fields have to be registered before keep()
 * runs.
 */
#include "legacy/embedded/OldKeptFields.h"

#include <cstring>

void OldKeptFields::addField(int at, int size, std::function<QVariant()> shown)
{
    m_fields.append({at, size, std::move(shown)});
}

QVector<QVariant> OldKeptFields::shownNow() const
{
    QVector<QVariant> shown;
    shown.reserve(m_fields.size());
    for (const Field &field : m_fields)
        shown.append(field.shown());
    return shown;
}

void OldKeptFields::keep(const quint8 *image, int imageSize, const QVector<QVariant> &shown)
{
    m_bytes = QByteArray(reinterpret_cast<const char *>(image), imageSize);
    m_shown = shown;
}

void OldKeptFields::forget()
{
    m_bytes.clear();
    m_shown.clear();
}

bool OldKeptFields::untouched(int at) const
{
    if (!isKept())
        return false;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &field = m_fields.at(i);
        if (field.at == at)
            return field.at + field.size <= m_bytes.size() && field.shown() == m_shown.at(i);
    }
    return false;
}

void OldKeptFields::restoreUntouched(quint8 *image) const
{
    if (!isKept())
        return;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &field = m_fields.at(i);
        // A range reaching past the kept bytes is skipped, so memcpy() stays inside m_bytes; image
        // must be at least as long.
        if (field.at + field.size > m_bytes.size() || field.shown() != m_shown.at(i))
            continue;
        memcpy(image + field.at, m_bytes.constData() + field.at, size_t(field.size));
    }
}
