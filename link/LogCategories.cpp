#include "link/LogCategories.h"

Q_LOGGING_CATEGORY(lcLink, "orq.link")
Q_LOGGING_CATEGORY(lcProtocol, "orq.protocol")
Q_LOGGING_CATEGORY(lcShell, "orq.shell")
Q_LOGGING_CATEGORY(lcWidgets, "orq.widgets")
Q_LOGGING_CATEGORY(lcClimate, "orq.pages.climate")
Q_LOGGING_CATEGORY(lcCounter, "orq.pages.counter")
Q_LOGGING_CATEGORY(lcModbus, "orq.pages.modbus")
Q_LOGGING_CATEGORY(lcProbe, "orq.pages.probe")
Q_LOGGING_CATEGORY(lcRail, "orq.pages.rail")
Q_LOGGING_CATEGORY(lcTools, "orq.tools")
Q_LOGGING_CATEGORY(lcLegacy, "orq.legacy")
