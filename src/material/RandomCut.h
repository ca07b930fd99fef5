#pragma once

#include <QByteArray>
#include <QList>

class RandomDraws;

/// Cuts the list down to at most limit entries: while it holds more, one entry chosen by
/// random.below(count) among those left is removed, exactly as removing them one at a time
/// would, so a seeded generator gives the same sample. The entries kept stay in their order.
/// Runs in O(n log n), so a list of millions of lines is cut quickly. limit < 0 keeps all.
/// Main thread only (draws from random).
void cutToRandomSample(QList<QByteArray> &entries, qsizetype limit, const RandomDraws &random);
