#include "pages/common/ComboCodes.h"

#include <QComboBox>
#include <QCoreApplication>

bool ComboCodes::knows(quint8 code) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_table[i].code == code)
            return true;
    }
    return false;
}

int ComboCodes::itemOf(const QComboBox *combo, quint8 code) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_table[i].code == code)
            return combo->findText(QCoreApplication::translate(m_context, m_table[i].text),
                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    return -1;
}

int ComboCodes::codeOf(const QComboBox *combo, int index) const
{
    if (index < 0 || index >= combo->count())
        return -1;
    const QString text = combo->itemText(index);
    for (int i = 0; i < m_count; ++i) {
        if (text == QCoreApplication::translate(m_context, m_table[i].text))
            return m_table[i].code;
    }
    return -1;
}

quint8 ComboCodes::currentCode(const QComboBox *combo, quint8 none) const
{
    const int code = codeOf(combo, combo->currentIndex());
    return code >= 0 ? quint8(code) : none;
}

ParamBinding ComboCodes::binding(quint8 id, QComboBox *combo) const
{
    const ComboCodes codes = *this;
    return ParamBinding::codes(
        id, combo, [codes, combo](quint8 code) { return codes.itemOf(combo, code); },
        [codes, combo](int index) { return codes.codeOf(combo, index); });
}
