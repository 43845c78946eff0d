/*
 * partsFor() settles how many ranges a pass is cut into, and runInEvenParts() cuts and runs them.
 */
#include "EvenParts.h"

#include <algorithm>

namespace threads {

int partsFor(const WorkerPool &pool, std::int64_t count, std::int64_t work, std::int64_t workPerPart)
{
    const std::int64_t most = std::max<std::int64_t>(1, std::min<std::int64_t>(count, 4 * std::int64_t(pool.workers())));
    return int(std::clamp<std::int64_t>(work / std::max<std::int64_t>(workPerPart, 1), 1, most));
}

void runInEvenParts(WorkerPool &pool, int parts, std::int64_t count,
                    const std::function<void(std::int64_t from, std::int64_t to)> &part)
{
    // Neighbours share a bound, so no unit is missed or done twice: 10 units in 4 parts start at
    // 0, 2, 5 and 7.
    const auto from = [&](int i) { return count * i / parts; };
    if (parts <= 1) {
        part(0, count);
        return;
    }
    pool.run(parts, [&](int i) { part(from(i), from(i + 1)); });
}

} // namespace threads
