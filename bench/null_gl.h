// A GL that only counts calls, linked in place of the real one by the benchmarks.
#ifndef CUBARIUM_BENCH_NULL_GL_H
#define CUBARIUM_BENCH_NULL_GL_H

// A GL that draws nothing: it only counts the calls the domain makes, so the
// drawing benchmarks time the program's own walk and nothing of a driver.
struct GlCallCounts {
    long begins = 0;
    long ends = 0;
    long vertices = 0;
    long colours = 0;

    long total() const { return begins + ends + vertices + colours; }
};

GlCallCounts glCallCounts();
void resetGlCallCounts();

#endif
