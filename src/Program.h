#pragma once

// Start-up: the application object and the program's windows, in their order.

#include "ui/application.h"

// Creates the launcher window (the main window), then the hidden media-player window.
void CreateWindowSet(ui::Application& app);

// The whole run of the program; returns its exit code.
int RunProgram(HINSTANCE instance, int showCommand);
