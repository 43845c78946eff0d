/*
 * Predicts when a run ends by fitting a line through (work, time) points and reading it at the
 * total work. begun() and finished() change a picture's stage before they call workDone(), so the
 * point they record includes that step. Only finishing a begun picture refreshes the estimate,
 * which expectedEnd() cuts to whole milliseconds.
 */
#include "TimeEstimate.h"

#include <algorithm>
#include <numeric>

namespace batch {

namespace {

// How much of a new end goes into the estimate.
constexpr double Smoothing = 0.4;

// The part of a picture that counts as done once its render begins.
constexpr double BegunPart = 0.5;

// Where the line fitted through `points` (work, time) reaches `work`; a
// line through the start when there is one point, or when the fit does not
// rise.
double fittedTime(const std::vector<std::pair<double, double>> &points, double work)
{
    // `points` must not be empty; finished() adds one just before it calls this.
    const auto [lastWork, lastTime] = points.back();
    const double throughStart = lastWork > 0 ? lastTime * work / lastWork : lastTime;
    if (points.size() < 2)
        return throughStart;
    double sumWork = 0, sumTime = 0;
    for (const auto &[w, t] : points) {
        sumWork += w;
        sumTime += t;
    }
    const double n = double(points.size());
    const double meanWork = sumWork / n, meanTime = sumTime / n;
    double covariance = 0, variance = 0;
    for (const auto &[w, t] : points) {
        covariance += (w - meanWork) * (t - meanTime);
        variance += (w - meanWork) * (w - meanWork);
    }
    // Without spread in the work the slope would divide by zero.
    if (variance <= 0 || covariance <= 0)
        return throughStart;
    const double slope = covariance / variance;
    // With points (5, 100) and (10, 300) the slope is 40 and the means 7.5 and 200, so work 20 is
    // reached at 700.
    return meanTime + slope * (work - meanWork);
}

} // namespace

TimeEstimate::TimeEstimate(std::vector<long long> sizes)
    : m_stages(sizes.size(), Stage::Waiting), m_left(sizes.size())
{
    long long known = 0;
    std::size_t counted = 0;
    for (const long long size : sizes)
        if (size > 0) {
            known += size;
            ++counted;
        }
    // Sizes 100, 0 and 300 average 200 and total 600; with no size known each picture weighs 1.
    const double average = counted > 0 ? double(known) / double(counted) : 1.0;
    for (const long long size : sizes)
        m_sizes.push_back(size > 0 ? double(size) : average);
    m_total = std::accumulate(m_sizes.begin(), m_sizes.end(), 0.0);
}

void TimeEstimate::begun(std::size_t index, Milliseconds at)
{
    if (index >= m_stages.size() || m_stages[index] != Stage::Waiting)
        return;
    m_stages[index] = Stage::Begun;
    m_points.emplace_back(workDone(), double(at.count()));
}

void TimeEstimate::finished(std::size_t index, Milliseconds at)
{
    if (index >= m_stages.size() || m_stages[index] == Stage::Done)
        return;
    const bool worked = m_stages[index] == Stage::Begun;
    m_stages[index] = Stage::Done;
    --m_left;
    // The size goes to zero along with its share of the total, or workDone() would count this
    // picture as work.
    if (!worked) {
        m_total -= m_sizes[index];
        m_sizes[index] = 0;
    }
    if (m_left == 0) {
        m_end.reset();
        return;
    }
    const double work = workDone();
    if (!worked || work <= 0)
        return;
    const double time = double(at.count());
    m_points.emplace_back(work, time);
    // The fitted line can reach the total before the present moment, so the new end is raised to
    // `time`.
    const double end = std::max(fittedTime(m_points, m_total), time);
    // The first end is taken whole; later, 1000 followed by 1500 gives 1200.
    m_end = m_end ? *m_end + Smoothing * (end - *m_end) : end;
}

std::optional<TimeEstimate::Milliseconds> TimeEstimate::expectedEnd() const
{
    if (!m_end)
        return std::nullopt;
    return Milliseconds(static_cast<long long>(*m_end));
}

double TimeEstimate::workDone() const
{
    double work = 0;
    for (std::size_t i = 0; i < m_sizes.size(); ++i)
        if (m_stages[i] == Stage::Done)
            work += m_sizes[i];
        else if (m_stages[i] == Stage::Begun)
            work += BegunPart * m_sizes[i];
    return work;
}

} // namespace batch
