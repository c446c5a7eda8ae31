#include "host/MonitorShow.h"

#include "host/SaverWnd.h"
#include "scene/Scene.h"
#include "scene/SceneBlock.h"
#include "scene/SceneThread.h"

#include <QScreen>

CMonitorShow::CMonitorShow(const SaverMonitor& monitor, CAppProfile& profile, std::string& exitLink,
                           std::uint32_t& calibrationCount, CSaverWnd& inputOwner)
    : scene(std::make_unique<CScene>()),
      window(std::make_unique<CSaverWnd>(profile, exitLink, calibrationCount)), monitor(monitor),
      calibrationCount(calibrationCount) {
    // The first window keeps the keyboard: this one only shows.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->HandInputTo(&inputOwner);
}

CMonitorShow::~CMonitorShow() {
    // The window stops the thread that draws on it, before the scene goes.
    window.reset();
    thread.reset();
}

bool CMonitorShow::Load(const std::string& executablePath) {
    if (monitor.screen == nullptr || !LoadSceneBlock(executablePath, *scene)) {
        return false;
    }
    window->setScreen(monitor.screen);
    window->move(monitor.rect.topLeft());
    window->Create(monitor.rect.size(), monitor.screen->devicePixelRatio());
    // Without players of its own the scene is silent: the music plays once,
    // with the first window's scene.
    thread = std::make_unique<CSceneThread>(window.get(), scene.get(), &calibrationCount, false);
    window->SetSceneThread(thread.get());
    window->show();
    return true;
}

bool CMonitorShow::Start() {
    return thread != nullptr && thread->Start();
}

std::vector<std::unique_ptr<CMonitorShow>>
ShowOnOtherMonitors(const std::vector<SaverMonitor>& monitors, const std::string& executablePath,
                    CAppProfile& profile, std::string& exitLink, std::uint32_t& calibrationCount,
                    CSaverWnd& inputOwner) {
    std::vector<std::unique_ptr<CMonitorShow>> shows;
    for (const SaverMonitor& monitor : monitors) {
        if (monitor.primary) {
            continue;
        }
        shows.push_back(std::make_unique<CMonitorShow>(monitor, profile, exitLink, calibrationCount,
                                                       inputOwner));
        if (!shows.back()->Load(executablePath)) {
            return {};
        }
    }
    return shows;
}
