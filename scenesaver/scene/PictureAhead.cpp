#include "scene/PictureAhead.h"

#include "platform/MessageBox.h"
#include "platform/ThreadPriority.h"

#include <utility>

void CPictureAhead::Run() {
    LowerCurrentThreadPriority(BackgroundPriority::lower);
    // A picture that cannot be made here is made again when it is taken,
    // and says why there.
    MuteMessageBoxes(true);
    Event& stop = m_worker.StopEvent();
    while (Event::waitAny({&stop, &m_begun}) == 1) {
        m_begun.reset();
        Work work;
        {
            const std::lock_guard lock(m_lock);
            work = std::move(m_work);
            m_work = nullptr;
        }
        const bool ready = work && work(stop);
        {
            const std::lock_guard lock(m_lock);
            m_ready = ready;
        }
        m_done.set();
    }
}

bool CPictureAhead::AwaitWork(Event& stop) {
    return m_key == nullptr || Event::waitAny({&stop, &m_done}) == 1;
}

void CPictureAhead::UndoPending() {
    if (m_key != nullptr && m_undo) {
        m_undo();
    }
    m_key = nullptr;
    m_undo = nullptr;
}

bool CPictureAhead::Begin(const void* key, Work work, Undo undo, Event& stop) {
    if (!AwaitWork(stop)) {
        return false;
    }
    UndoPending();
    if (!m_worker.IsRunning() && !m_worker.Start([this] { Run(); })) {
        return false;
    }
    {
        const std::lock_guard lock(m_lock);
        m_work = std::move(work);
        m_ready = false;
    }
    m_key = key;
    m_undo = std::move(undo);
    m_done.reset();
    m_begun.set();
    return true;
}

CPictureAhead::Outcome CPictureAhead::Take(const void* key, Event& stop) {
    if (m_key == nullptr) {
        return Outcome::notBegun;
    }
    if (!AwaitWork(stop)) {
        return Outcome::stopped;
    }
    if (m_key != key) {
        UndoPending();
        return Outcome::notBegun;
    }
    bool ready = false;
    {
        const std::lock_guard lock(m_lock);
        ready = m_ready;
    }
    if (!ready) {
        // Whatever a failed work left goes: the picture is made as without
        // a worker, and says why it cannot be.
        UndoPending();
        return Outcome::failed;
    }
    // What the work made is the taker's now.
    m_key = nullptr;
    m_undo = nullptr;
    return Outcome::ready;
}

void CPictureAhead::Stop() {
    m_worker.Stop();
    // The worker is gone: nothing it began is still under way.
    UndoPending();
    m_begun.reset();
    m_done.reset();
}
