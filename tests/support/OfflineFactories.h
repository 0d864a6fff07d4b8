#ifndef OFFLINEFACTORIES_H
#define OFFLINEFACTORIES_H

#include "app/MainWindow.h"

// Factories of a main window that finds no device on any link and opens pages
// offline only; no update address.
MainWindow::Factories offlineFactories();

#endif
