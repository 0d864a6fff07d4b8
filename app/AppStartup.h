#ifndef APPSTARTUP_H
#define APPSTARTUP_H

#include <QString>
#include <functional>

class QWidget;

// Start-up of the tool: application identity, single-instance lock, look, and the
// loop that builds a fresh application when the language change asks for a restart.
class AppStartup
{
public:
    // Exit code of the event loop that asks for a new pass (language change).
    static constexpr int RestartCode = -123456789;
    static constexpr int LockWaitMs = 100;

    // Runs passes, each with a fresh application and window, until one ends with
    // another code than RestartCode.
    static int run(int &argc, char **argv, const std::function<QWidget *()> &makeWindow);
    // The loop itself: calls `pass` again for as long as it returns RestartCode.
    static int loop(const std::function<int()> &pass);

    // One pass on an existing application object: identity, lock, look, window,
    // event loop. Returns the event loop's code, or 0 when another instance runs.
    static int runPass(const std::function<QWidget *()> &makeWindow);

    static void setIdentity();
    static QString lockFilePath();
    static void applyLook();
    static QString organisationDomain();
};

#endif
