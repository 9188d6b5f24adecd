// The ControlWord: the sixteen action bits through which the player's input
// and the AI steer a character.  Only the character update acts on them.
#pragma once
#include <cstdint>

constexpr uint16_t ControlLookUp = 0x0001;
constexpr uint16_t ControlLookDown = 0x0002;
constexpr uint16_t ControlTurnLeft = 0x0004;
constexpr uint16_t ControlTurnRight = 0x0008;
constexpr uint16_t ControlForward = 0x0010;     // run
constexpr uint16_t ControlBackward = 0x0020;
constexpr uint16_t ControlStrafeLeft = 0x0040;
constexpr uint16_t ControlStrafeRight = 0x0080;
constexpr uint16_t ControlJump = 0x0100;
constexpr uint16_t ControlFire = 0x0200;        // a zombie strikes a blow instead
constexpr uint16_t ControlReload = 0x0400;
constexpr uint16_t ControlChangeWeapon = 0x0800;
constexpr uint16_t ControlDrop = 0x1000;
constexpr uint16_t ControlWalk = 0x2000;        // slow and silent; beats run, back and strafe
constexpr uint16_t ControlFireMode = 0x4000;
// Bit 15 is not used.

// Any of the bits that move the character over the ground.
constexpr uint16_t ControlMoveBits =
    ControlForward | ControlBackward | ControlStrafeLeft | ControlStrafeRight | ControlWalk;
