#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest print Qt strings in its failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
