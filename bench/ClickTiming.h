#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace bench {

// Between a person's clicks the threads have long gone to sleep and the
// caches have cooled: every benchmark of a click waits this long first.
inline constexpr std::chrono::milliseconds IdleBeforeClick{5};

// Waits IdleBeforeClick with nothing to do, then makes `call` and returns
// the seconds it took, the call alone, for State::SetIterationTime().
template <class Call>
double secondsAfterIdle(Call &&call)
{
    using Clock = std::chrono::steady_clock;
    std::this_thread::sleep_for(IdleBeforeClick);
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times `call` after the idle in every iteration of `state`, which uses
// manual time.
template <class Call>
void timeEachAfterIdle(benchmark::State &state, Call &&call)
{
    for (auto _ : state)
        state.SetIterationTime(secondsAfterIdle(call));
}

} // namespace bench
