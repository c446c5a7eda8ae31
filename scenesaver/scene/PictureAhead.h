#pragma once

#include "platform/Event.h"
#include "platform/WorkerThread.h"

#include <functional>
#include <mutex>

// The next picture of a show made ready on a worker of its own while the
// one before stands on the screen: decoding a photo and scaling it for its
// motion take many frames' time, and on the playing thread they held the
// screen still at every change. One picture is made ready at a time, so a
// show holds at most the picture on the screen and the next. The worker
// runs below the playing thread's priority; everything but the work itself
// happens on the playing thread, which waits for the worker only together
// with its stop.
class CPictureAhead {
public:
    // The work for one picture, on the worker: true when it is ready. It
    // looks at the stop between its steps and gives up (false) once set.
    using Work = std::function<bool(Event& stop)>;
    // Takes back what the work left behind when the picture is not taken
    // after all; run on the playing thread, the work ended.
    using Undo = std::function<void()>;

    CPictureAhead() = default;
    ~CPictureAhead() { Stop(); }
    CPictureAhead(const CPictureAhead&) = delete;
    CPictureAhead& operator=(const CPictureAhead&) = delete;

    // Starts the work for what the key names (a picture, a deck). Work
    // begun before and not taken is waited for and undone first; false
    // when the stop came meanwhile or no worker could be made (nothing is
    // begun: the picture is made when it is taken, as without a worker).
    bool Begin(const void* key, Work work, Undo undo, Event& stop);

    enum class Outcome {
        notBegun, // no work for this key: the playing thread makes it itself
        ready,
        failed,  // the work could not make it ready (a picture that does not
                 // decode); what it left is undone
        stopped, // the stop came first
    };
    // What the work begun for the key came to, waiting for it together
    // with the stop. Work begun for another key is undone (notBegun).
    Outcome Take(const void* key, Event& stop);

    // Ends the worker, its work at the next step, and undoes what it left.
    void Stop();

private:
    void Run();
    // Waits for the work under way; false when the stop came first.
    bool AwaitWork(Event& stop);
    void UndoPending();

    CWorkerThread m_worker;
    Event m_begun;               // work waits for the worker
    Event m_done;                // the work begun last has ended
    const void* m_key = nullptr; // whose work was begun and not taken; null: none
    Undo m_undo;                 // the playing thread's alone
    std::mutex m_lock;           // guards what follows
    Work m_work;
    bool m_ready = false;
};
