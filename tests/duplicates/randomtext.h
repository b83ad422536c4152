/*
 * Builds test strings from the caller's generator, so a fixed seed gives the same text again.
 */
#pragma once

#include <QRandomGenerator>
#include <QString>

// length units drawn uniformly from alphabet.
inline QString randomText(QRandomGenerator& rng, const QString& alphabet, int length)
{
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += alphabet.at(int(rng.bounded(alphabet.size())));
    return s;
}
