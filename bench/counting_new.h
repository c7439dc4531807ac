// The count of heap allocations, for the benchmarks' no-allocation checks.
#ifndef CUBARIUM_BENCH_COUNTING_NEW_H
#define CUBARIUM_BENCH_COUNTING_NEW_H

// The bench binary replaces the global operator new so that every benchmark
// can report how many heap allocations the code under measure made.
long heapAllocations();

#endif
