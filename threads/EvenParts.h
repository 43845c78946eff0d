#pragma once

#include "WorkerPool.h"

#include <cstdint>
#include <functional>

namespace threads {

// How many parts a pass over `count` rows (or other units) that does `work`
// in all goes in on `pool`: one for every `workPerPart` of it, at least one
// and at most `count` and four for each of the pool's workers, so that a
// small pass stays on the caller's thread and a large one is spread.
int partsFor(const WorkerPool &pool, std::int64_t count, std::int64_t work, std::int64_t workPerPart);

// Runs part(from, to) once for each of `parts` parts of 0 to count - 1 as
// even as whole units allow, in order, on the workers of `pool` (the
// caller's among them); on the caller's thread alone for one part.
void runInEvenParts(WorkerPool &pool, int parts, std::int64_t count,
                    const std::function<void(std::int64_t from, std::int64_t to)> &part);

} // namespace threads
