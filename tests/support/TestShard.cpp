/*
 * Compares ordinal % n with k, so "1/3" takes 1, 4 and 7.
 */
#include "support/TestShard.h"

#include <QStringList>

bool inShard(int ordinal)
{
    const QStringList f = qEnvironmentVariable("ORQ_TEST_SHARD").split(QLatin1Char('/'));
    // Also keeps the modulo below from dividing by zero.
    if (f.size() != 2 || f.at(1).toInt() <= 0)
        return true;
    return ordinal % f.at(1).toInt() == f.at(0).toInt();
}
