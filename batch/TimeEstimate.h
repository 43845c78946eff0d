#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace batch {

// When a run of many pictures will end, told from how large each picture
// is (its file's bytes) and when each was done with. Times are since the
// run began, given by the caller, so that the estimate follows no clock of
// its own.
//
// A picture counts as half done once its render begins (it is decoded,
// and others decode beside it), and whole once it is done with. Each time
// one is done with, the times of every step so far are fitted with a
// straight line against the work done by then (least squares), which
// leaves the start-up out of the pace, and the end the line reaches is
// smoothed into the last estimate, so that one quick or slow picture does
// not make it jump.
// A picture that was never begun (refused from its name, or before its
// decode) did no work to speak of and leaves the total.
class TimeEstimate
{
public:
    using Milliseconds = std::chrono::milliseconds;

    // One size for each picture, in order; a size of 0 (not known) counts
    // as the others' average.
    explicit TimeEstimate(std::vector<long long> sizes);

    void begun(std::size_t index, Milliseconds at);
    void finished(std::size_t index, Milliseconds at);

    // When the last picture is expected to be done with; none before the
    // first is done, or once all are.
    std::optional<Milliseconds> expectedEnd() const;

private:
    enum class Stage { Waiting, Begun, Done };

    double workDone() const;

    std::vector<double> m_sizes;
    std::vector<Stage> m_stages;
    double m_total = 0;
    std::size_t m_left = 0;
    // The work done and the time at each step: a render begun, a picture
    // done with.
    std::vector<std::pair<double, double>> m_points;
    std::optional<double> m_end;
};

} // namespace batch
