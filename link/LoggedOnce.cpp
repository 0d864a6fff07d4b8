/*
 * Keeps each subject's last state in one process-wide table and tells whether it changed.
 */
#include "link/LoggedOnce.h"

#include <QHash>

bool LoggedOnce::isNew(quint64 subject, uint state)
{
    static QHash<quint64, uint> last;
    auto it = last.find(subject);
    if (it != last.end() && *it == state)
        return false;
    last.insert(subject, state);
    return true;
}
