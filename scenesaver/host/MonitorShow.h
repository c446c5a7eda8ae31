#pragma once

#include "platform/Monitors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppProfile;
class CSaverWnd;
class CScene;
class CSceneThread;

// The saver's photos on a monitor beside the one the scene's sound and input
// belong to: a scene of its own, read from the same block, played by a scene
// thread of its own into a window of the monitor's shape, so that each photo
// is fitted to the monitor it is on. It plays no sound, and its input goes
// to the first window's exit rules.
class CMonitorShow {
public:
    CMonitorShow(const SaverMonitor& monitor, CAppProfile& profile, std::string& exitLink,
                 std::uint32_t& calibrationCount, CSaverWnd& inputOwner);
    ~CMonitorShow();
    CMonitorShow(const CMonitorShow&) = delete;
    CMonitorShow& operator=(const CMonitorShow&) = delete;

    // Reads the scene and shows the window; false when the scene cannot be
    // read.
    bool Load(const std::string& executablePath);
    bool Start();

private:
    std::unique_ptr<CScene> scene;
    std::unique_ptr<CSaverWnd> window;
    std::unique_ptr<CSceneThread> thread;
    SaverMonitor monitor;
    std::uint32_t& calibrationCount;
};

// A show on every monitor but the primary one, each loaded and shown;
// empty when a scene cannot be read.
std::vector<std::unique_ptr<CMonitorShow>>
ShowOnOtherMonitors(const std::vector<SaverMonitor>& monitors, const std::string& executablePath,
                    CAppProfile& profile, std::string& exitLink, std::uint32_t& calibrationCount,
                    CSaverWnd& inputOwner);
