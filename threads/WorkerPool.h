#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace threads {

// A fixed set of threads that run the tasks of one job at a time together
// with the thread that hands the job in: with n workers, n - 1 threads of the
// pool's own, started when help is first asked for and kept until the pool
// goes, and the caller.
// Tasks are handed out in index order, first come first served, by one
// atomic counter: taking a task takes no lock. Between jobs the pool's
// threads sleep on an atomic wait (a futex), and wake() rouses as many as a
// job wants ahead of it, so that their waking overlaps the caller's own
// preparation.
//
// Tasks run on other threads: they may touch only what the job gives them
// (a raster's pixels, say), never the forms layer or Qt.
class WorkerPool
{
public:
    // The name each of the pool's own threads carries (at most 15 bytes).
    static constexpr const char *RenderThreadName = "render worker";

    explicit WorkerPool(int workers);
    ~WorkerPool();

    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int workers() const { return m_workers.load(std::memory_order_relaxed); }

    // Called on the caller's thread while no task runs, with every task below
    // `finished` done and none at or above it started.
    using Pause = std::function<void(int finished)>;

    static constexpr int AllHelpers = 1 << 30;

    // Runs task(i) once for every i from 0 to count - 1 and returns when all
    // have run, on the caller's thread and up to `helpers` of the pool's.
    // Each time `pauseEvery` has passed since the job started or last
    // paused, the pool stops handing out tasks, waits for those running and
    // calls pause(); then it goes on. One job at a time: calls from several
    // threads at once take turns.
    void run(int count, const std::function<void(int)> &task, std::chrono::nanoseconds pauseEvery = {},
             const Pause &pause = {}, int helpers = AllHelpers);

    // Wakes up to `helpers` of the pool's threads for a job about to be
    // handed to run() with as many; they look out for it for a while and
    // then sleep again. Costs the caller two system calls at most: each
    // thread woken wakes the next ones.
    void wake(int helpers = AllHelpers);

    // The process's own pool, one worker for each processor it may run on;
    // its threads start when it is first used. A process that shares the
    // machine's cores with others makes a pool of its share instead.
    static WorkerPool &shared();

    // Processors this process may run on (its affinity), at least 1.
    static int availableProcessors();

    // Starts the pool's own threads, once, from the calling thread, whose
    // signal mask they take: done by the first job that asks for help, so
    // that a pool never asked for help starts none and a process whose
    // renders are all small has none.
    void startThreads();

private:
    // What a thread of the pool does from when the signal was `seen`.
    void work(std::uint32_t seen);
    // Takes the next task if one may be taken: none once the job is all
    // handed out or a pause is due (which this then holds back).
    bool takeTask(int &task);
    void runTask(int task);
    void passOnWake();
    // Whether a thread woken by the latest wake() is wanted for its job.
    bool takeSeat();
    // Spins until done() holds or `limit` has passed; true if it held.
    template <typename Done>
    static bool spinUntil(std::chrono::nanoseconds limit, Done done);
    // Returns once `finished` tasks of the job are done.
    void waitForFinished(int finished);

    // Fewer once started where the system gave fewer threads.
    std::atomic<int> m_workers;
    std::once_flag m_started;
    std::vector<std::thread> m_threads;
    std::mutex m_runTurns;
    // Bumped by every wake(); the pool's threads sleep on it.
    std::atomic<std::uint32_t> m_signal{0};
    // How many more threads the latest wake() wants; below 0 once all came.
    std::atomic<int> m_seats{0};
    // Whether the caller has woken the threads for the job it hands in next.
    std::atomic<bool> m_woken{false};
    std::atomic<bool> m_stopping{false};
    // The job in hand: its task, written before the job is published in
    // m_handOut and read only by a thread that took a task from it.
    const std::function<void(int)> *m_task = nullptr;
    // The next task to hand out (low 32 bits) and the index below which
    // tasks may be handed out (high 32 bits): the job's count, lowered to
    // the next task while a pause is due or made, 0 between jobs.
    std::atomic<std::uint64_t> m_handOut{0};
    // The job's tasks finished; the caller waits on it.
    std::atomic<int> m_finished{0};
    // The job's pauses: whether it makes them, the tasks handed out by the
    // last one, and when the next is due (steady_clock nanoseconds).
    std::atomic<bool> m_pauses{false};
    std::atomic<int> m_pausedAt{0};
    std::atomic<std::int64_t> m_nextPause{0};
};

} // namespace threads
