#pragma once

// Reads DataFolder\chlogo.ini into the logo values. Runs at start-up and again at the end of
// every session, so a key that is missing keeps the value it had. Reports its own failures and
// always leaves IniPath naming the edition settings file.
void ReadLogoINI();
