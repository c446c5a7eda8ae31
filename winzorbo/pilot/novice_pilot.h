#pragma once

// A stand-in for a newcomer, for measuring the computer's easy level: it
// turns toward the other rocket, thrusts when far from it or falling, fires
// when its nose points at it, and makes up its mind only every 120 ms (four
// frames), holding its keys in between. It knows nothing of the rock.
struct NovicePilot {
    int held_input = 0;
    int frames_to_next_decision = 0;
};

// Player p's input bits for this frame.
int novice_input(NovicePilot& novice, int player);
