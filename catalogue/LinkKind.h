#ifndef LINKKIND_H
#define LINKKIND_H

// How a framed device is reached. Plain values: the main window passes them through.
enum LinkKind : int {
    LinkKindBle = 0,
    LinkKindUsbHid = 1,
    LinkKindUsbSerial = 2,
};

#endif
