#ifndef EDITINPROGRESS_H
#define EDITINPROGRESS_H

class QWidget;

// The edit the user is typing in a field (a spin box or a line edit with the focus),
// finished as leaving the field finishes it: the field takes the text, and the rules a
// form runs on a finished edit (rounding, keeping bounds in order) run on it. Every
// command that writes or saves what a form shows starts here, so a shortcut or a menu
// entry, which leave the focus where it is, writes what the Apply button, which takes
// the focus, writes.
class EditInProgress
{
public:
    // Finishes the edit of the field with the focus when it lies within `form`.
    static void finish(QWidget *form);
};

#endif
