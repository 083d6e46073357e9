#pragma once

#include <QString>

// The value of one name=value pair of a service reply whose pairs are joined by separator
// ("polly=12&polln=7"); empty when there is no such pair. The name matches whole and with its
// case, so "xpolly=3" is no "polly" pair.
QString ASPParser(const QString &text, const QString &key, const QString &separator);
