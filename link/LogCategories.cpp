#include "link/LogCategories.h"

// Debug output stays off until QT_LOGGING_RULES turns it on: the poll alone would
// print lines for ever.

Q_LOGGING_CATEGORY(lcLink, "orq.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProtocol, "orq.protocol", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "orq.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWidgets, "orq.widgets", QtInfoMsg)
Q_LOGGING_CATEGORY(lcClimate, "orq.pages.climate", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCounter, "orq.pages.counter", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModbus, "orq.pages.modbus", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProbe, "orq.pages.probe", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRail, "orq.pages.rail", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTools, "orq.tools", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLegacy, "orq.legacy", QtInfoMsg)
