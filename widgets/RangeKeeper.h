#ifndef RANGEKEEPER_H
#define RANGEKEEPER_H

#include <QObject>
#include <QPointer>
#include <QVector>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QSpinBox;

// A spin box whose range follows another control (minutes that follow the hours, a
// period bounded by a longer one). A value the range cuts is remembered: the box shows
// it as nearly as each new range allows, and wholly once a range holds it again, so a
// value passed on the way to another (a digit typed, an arrow step, an item passed in a
// list) moves nothing for good. A rule that shows another value for a while (show) puts
// it back the same way (putBack). Any other change of the box (the user's, a read) is
// the value kept from then on.
class RangeKeeper : public QObject
{
    Q_OBJECT
public:
    // The keeper of the spin box, made on first use; it lives as long as the box.
    static RangeKeeper *of(QSpinBox *spin);
    static RangeKeeper *of(QDoubleSpinBox *spin);
    // Every keeper within `scope` takes the value its box shows as the one to keep: a
    // new read, or an accepted write, is the ground later edits start from.
    static void forgetWithin(const QObject *scope);
    // What every keeper within `scope` keeps, to be given back (restore) once the boxes
    // show again what they showed when it was taken: a list shown on trial and taken
    // back leaves the ranges keeping what they kept.
    class Memory
    {
        friend class RangeKeeper;
        struct Held
        {
            QPointer<RangeKeeper> keeper;
            bool kept;
            double wanted;
            double shown;
        };
        QVector<Held> m_held;
    };
    static Memory memoryWithin(const QObject *scope);
    static void restore(const Memory &memory);

    // The range as the plain spin box sets it.
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    // Shows `v` in place of the value kept, which a later range or putBack gives back.
    void show(double v);
    // `v` is the value to keep though the box shows another one (a value read that the
    // range held back): it comes back as the range allows.
    void keep(double v);
    // The value kept, back on the box as far as its range allows.
    void putBack();
    // What the user or a read last set: the value shown unless a range or a rule moved it.
    double wanted() const;
    bool isKept() const;
    void forget() { m_kept = false; }
    // The box's value is changing because of a range or a rule, not the user.
    bool isMoving() const { return m_moving > 0; }

private:
    RangeKeeper(QAbstractSpinBox *box, QSpinBox *spin, QDoubleSpinBox *spinDouble);
    double value() const;
    void setValue(double v);
    double minimum() const;
    double maximum() const;
    // Shows `wanted`, or the nearest value the range holds and keeps `wanted`.
    void settle(double wanted);
    void changedByOthers();

    QSpinBox *m_spin;
    QDoubleSpinBox *m_double;
    bool m_kept = false;
    double m_wanted = 0;
    double m_shown = 0;
    int m_moving = 0;
};

#endif
