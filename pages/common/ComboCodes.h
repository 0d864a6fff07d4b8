#ifndef COMBOCODES_H
#define COMBOCODES_H

#include <QtGlobal>

#include "pages/common/ParamBinding.h"
#include "widgets/ItemCodes.h"

class QComboBox;

// A page's table of one-byte codes and the texts of their combo items, translated in the
// page's context. The items get their codes once, as the combo is built (tag); from then
// on an item is found by its code, whatever catalogue is installed. A code the table
// knows may still have no item in a given combo.
class ComboCodes
{
public:
    // Codes 0 to 255.
    using Entry = ItemCodes::Entry;

    template<int N>
    ComboCodes(const Entry (&table)[N], const char *context) : m_table(table), m_count(N), m_context(context)
    {
    }

    bool knows(quint8 code) const;
    // Gives the combo's items showing a table text that text's code.
    void tag(QComboBox *combo) const;
    // The item carrying the code, -1 when the code or its item is missing.
    int itemOf(const QComboBox *combo, quint8 code) const;
    // The code of an item, -1 for an item without code.
    int codeOf(const QComboBox *combo, int index) const;
    // The code of the current item, `none` when there is none.
    quint8 currentCode(const QComboBox *combo, quint8 none = 0) const;
    // The combo bound to parameter `id` through this table (ParamBinding::codes); tags it.
    ParamBinding binding(quint8 id, QComboBox *combo) const;

private:
    const Entry *m_table;
    int m_count;
    const char *m_context;
};

#endif
