#ifndef COMBOCODES_H
#define COMBOCODES_H

#include <QtGlobal>

#include "pages/common/ParamBinding.h"

class QComboBox;

// A page's table of one-byte codes and the texts of their combo items, translated in the
// page's context. An item is found by its text as shown, so a code the table knows may
// still have no item in a given combo.
class ComboCodes
{
public:
    struct Entry
    {
        quint8 code;
        const char *text;
    };

    template<int N>
    ComboCodes(const Entry (&table)[N], const char *context) : m_table(table), m_count(N), m_context(context)
    {
    }

    bool knows(quint8 code) const;
    // The item showing the code's text, -1 when the code or its item is missing.
    int itemOf(const QComboBox *combo, quint8 code) const;
    // The code of an item, -1 for a text the table lacks.
    int codeOf(const QComboBox *combo, int index) const;
    // The code of the current item, `none` when there is none.
    quint8 currentCode(const QComboBox *combo, quint8 none = 0) const;
    // The combo bound to parameter `id` through this table (ParamBinding::codes).
    ParamBinding binding(quint8 id, QComboBox *combo) const;

private:
    const Entry *m_table;
    int m_count;
    const char *m_context;
};

#endif
