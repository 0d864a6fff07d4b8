#include "pages/counter/CounterPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include "pages/counter/OrqNudra4.h"

QString CounterPage::trPage(const char *text) const
{
    // The texts are the page's own, translated in its context.
    return QCoreApplication::translate(metaObject()->className(), text);
}

void CounterPage::_inputPullChanged(const QString &)
{
    bool hiZ = false;
    for (const QComboBox *pull : qAsConst(pullCombos))
        hiZ = hiZ || pull->currentText() == trPage("Hi-Z");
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
        for (int i = 0; i < qMin(inputs, qMin(levelLabels.size(), modeCombos.size())); ++i) {
            const bool edge = modeCombos[i]->currentText() == trPage("Edge");
            levelLabels[i]->setText(!edge ? notAvailable()
                                          : (levels >> i) & 1 ? trPage("Up") : trPage("Down"));
        }
    } else {
        for (QLabel *label : levelLabels)
            label->setText(notAvailable());
    }

    result = readLive(countersCommand, 16, &data);
    if (result == Live::Ok)
        OrqNudra4::InputByte::showCounters(data, modeCombos.mid(0, inputs), counterLabels,
                                           metaObject()->className(), notAvailable());
    return result;
}

void CounterPage::removeItems(QComboBox *combo, const QStringList &texts)
{
    for (const QString &text : texts) {
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo->removeItem(index);
    }
}
