#include "legacy/MainWindowOld.h"

#include <QStatusBar>

MainWindowOld::MainWindowOld(QWidget *parent) : QWidget(parent), m_statusBar(new QStatusBar(this)) {}

MainWindowOld::~MainWindowOld()
{
    delete m_statusBar;
}

void MainWindowOld::Connexion()
{
    // Old devices are not probed yet: nothing is ever latched.
}
