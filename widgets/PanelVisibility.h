#ifndef PANELVISIBILITY_H
#define PANELVISIBILITY_H

class QWidget;

// Whether a panel counts as shown by its page: false only when the panel or one of
// its containers below the window was hidden on purpose (hide(), a hidden tab).
// A page that is not on screen, never shown (batch configuration) or lying on a tab
// or tool-box item that is not the current one still counts as shown.
bool isShownByPage(const QWidget *panel);

#endif
