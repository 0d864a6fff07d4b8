/*
 * Stores integer codes as the item data of a combo and finds items by them again, with -1 standing
 * for "none" in both directions.
 */
#include "widgets/ItemCodes.h"

#include <QComboBox>
#include <QCoreApplication>

void ItemCodes::tag(QComboBox *combo, const Entry *entries, int count, const char *context)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        for (int k = 0; k < count; ++k) {
            // Compared under the catalogue installed now, so the items must have been filled under
            // the same one. The first matching entry wins; an item without a match keeps the data
            // it had.
            if (text == QCoreApplication::translate(context, entries[k].text)) {
                setCode(combo, i, entries[k].code);
                break;
            }
        }
    }
}

void ItemCodes::setCode(QComboBox *combo, int index, int code)
{
    combo->setItemData(index, code);
}

void ItemCodes::add(QComboBox *combo, const QString &text, int code)
{
    combo->addItem(text, code);
}

int ItemCodes::codeAt(const QComboBox *combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return -1;
    bool ok = false;
    // An item without data also converts to 0; only ok tells it from a real code 0.
    const int code = combo->itemData(index).toInt(&ok);
    return ok ? code : -1;
}

int ItemCodes::current(const QComboBox *combo)
{
    return combo ? codeAt(combo, combo->currentIndex()) : -1;
}

int ItemCodes::itemOf(const QComboBox *combo, int code)
{
    if (!combo || code < 0)
        return -1;
    return combo->findData(code);
}

int ItemCodes::select(QComboBox *combo, int code)
{
    if (!combo)
        return -1;
    const int index = itemOf(combo, code);
    // An unknown code gives -1 here, which clears the selection rather than leaving the old item
    // shown.
    combo->setCurrentIndex(index);
    return index;
}
