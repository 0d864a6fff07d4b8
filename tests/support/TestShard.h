#ifndef TESTSHARD_H
#define TESTSHARD_H

#include <QString>
#include <QStringList>

// A long suite runs as shards (CTest entries of their own): ORQ_TEST_SHARD "k/n"
// gives this run every n-th of its rows, from the k-th; unset, it takes them all.
inline bool inTestShard(int ordinal)
{
    const QStringList f = qEnvironmentVariable("ORQ_TEST_SHARD").split(QLatin1Char('/'));
    if (f.size() != 2 || f.at(1).toInt() <= 0)
        return true;
    return ordinal % f.at(1).toInt() == f.at(0).toInt();
}

#endif
