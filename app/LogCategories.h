#ifndef LOGCATEGORIES_H
#define LOGCATEGORIES_H

// The categories live at the ground, where the links and the device model use them.
#include "link/LogCategories.h"

#endif
