/*
 * Holds the bytes a form could not reproduce and lets them go at the first change of a watched
 * control. The controls' signals all end in controlChanged, which ignores them while a Loading
 * lives, so values must be copied into the form under one.
 */
#include "widgets/KeptRecord.h"

#include "widgets/EnterKeepsValue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

KeptRecord::KeptRecord(QObject *parent) : QObject(parent) {}

void KeptRecord::watch(QSpinBox *spin)
{
    EnterKeepsValue::install(spin);
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &KeptRecord::controlChanged);
}

void KeptRecord::watch(QDoubleSpinBox *spin)
{
    EnterKeepsValue::install(spin);
    connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &KeptRecord::controlChanged);
}

void KeptRecord::watch(QAbstractButton *button)
{
    connect(button, &QAbstractButton::toggled, this, &KeptRecord::controlChanged);
}

void KeptRecord::watch(QGroupBox *group)
{
    connect(group, &QGroupBox::toggled, this, &KeptRecord::controlChanged);
}

void KeptRecord::watch(QComboBox *combo)
{
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KeptRecord::controlChanged);
}

void KeptRecord::keep(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        drop();
        return;
    }
    // State is set before the signal, so a slot that asks for the bytes gets the new ones.
    m_bytes = bytes;
    m_kept = true;
    emit keptChanged(true);
}

void KeptRecord::drop()
{
    const bool was = m_kept;
    m_kept = false;
    m_bytes.clear();
    // Sent only when something was kept, whereas keep signals each time, even when it replaces
    // bytes already held.
    if (was)
        emit keptChanged(false);
}

bool KeptRecord::keepUnlessShown(const QByteArray &read, const QByteArray &built)
{
    // If 03 E8 was read and the form builds 03 E7, 03 E8 is kept; if it builds 03 E8, nothing
    // needs keeping.
    if (read.isEmpty() || read == built)
        drop();
    else
        keep(read);
    return m_kept;
}

QString KeptRecord::hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

void KeptRecord::controlChanged()
{
    // Loadings are counted, so they may nest: changes count as the user's again once the last one
    // has ended.
    if (!isLoading())
        drop();
}
