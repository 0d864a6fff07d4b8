#ifndef FITCHECK_H
#define FITCHECK_H

// What the gateway pages cannot show whole at the size they are given: combo items
// wider than the combo's text field, label lines wider than the label.

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "catalogue/WdgOrqVirtual.h"

namespace FitCheck {

// Lets the layouts of `window` take the sizes they settle on: a word-wrapped label
// asks again once it has its width. It ends on the layouts' answer, not on events: a
// list sized to its items may resize itself in the last of them and ask again.
inline void settle(QWidget *window)
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (window->layout())
            window->layout()->activate();
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout())
        window->layout()->activate();
}

// The items of `combo` that would be cut when shown.
inline QStringList cutItems(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    QStringList cut;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (metrics.horizontalAdvance(text) > field.width())
            cut << QStringLiteral("%1 (%2 > %3)")
                       .arg(text)
                       .arg(metrics.horizontalAdvance(text))
                       .arg(field.width());
    }
    return cut;
}

// The lines of a word-wrapped label that it has to break.
inline QStringList brokenLines(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width() - 2 * label->margin();
    QStringList broken;
    for (QString line : label->text().split(QLatin1Char('\n'))) {
        // Blanks at a line's end take no room.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (metrics.horizontalAdvance(line) > room)
            broken << QStringLiteral("%1 (%2 > %3)").arg(line).arg(metrics.horizontalAdvance(line)).arg(room);
    }
    return broken;
}

// A page in its frame at the main window's smallest size, under the French
// translation; the page is built by the caller once the translation is in.
class FrenchFrame
{
public:
    FrenchFrame()
    {
        m_loaded = m_french.load(QStringLiteral(":/translations/orq_cfg_fr.qm"));
        QCoreApplication::installTranslator(&m_french);
    }
    ~FrenchFrame()
    {
        m_frame.reset();
        QCoreApplication::removeTranslator(&m_french);
    }
    // False when the translation or the window did not come up.
    bool show(OrqObject *page)
    {
        m_frame->setOrq(page);
        m_frame->resize(1281, 780); // the main window's minimum, less its bars
        m_frame->show();
        return m_loaded && QTest::qWaitForWindowExposed(m_frame.get());
    }
    void settle() { FitCheck::settle(m_frame.get()); }

private:
    QTranslator m_french;
    bool m_loaded = false;
    std::unique_ptr<WdgOrqVirtual> m_frame = std::make_unique<WdgOrqVirtual>();
};

} // namespace FitCheck

#endif
