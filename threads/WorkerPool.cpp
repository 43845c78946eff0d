#include "WorkerPool.h"

#include <pthread.h>
#include <sched.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <system_error>

namespace threads {

namespace {

using Clock = std::chrono::steady_clock;

// How long a woken thread looks out for a job before it sleeps again: a
// click's preparation before its job (the turn's geometry, the turned rows, the
// strip edges) takes well under this.
constexpr auto WakeFor = std::chrono::microseconds(500);
// For this long a thread looking out spins; after that it yields its core
// between looks, to the caller among others on a busy machine.
constexpr auto SpinFor = std::chrono::microseconds(20);
// How long a thread looks out for more after a task of a job that pauses
// (the pause's end follows closely, and looking out saves the sleep and the
// wake-up), and how long the caller spins for the last tasks.
constexpr auto LookOutAfterTask = std::chrono::microseconds(50);

void relax()
{
#if defined(__x86_64__)
    _mm_pause();
#endif
}

std::int64_t ticks(Clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

constexpr std::uint64_t handOut(std::uint32_t next, std::uint32_t below)
{
    return std::uint64_t(below) << 32 | next;
}

} // namespace

WorkerPool::WorkerPool(int workers)
    : m_workers(std::max(workers, 1))
{
}

// Each thread starts from the signal as it was when the threads were made,
// so that one that starts after the wake that made it still takes part.
void WorkerPool::startThreads()
{
    std::call_once(m_started, [this] {
        const std::uint32_t seen = m_signal.load(std::memory_order_acquire);
        try {
            for (int i = 1; i < m_workers; ++i)
                m_threads.emplace_back([this, seen] {
                    // Named, so that a user's top and the tests can tell them apart.
                    pthread_setname_np(pthread_self(), RenderThreadName);
                    work(seen);
                });
        } catch (const std::system_error &) {
            // Under a limit on threads: the pool works on those it has.
        }
        m_workers = int(m_threads.size()) + 1;
    });
}

WorkerPool::~WorkerPool()
{
    m_stopping.store(true, std::memory_order_release);
    m_signal.fetch_add(1, std::memory_order_release);
    m_signal.notify_all();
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
bool WorkerPool::spinUntil(std::chrono::nanoseconds limit, Done done)
{
    const auto until = Clock::now() + limit;
    for (int round = 0;; ++round) {
        if (done())
            return true;
        if (round % 64 == 63 && Clock::now() >= until)
            return false;
        relax();
    }
}

void WorkerPool::wake(int helpers)
{
    m_woken.store(true, std::memory_order_relaxed);
    helpers = std::min(helpers, m_workers - 1);
    if (helpers <= 0)
        return;
    startThreads();
    m_seats.store(helpers, std::memory_order_relaxed);
    m_signal.fetch_add(1, std::memory_order_release);
    passOnWake();
}

// Waking a sleeping thread costs the waker a system call of several
// microseconds, more on a virtual machine: rather than the caller waking
// every thread in turn, each thread woken wakes two more, so the caller
// pays for two and the rest wake in a tree of a few levels.
void WorkerPool::passOnWake()
{
    m_signal.notify_one();
    m_signal.notify_one();
}

bool WorkerPool::takeSeat()
{
    return m_seats.fetch_sub(1, std::memory_order_relaxed) > 0;
}

bool WorkerPool::takeTask(int &task)
{
    std::uint64_t current = m_handOut.load(std::memory_order_acquire);
    for (;;) {
        const auto next = std::uint32_t(current);
        const auto below = std::uint32_t(current >> 32);
        if (next >= below)
            return false;
        // Once a pause is due, no thread starts another task until it is
        // made: the caller makes it when its own task is done, however fast
        // the pool's threads went meanwhile.
        const bool pauseDue = m_pauses.load(std::memory_order_relaxed) &&
                              int(next) > m_pausedAt.load(std::memory_order_relaxed) &&
                              ticks(Clock::now()) >= m_nextPause.load(std::memory_order_relaxed);
        const std::uint64_t wanted = pauseDue ? handOut(next, next) : current + 1;
        if (m_handOut.compare_exchange_weak(current, wanted, std::memory_order_acq_rel, std::memory_order_acquire)) {
            if (pauseDue)
                return false;
            task = int(next);
            return true;
        }
    }
}

void WorkerPool::runTask(int task)
{
    (*m_task)(task);
    m_finished.fetch_add(1, std::memory_order_release);
    // No system call unless the caller has gone to sleep on it.
    m_finished.notify_all();
}

void WorkerPool::work(std::uint32_t seen)
{
    // Each signal is read before m_stopping, which is set before its signal:
    // a thread that starts late or sleeps through a job still sees it.
    for (;;) {
        m_signal.wait(seen, std::memory_order_acquire);
        seen = m_signal.load(std::memory_order_acquire);
        if (m_stopping.load(std::memory_order_acquire))
            return;
        if (!takeSeat())
            continue;
        if (m_seats.load(std::memory_order_relaxed) > 0)
            passOnWake();
        auto spinUntil = Clock::now() + SpinFor;
        auto until = Clock::now() + WakeFor;
        bool ranTask = false;
        for (int round = 0;; ++round) {
            int task = 0;
            if (takeTask(task)) {
                runTask(task);
                ranTask = true;
                spinUntil = Clock::now() + SpinFor;
                until = std::max(until, Clock::now() + LookOutAfterTask);
                continue;
            }
            // A job that makes no pauses has nothing more for this thread
            // once it finds no task after one of its own: looking out
            // would only take the core from the threads still drawing.
            if (ranTask && !m_pauses.load(std::memory_order_relaxed))
                break;
            // Woken again meanwhile: looks out for longer, if still wanted.
            if (const std::uint32_t now = m_signal.load(std::memory_order_acquire); now != seen) {
                seen = now;
                if (m_stopping.load(std::memory_order_acquire))
                    return;
                if (!takeSeat())
                    break;
                until = Clock::now() + WakeFor;
                continue;
            }
            if (round % 64 == 63) {
                const auto now = Clock::now();
                if (now >= until)
                    break;
                if (now >= spinUntil)
                    std::this_thread::yield();
            }
            relax();
        }
    }
}

void WorkerPool::waitForFinished(int finished)
{
    const auto done = [&] { return m_finished.load(std::memory_order_acquire) >= finished; };
    if (spinUntil(LookOutAfterTask, done))
        return;
    for (int seen = m_finished.load(std::memory_order_acquire); seen < finished;
         seen = m_finished.load(std::memory_order_acquire))
        m_finished.wait(seen, std::memory_order_acquire);
}

void WorkerPool::run(int count, const std::function<void(int)> &task, std::chrono::nanoseconds pauseEvery,
                     const Pause &pause, int helpers)
{
    if (count <= 0) {
        m_woken.store(false, std::memory_order_relaxed);
        return;
    }
    const std::lock_guard turn(m_runTurns);
    if (!m_woken.load(std::memory_order_relaxed))
        wake(helpers);
    m_task = &task;
    m_finished.store(0, std::memory_order_relaxed);
    m_pauses.store(bool(pause), std::memory_order_relaxed);
    m_pausedAt.store(0, std::memory_order_relaxed);
    m_nextPause.store(ticks(Clock::now() + pauseEvery), std::memory_order_relaxed);
    m_handOut.store(handOut(0, std::uint32_t(count)), std::memory_order_release);

    int own = 0;
    for (;;) {
        while (takeTask(own))
            runTask(own);
        const auto next = int(std::uint32_t(m_handOut.load(std::memory_order_acquire)));
        if (next >= count)
            break;
        // A pause is due and none are handed out: once those running are
        // done, make it and go on.
        waitForFinished(next);
        pause(next);
        m_pausedAt.store(next, std::memory_order_relaxed);
        m_nextPause.store(ticks(Clock::now() + pauseEvery), std::memory_order_relaxed);
        m_handOut.store(handOut(std::uint32_t(next), std::uint32_t(count)), std::memory_order_release);
        // Those that went back to sleep while the pause was made.
        wake(helpers);
    }
    // All handed out; the last ones may still run on the pool's threads.
    waitForFinished(count);
    m_handOut.store(0, std::memory_order_relaxed);
    m_task = nullptr;
    m_pauses.store(false, std::memory_order_relaxed);
    m_woken.store(false, std::memory_order_relaxed);
}

} // namespace threads
