/*
 * Hands out numbered tasks to threads that live as long as the pool, while the thread calling
 * run() takes tasks beside them. The counters are guarded by m_mutex, which is let go while a task
 * or the pause callback runs. Waiting threads first spin briefly on atomics without the lock, then
 * sleep on a condition variable. A pause stops the handing out, waits for running tasks, calls
 * back and then resumes.
 */
#include "WorkerPool.h"

#include <sched.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>

namespace drawing {

WorkerPool::WorkerPool(int workers)
{
    // Counts from 1 because the caller of run() works too: 4 workers start 3 threads, and 1 starts
    // none.
    for (int i = 1; i < workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool()
{
    {
        // Set under the lock, so that a thread between testing its condition and going to sleep
        // cannot miss the notification.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workToDo.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

WorkerPool &WorkerPool::shared()
{
    static WorkerPool pool(availableProcessors());
    return pool;
}

int WorkerPool::availableProcessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

template <typename Done>
bool WorkerPool::spinUntil(Done done)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto SpinFor = std::chrono::microseconds(50);
    const auto until = Clock::now() + SpinFor;
    for (int round = 0;; ++round) {
        if (done())
            return true;
        // Reads the clock only on every 64th round, to keep the spin cheap.
        if (round % 64 == 63 && Clock::now() >= until)
            return false;
#if defined(__x86_64__)
        _mm_pause();
#endif
    }
}

bool WorkerPool::pauseDue() const
{
    // At least one task must be handed out since the last pause, so even a zero interval makes
    // progress.
    return m_pauses && m_next > m_pausedAt && std::chrono::steady_clock::now() >= m_nextPause;
}

bool WorkerPool::takeTask(int &task)
{
    // Once a pause is due, no thread starts another task until it is made:
    // the caller makes it when its own task is done, however fast the pool's
    // threads went meanwhile.
    if (m_next < m_handOutBelow && pauseDue())
        m_handOutBelow = m_next;
    if (m_next >= m_handOutBelow)
        return false;
    task = m_next++;
    ++m_running;
    return true;
}

void WorkerPool::finishTask(std::unique_lock<std::mutex> &lock, int task)
{
    const std::function<void(int)> &run = *m_task;
    lock.unlock();
    run(task);
    lock.lock();
    m_finished.fetch_add(1, std::memory_order_release);
    if (--m_running == 0)
        m_taskDone.notify_all();
}

void WorkerPool::work()
{
    std::uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        lock.unlock();
        spinUntil([&] { return m_jobSeen.load(std::memory_order_acquire) != seen; });
        lock.lock();
        // A job stays unseen until its last task is handed out, so a thread idled by a pause wakes
        // again for the same job.
        m_workToDo.wait(lock, [&] { return m_stopping || (m_job != seen && m_next < m_handOutBelow); });
        if (m_stopping)
            return;
        int task = 0;
        while (takeTask(task))
            finishTask(lock, task);
        // Everything handed out: wait for the next job or for the pool to
        // hand out again after a pause.
        if (m_next >= m_count)
            seen = m_job;
    }
}

void WorkerPool::run(int count, const std::function<void(int)> &task, std::chrono::nanoseconds pauseEvery,
                     const Pause &pause)
{
    if (count <= 0)
        return;
    // Concurrent callers queue here, as the pool holds the state of one job at a time.
    const std::lock_guard turn(m_runTurns);
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    m_pauses = bool(pause);
    m_pausedAt = 0;
    m_nextPause = Clock::now() + pauseEvery;
    m_task = &task;
    m_count = count;
    m_next = 0;
    m_handOutBelow = count;
    m_running = 0;
    m_finished.store(0, std::memory_order_relaxed);
    ++m_job;
    m_jobSeen.store(m_job, std::memory_order_release);
    m_workToDo.notify_all();

    const auto pauseNow = [&] {
        m_handOutBelow = m_next;
        m_taskDone.wait(lock, [&] { return m_running == 0; });
        // No task is running and none can start, so with m_next at 4 exactly tasks 0 to 3 are
        // done.
        const int finished = m_next;
        lock.unlock();
        pause(finished);
        lock.lock();
        m_handOutBelow = m_count;
        m_pausedAt = finished;
        m_nextPause = Clock::now() + pauseEvery;
        m_workToDo.notify_all();
    };

    int own = 0;
    while (m_next < m_count) {
        if (takeTask(own))
            finishTask(lock, own);
        if (m_next < m_count && pauseDue())
            pauseNow();
    }
    // All handed out; the last ones may still run on the pool's threads.
    lock.unlock();
    spinUntil([&] { return m_finished.load(std::memory_order_acquire) == count; });
    lock.lock();
    // Decides completion even if the spin timed out; `task` is borrowed by reference and must
    // outlive every call.
    m_taskDone.wait(lock, [&] { return m_running == 0; });
    m_task = nullptr;
    m_pauses = false;
}

} // namespace drawing
