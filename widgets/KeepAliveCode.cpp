/*
 * Looks up keep-alive codes in one fixed table that links a code, its source text and its item in
 * the general panel's combo. Lookups run through the table from the top, by code or by translated
 * text; code 11, for example, leads to "Once every 4 hours" and item 3.
 */
#include "widgets/KeepAliveCode.h"

#include <QCoreApplication>

namespace {
// Code, text, item of the general panel's combo.
const KeepAliveCode::Entry kTable[] = {
    {0, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Disable"), 0},
    {4, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 10 mins"), -1},
    {5, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every hour"), 1},
    {10, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 2 hours"), 2},
    {11, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 4 hours"), 3},
    {12, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 8 hours"), 4},
    {6, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every day"), 5},
    {13, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 2 days"), 6},
    {14, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 3 days"), 7},
    {15, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every 4 days"), 8},
    {7, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every week"), 9},
    {8, QT_TRANSLATE_NOOP("WdgGeneralCfg", "Once every month (30 days)"), 10},
};
// Taken from the array itself, so a new row needs no change here.
const int kCount = int(sizeof(kTable) / sizeof(kTable[0]));
} // namespace

bool KeepAliveCode::fromBytes(const QByteArray &bytes, KeepAliveCode *out)
{
    if (bytes.size() != 1 || !out)
        return false;
    *out = KeepAliveCode(quint8(bytes.at(0)));
    return true;
}

const KeepAliveCode::Entry *KeepAliveCode::table(int *count)
{
    if (count)
        *count = kCount;
    return kTable;
}

const KeepAliveCode::Entry *KeepAliveCode::entry(quint8 code)
{
    // Codes are neither in order nor without gaps (10 to 12 stand before 6, and 9 is absent), so a
    // code cannot serve as an index.
    for (const Entry &e : kTable) {
        if (e.code == code)
            return &e;
    }
    return nullptr;
}

QString KeepAliveCode::text(quint8 code)
{
    const Entry *e = entry(code);
    return e ? QString::fromLatin1(e->text) : QString();
}

QString KeepAliveCode::trText(quint8 code)
{
    const Entry *e = entry(code);
    return e ? QCoreApplication::translate(context(), e->text) : QString();
}

int KeepAliveCode::comboIndex(quint8 code)
{
    const Entry *e = entry(code);
    // -1 has two meanings: a code that is not in the table, such as 9, and one the combo does not
    // offer, such as 4.
    return e ? e->comboIndex : -1;
}

bool KeepAliveCode::fromText(const QString &shownText, quint8 *code)
{
    if (shownText.isEmpty())
        return false;
    for (const Entry &e : kTable) {
        // Translated at the time of the call: a text shown under another catalogue may no longer
        // match.
        if (QCoreApplication::translate(context(), e.text) == shownText) {
            // The caller may pass null just to test a text; when nothing matches, its variable is
            // left untouched.
            if (code)
                *code = e.code;
            return true;
        }
    }
    return false;
}
