/*
 * Fills the live labels of the input pages and keeps their Hi-Z warning up to date. Both work on
 * the row lists that takeInputRows collects, so a page has to call it first.
 */
#include "pages/counter/CounterPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include "pages/counter/OrqNudra4.h"
#include "widgets/ItemCodes.h"

// metaObject() is virtual, so the context is the class name of the derived page.
QString CounterPage::trPage(const char *text) const
{
    // The texts are the page's own, translated in its context.
    return QCoreApplication::translate(metaObject()->className(), text);
}

using InputByte = OrqNudra4::InputByte;

void CounterPage::_inputPullChanged(const QString &)
{
    bool hiZ = false;
    for (const QComboBox *pull : qAsConst(pullCombos))
        hiZ = hiZ || ItemCodes::current(pull) == InputByte::PullHiZ;
    if (hiZWarning)
        hiZWarning->setVisible(hiZ);
}

OrqPage::Live CounterPage::readInputsLive(quint8 levelsCommand, quint8 countersCommand,
                                          int inputs, const QList<QLabel *> &levelLabels,
                                          const QList<QLabel *> &counterLabels)
{
    QByteArray data;
    Live result = readLive(levelsCommand, 1, &data);
    if (result == Live::Gone)
        return result;
    if (result == Live::Ok) {
        const quint8 levels = quint8(data.at(0));
        // A page may have fewer labels or combos than inputs; the shortest count wins.
        for (int i = 0; i < qMin(inputs, qMin(levelLabels.size(), modeCombos.size())); ++i) {
            const bool edge = InputByte::modeCode(modeCombos[i]) == InputByte::ModeEdge;
            levelLabels[i]->setText(!edge ? notAvailable()
                                          : (levels >> i) & 1 ? trPage("Up") : trPage("Down"));
        }
    } else {
        for (QLabel *label : levelLabels)
            label->setText(notAvailable());
    }

    // The counters are read even after a failed levels read, and only their result is returned.
    // Four values of four bytes make the 16.
    result = readLive(countersCommand, 16, &data);
    if (result == Live::Ok)
        InputByte::showCounters(data, modeCombos.mid(0, inputs), counterLabels, notAvailable());
    return result;
}

void CounterPage::removeItems(QComboBox *combo, const QStringList &texts)
{
    for (const QString &text : texts) {
        // Only an exact match counts; a text the combo lacks is skipped.
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo->removeItem(index);
    }
}
