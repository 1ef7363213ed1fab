// Time per call of every timing mode over 10,000 (size, rate) pairs, with libxcvt's CVT and
// CVT-RB generator on the same pairs for comparison. Build a release tree for real figures.
#include "DetailedResolutionClass.h"

#include <chrono>
#include <cstdio>
#include <vector>

#ifdef HAVE_LIBXCVT
extern "C" {
#include <libxcvt/libxcvt.h>
}
#include <cstdlib>
#endif

namespace {

struct Pair {
    int width;
    int height;
    int rate; // 0.001 Hz
};

// The fixed seed gives the same pairs on every run, so figures from different runs can be
// compared. Widths run from 320 to 3992 in steps of 8, heights from 200 to 2159 and rates from 24
// to 144 Hz in whole hertz; duplicates are kept.
std::vector<Pair> makePairs()
{
    std::vector<Pair> pairs;
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        // Unsigned arithmetic wraps modulo a power of two, which this generator relies on; a
        // signed seed would overflow.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (seed >> 8) % range;
    };
    while (pairs.size() < 10000) {
        int width = 320 + 8 * static_cast<int>(next(460));
        int height = 200 + static_cast<int>(next(1960));
        int rate = 24000 + 1000 * static_cast<int>(next(121));
        pairs.push_back({width, height, rate});
    }
    return pairs;
}

// The best of five passes over all pairs, so that caches are warm and a busy machine
// disturbs the figure less.
template<typename Call>
double nanosecondsPerCall(const std::vector<Pair> &pairs, Call call)
{
    double best = 0;
    for (int pass = 0; pass < 5; pass++) {
        const auto start = std::chrono::steady_clock::now();
        for (const Pair &pair : pairs)
            call(pair);
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count() / pairs.size();
        // The first pass must be taken unconditionally, since no measured time would be below the
        // initial 0.
        if (pass == 0 || ns < best)
            best = ns;
    }
    return best;
}

} // namespace

int main()
{
    const std::vector<Pair> pairs = makePairs();
    // Every timed call adds its result to this volatile, so the optimiser cannot discard the
    // calculation being measured.
    volatile long long sink = 0;
    std::printf("%-28s %12s\n", "mode", "ns per call");
    // Declared outside the blocks that fill them because the libxcvt ratio at the end needs both.
    double cvtModel = 0, rbModel = 0;
    for (int mode = DetailedResolutionClass::MinTiming; mode <= DetailedResolutionClass::MaxTiming; mode++) {
        // One instance serves all pairs of a mode, and choosing the mode stays outside the timed
        // call.
        DetailedResolutionClass timing(0);
        timing.SetTiming(mode);
        const double ns = nanosecondsPerCall(pairs, [&](const Pair &pair) {
            // One keystroke of the editor: a new size and rate, then the mode's calculation.
            timing.SetHActive(pair.width);
            timing.SetVActive(pair.height);
            timing.SetVRate(pair.rate);
            sink = sink + timing.GetActualPClock();
        });
        std::printf("%-28s %12.0f\n", DetailedResolutionClass::TimingText[mode], ns);
    }
    {
        DetailedResolutionClass timing(0);
        // Measures the setters together with an explicit calculation; the difference from the
        // figure for the formula alone is roughly the cost of the setters.
        const double cvtKeystroke = nanosecondsPerCall(pairs, [&](const Pair &pair) {
            timing.SetHActive(pair.width);
            timing.SetVActive(pair.height);
            timing.SetVRate(pair.rate);
            timing.CalculateCVT();
            sink = sink + timing.GetActualPClock();
        });
        const double rbKeystroke = nanosecondsPerCall(pairs, [&](const Pair &pair) {
            timing.SetHActive(pair.width);
            timing.SetVActive(pair.height);
            timing.SetVRate(pair.rate);
            timing.CalculateCVTRB();
            sink = sink + timing.GetActualPClock();
        });
        std::printf("%-28s %12.0f   (manual setters + one-pass CVT)\n", "CalculateCVT", cvtKeystroke);
        std::printf("%-28s %12.0f   (manual setters + one-pass CVT-RB)\n", "CalculateCVTRB", rbKeystroke);
    }
    {
        // The formulas alone: instances prepared with their size and rate beforehand.
        std::vector<DetailedResolutionClass> prepared;
        prepared.reserve(pairs.size());
        for (const Pair &pair : pairs) {
            DetailedResolutionClass timing(0);
            timing.SetTiming(14); // above 13 the setters only run the manual calculation
            timing.SetHActive(pair.width);
            timing.SetVActive(pair.height);
            timing.SetVRate(pair.rate);
            prepared.push_back(timing);
        }
        size_t index = 0;
        // The pair argument is ignored, because the instances already hold the sizes and rates in
        // the same order. The helper makes five passes, 50,000 calls over 10,000 instances, so the
        // index wraps back to the first instance at each new pass.
        cvtModel = nanosecondsPerCall(pairs, [&](const Pair &) {
            DetailedResolutionClass &timing = prepared[index++ % prepared.size()];
            timing.CalculateCVT();
            sink = sink + timing.GetActualPClock();
        });
        // The same instances are used again for CVT-RB, starting from the first.
        index = 0;
        rbModel = nanosecondsPerCall(pairs, [&](const Pair &) {
            DetailedResolutionClass &timing = prepared[index++ % prepared.size()];
            timing.CalculateCVTRB();
            sink = sink + timing.GetActualPClock();
        });
        std::printf("%-28s %12.0f\n", "CalculateCVT alone", cvtModel);
        std::printf("%-28s %12.0f\n", "CalculateCVTRB alone", rbModel);
    }
#ifdef HAVE_LIBXCVT
    const double cvtX = nanosecondsPerCall(pairs, [&](const Pair &pair) {
        // The library takes the rate in hertz, so 60000 becomes 60.0. It allocates the returned
        // structure and the caller frees it, so the libxcvt figures include one allocation and one
        // release per call.
        struct libxcvt_mode_info *info = libxcvt_gen_mode_info(pair.width, pair.height, pair.rate / 1000.0f, false, false);
        sink = sink + static_cast<long long>(info->dot_clock);
        free(info);
    });
    const double rbX = nanosecondsPerCall(pairs, [&](const Pair &pair) {
        struct libxcvt_mode_info *info = libxcvt_gen_mode_info(pair.width, pair.height, pair.rate / 1000.0f, true, false);
        sink = sink + static_cast<long long>(info->dot_clock);
        free(info);
    });
    std::printf("%-28s %12.0f\n", "libxcvt CVT", cvtX);
    std::printf("%-28s %12.0f\n", "libxcvt CVT-RB", rbX);
    // A ratio above 1 means that the model takes longer than libxcvt.
    std::printf("ratio model/libxcvt: CVT %.2f, CVT-RB %.2f\n", cvtModel / cvtX, rbModel / rbX);
#else
    std::printf("libxcvt not found: no comparison\n");
#endif
    // Gives the sum a last use; the exit status is 0 unless the total happens to be exactly 42.
    return sink == 42 ? 1 : 0;
}
