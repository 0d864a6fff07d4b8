#include "link/LoggedOnce.h"

#include <QHash>

bool LoggedOnce::isNew(const QString &subject, const QString &state)
{
    static QHash<QString, QString> last;
    auto it = last.find(subject);
    if (it != last.end() && *it == state)
        return false;
    last.insert(subject, state);
    return true;
}
