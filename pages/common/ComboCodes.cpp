/*
 * Translates between one-byte device codes and combo items, using the codes that tag() attaches to
 * the items.
 */
#include "pages/common/ComboCodes.h"

#include <QComboBox>

bool ComboCodes::knows(quint8 code) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_table[i].code == code)
            return true;
    }
    return false;
}

void ComboCodes::tag(QComboBox *combo) const
{
    ItemCodes::tag(combo, m_table, m_count, m_context);
}

int ComboCodes::itemOf(const QComboBox *combo, quint8 code) const
{
    // A code outside this table gives -1 even if an item happens to carry it.
    return knows(code) ? ItemCodes::itemOf(combo, code) : -1;
}

int ComboCodes::codeOf(const QComboBox *combo, int index) const
{
    return ItemCodes::codeAt(combo, index);
}

quint8 ComboCodes::currentCode(const QComboBox *combo, quint8 none) const
{
    const int code = codeOf(combo, combo->currentIndex());
    // Without the test, the -1 of an untagged item would become code 255.
    return code >= 0 ? quint8(code) : none;
}

ParamBinding ComboCodes::binding(quint8 id, QComboBox *combo) const
{
    tag(combo);
    // The copy shares the table pointer, so the table must outlive the binding.
    const ComboCodes codes = *this;
    return ParamBinding::codes(
        id, combo, [codes, combo](quint8 code) { return codes.itemOf(combo, code); },
        [codes, combo](int index) { return codes.codeOf(combo, index); });
}
