#ifndef TOOLBOXVELTO_H
#define TOOLBOXVELTO_H

#include <QToolBox>

// QToolBox whose open item takes the room its content needs, so that a page in a
// scroll area of its own scrolls as a whole instead of the item scrolling inside it
// or cutting its controls. Every item asks for the width of the widest, so the
// column does not jump when another item opens.
class toolBoxVelto : public QToolBox
{
public:
    explicit toolBoxVelto(QWidget *parent = nullptr);

protected:
    void itemInserted(int index) override;
    void itemRemoved(int index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitItems();
};

#endif
