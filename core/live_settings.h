#pragma once

// Reads the live-input keys of the settings file that IniPath names. Inputs 2 to 4 exist only
// in the Quillor editions; the stream keys of input 1 are read in every edition. Reports its
// own failures.
void ReadLiveInputs();
