#ifndef PAGETOOLDIALOGS_H
#define PAGETOOLDIALOGS_H

// The radio-module terminal and the frame dialogs that a device page opens. The
// page's layer cannot reach these tools: the program hands them over at start-up.
namespace PageToolDialogs {
void install();
}

#endif
