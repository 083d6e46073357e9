#pragma once

// WinDir: the Windows folder of the drive model, where Explorer and Notepad would be found.
void GetWindowsFolder();

// True when the program's own time text has the "HH:mm:ss" shape that every time rule reads.
// Times and dates are formatted by the program itself, never by the system's regional
// settings, so nothing here changes a system setting.
bool CheckTimeFormat();

// Makes the edition's fixed sub-folders of DataFolder. DataFolder itself is not made; a folder
// that exists or cannot be made is skipped in silence.
void makeSubFolders();
