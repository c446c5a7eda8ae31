#pragma once

#include "pilot/pilot.h"
#include "pilot/steering.h"

struct Brain;
struct Rocket;

// Headings tried at every look: every other direction step. Each is flown
// for a short while (the part of the plan the pilot commits to), then the
// copy holds itself for the rest of the look ahead: a plan counts only if
// the rocket can still catch itself after it.
constexpr int heading_stride = 2;
constexpr int commit_frames = 10;

// A plan flown ahead: its cost (lower is better) and the way it went.
struct Rollout {
    double score = 0.0;
    int count = 0;
    int x[max_trace_points] = {};
    int y[max_trace_points] = {};
};

// One copy flown ahead by a plan, scored.
void fly_ahead(const Brain& brain, const Rocket& me, const Rocket& other, int heading,
               ThrustMode mode, int commit, bool engaging, Rollout& out);

// The best plan among every heading and thrust mode for this look; the
// brain's heading and mode are set to it. Unsticking, any plan that does not
// crash, away from the way that led nowhere.
Rollout choose_plan(Brain& brain, const Rocket& me, const Rocket& other, bool unsticking);
