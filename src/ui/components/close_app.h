#pragma once

// Ends the client: the main window goes and the event loop returns with exit code 0.
void closeApp();
