#pragma once

#include "photos/PhotoImport.h"
#include "platform/Event.h"
#include "platform/WorkerThread.h"

#include <QSize>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// A folder of photos as it is while the saver runs. A thread of its own, at
// the lowest priority once the first photo is read, walks the folder
// (again every little while, so photos added or taken away are seen) and
// reads the photo asked for ahead, through the same import as packing, so
// that the playing thread only ever takes a photo already read.
class CLiveFolder {
public:
    CLiveFolder(std::string folder, bool recursive, QSize largest);
    ~CLiveFolder();
    CLiveFolder(const CLiveFolder&) = delete;
    CLiveFolder& operator=(const CLiveFolder&) = delete;

    void Start();

    // What is known of the folder now.
    struct Known {
        const std::vector<std::string>& photos; // as found
        bool walkComplete;                      // the first walk has ended
        bool missing;                           // no folder there (at the last walk)
    };
    // Runs the visit with the photos known now, which hold still meanwhile.
    void Visit(const std::function<void(const Known&)>& visit);
    // Set whenever a photo is found, a walk ends or an asked photo is read.
    // The one who waits resets it before looking.
    Event& Changed() { return m_changed; }

    // Asks for the photo to be read ahead; a photo asked for before and not
    // taken is dropped.
    void Ask(const std::string& path);
    // The photo asked for, once it is read (error set when it could not
    // be); none while it is not read yet.
    std::optional<ImportedPhoto> TakeAsked(const std::string& path);
    // A photo that cannot be read is passed over until a walk finds it again.
    void PassOver(const std::string& path);

    // How long the folder is left alone between two walks.
    static constexpr int RESCAN_SECONDS = 30;

private:
    void Run();
    // One walk; photos are put in as found during the first, and the list
    // is replaced at the end of the later ones. False when the stop came.
    bool Walk(bool first);
    void ServeAsked();
    void Lower();
    bool Stopping() { return m_thread.StopEvent().isSet(); }

    const std::string m_folder;
    const bool m_recursive;
    const QSize m_largest;
    CWorkerThread m_thread;
    Event m_changed;
    Event m_asked;

    std::mutex m_lock; // guards what follows
    std::vector<std::string> m_photos;
    std::unordered_set<std::string> m_known; // the same, to find one fast
    bool m_walkComplete = false;
    bool m_missing = false;
    std::optional<std::string> m_askedPath;
    std::optional<ImportedPhoto> m_read;

    bool m_lowered = false; // the thread's own: its priority is the lowest already
};
