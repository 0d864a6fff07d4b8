#ifndef LOGGEDONCE_H
#define LOGGEDONCE_H

#include <QString>

// The poll asks the same questions twice a second: a fact that holds tick after tick
// (no device, a port that will not open) is logged when it first holds, and again
// only once it has changed.
class LoggedOnce
{
public:
    // True when `state` is not the one last given for `subject` (or none was).
    static bool isNew(const QString &subject, const QString &state);
};

#endif
