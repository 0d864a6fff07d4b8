#include "widgets/PanelVisibility.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QWidget>

namespace {
// A stack hides the pages that are not current; that is navigation, not the page's choice,
// except for a tab that the page hid.
bool hiddenByStack(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return false;
    // A tool box shows the scroll area of its current item only.
    if (qobject_cast<const QToolBox *>(parent) && qobject_cast<const QScrollArea *>(w))
        return true;
    const auto *stack = qobject_cast<const QStackedWidget *>(parent);
    if (!stack && !qobject_cast<const QStackedLayout *>(parent->layout()))
        return false;
    if (stack) {
        if (const auto *tabs = qobject_cast<const QTabWidget *>(stack->parentWidget())) {
            const int index = tabs->indexOf(const_cast<QWidget *>(w));
            if (index >= 0 && !tabs->isTabVisible(index))
                return false;
        }
    }
    return true;
}
} // namespace

bool isShownByPage(const QWidget *panel)
{
    for (const QWidget *w = panel; w && !w->isWindow(); w = w->parentWidget()) {
        const bool hiddenOnPurpose = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (hiddenOnPurpose && !hiddenByStack(w))
            return false;
    }
    return true;
}
