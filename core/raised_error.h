#pragma once

#include <QString>

#include <stdexcept>

// An error a procedure raises to its caller with its own number, source and description.
class RaisedError : public std::runtime_error {
public:
    RaisedError(int number, const QString &source, const QString &description)
        : std::runtime_error(description.toStdString())
        , Number(number)
        , Source(source)
        , Description(description)
    {
    }

    int Number;
    QString Source;
    QString Description;
};
