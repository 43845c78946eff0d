#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace drawing {

// A fixed set of threads that run the tasks of one job at a time together
// with the thread that hands the job in: with n workers, n - 1 threads of the
// pool's own, started once and kept until the pool goes, and the caller.
// Tasks are handed out in index order, first come first served.
//
// Tasks run on other threads: they may touch only what the job gives them
// (a raster's pixels, say), never the forms layer or Qt.
class WorkerPool
{
public:
    explicit WorkerPool(int workers);
    ~WorkerPool();

    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int workers() const { return int(m_threads.size()) + 1; }

    // Called on the caller's thread while no task runs, with every task below
    // `finished` done and none at or above it started.
    using Pause = std::function<void(int finished)>;

    // Runs task(i) once for every i from 0 to count - 1 and returns when all
    // have run. Each time `pauseEvery` has passed since the job started or
    // last paused, the pool stops handing out tasks, waits for those running
    // and calls pause(); then it goes on. One job at a time: calls from
    // several threads at once take turns.
    void run(int count, const std::function<void(int)> &task, std::chrono::nanoseconds pauseEvery = {},
             const Pause &pause = {});

    // The pool of the program's renders, with one worker for each processor
    // this process may run on; its threads start when it is first used.
    static WorkerPool &shared();

    // Processors this process may run on (its affinity), at least 1.
    static int availableProcessors();

private:
    void work();
    // Takes the next task if one may be taken; callers hold m_mutex.
    bool takeTask(int &task);
    // Whether the job should pause now: a task was handed out since the last
    // pause and pauseEvery has passed. Callers hold m_mutex.
    bool pauseDue() const;
    void finishTask(std::unique_lock<std::mutex> &lock, int task);
    // Spins for a short while, without the lock, until done() holds; true if
    // it did. Saves the sleep and wake-up of a condition variable (tens of
    // microseconds) when work follows work closely.
    template <typename Done>
    static bool spinUntil(Done done);

    std::vector<std::thread> m_threads;
    std::mutex m_runTurns;
    std::mutex m_mutex;
    std::condition_variable m_workToDo;
    std::condition_variable m_taskDone;
    bool m_stopping = false;
    // The job in hand, guarded by m_mutex.
    const std::function<void(int)> *m_task = nullptr;
    int m_count = 0;
    int m_next = 0;
    // Tasks at or above this index wait: below m_count only while pausing.
    int m_handOutBelow = 0;
    int m_running = 0;
    // The job's pauses, guarded by m_mutex: whether it makes them, the tasks
    // handed out by the last one, and when the next is due.
    bool m_pauses = false;
    int m_pausedAt = 0;
    std::chrono::steady_clock::time_point m_nextPause;
    std::uint64_t m_job = 0;
    // m_job and the tasks finished, for threads that spin instead of waiting.
    std::atomic<std::uint64_t> m_jobSeen{0};
    std::atomic<int> m_finished{0};
};

} // namespace drawing
