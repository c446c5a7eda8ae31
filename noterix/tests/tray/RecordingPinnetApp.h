/*
 * Puts the tray program on a recording back-end and keeps a plain pointer to it, so tests can read
 * what it recorded.
 */
#pragma once

#include "../wkit/WkitTestSupport.h"
#include "tray/PinnetApp.h"

#include <memory>

// The tray program on the recording back-end.
class RecordingPinnetApp : public PinnetApp {
public:
    bool CreateImp() override {
        auto imp = std::make_unique<wkit::Recording_ApplicationImp>();
        recorder = imp.get();
        SetImp(std::move(imp));
        return true;
    }
    wkit::Recording_ApplicationImp* recorder = nullptr;
};
