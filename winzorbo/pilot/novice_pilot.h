#pragma once

// A stand-in for a newcomer, for measuring the computer's easy level: it
// turns toward the other rocket, thrusts when far from it or falling, fires
// when its nose points at it, and makes up its mind only every 120 ms (four
// frames). In between it keeps to what it chose: a turn key is held until
// the nose points where it wanted, as a player lets go of it. What a first
// round teaches in every style, the strict one included, it knows: a fall is
// caught nose up (the one way a floor takes a rocket there), thrust waits
// until the nose is about round, a far rocket is flown at nose up enough to
// hold the height and not too fast, and one out of sight is waited for.
// Of the rock itself it knows nothing.
struct NovicePilot {
    int heading = 0;   // where it wants the nose
    int held_keys = 0; // thrust and fire, held until the next decision
    int frames_to_next_decision = 0;
};

// Player p's input bits for this frame.
int novice_input(NovicePilot& novice, int player);
