#ifndef ITEMCODES_H
#define ITEMCODES_H

#include <QtGlobal>

class QComboBox;
class QString;

// The codes a combo's items stand for, carried by the items themselves (their item
// data). Pages turn items into bytes and bytes into items through these codes, never
// through the items' texts: a catalogue installed while a page is open changes the
// texts a page would compare with, not the items it already shows.
class ItemCodes
{
public:
    struct Entry
    {
        int code;
        const char *text;
    };

    // Gives each item that shows the translation, in `context`, of an entry's text that
    // entry's code. Done as the combo is filled, under the catalogue that filled it.
    static void tag(QComboBox *combo, const Entry *entries, int count, const char *context);
    template<int N>
    static void tag(QComboBox *combo, const Entry (&entries)[N], const char *context)
    {
        tag(combo, entries, N, context);
    }
    // Gives item `index` a code.
    static void setCode(QComboBox *combo, int index, int code);
    // Adds an item showing `text` and carrying `code`.
    static void add(QComboBox *combo, const QString &text, int code);

    // The code of item `index`; -1 when there is no such item or it carries none.
    static int codeAt(const QComboBox *combo, int index);
    static int current(const QComboBox *combo);
    // The first item carrying `code`; -1 when none does.
    static int itemOf(const QComboBox *combo, int code);
    // Selects that item, or none; the index selected.
    static int select(QComboBox *combo, int code);
};

#endif
