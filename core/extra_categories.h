#pragma once

#include <QString>

// Reads the folder of every extra category into ExtraCategoryPaths. Failures are reported to the
// operator and never passed on.
void ReadExtraCats();
// The same, with a failure shown as the given text followed at once by the error number.
void readExtraCategoryFolders(const QString &failureText);
