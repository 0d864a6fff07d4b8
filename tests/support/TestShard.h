#ifndef TESTSHARD_H
#define TESTSHARD_H

// A long suite runs as shards (ORQ_TEST_SHARD "k/n", set by CTest): whether the
// row of this ordinal is in this run's share, every n-th from the k-th. Without
// the variable every row is.
bool inShard(int ordinal);

#endif
