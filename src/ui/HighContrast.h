#pragma once
// High contrast: while it is on, the controls draw with system colours alone (no colour of their
// own, button pictures in the button text colour). The form takes the mode from the system at
// start and whenever the system's settings or colours change.

// Whether the system reports high contrast on (SPI_GETHIGHCONTRAST).
bool SystemHighContrast();

// The mode the controls draw in now; off until set.
bool HighContrast();
void SetHighContrast(bool On);
