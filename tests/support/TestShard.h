#ifndef TESTSHARD_H
#define TESTSHARD_H

// This run's share of a long suite's rows: ORQ_TEST_SHARD "k/n" takes every n-th row
// from the k-th; without it every row is taken.
bool inShard(int ordinal);

#endif
