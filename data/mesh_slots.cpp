/*
 * Ties model files, blended leg poses and animation frames together through slot numbers. The key
 * poses come from files, MeshBlends fills further slots from pairs of them, and LegModelForFrame
 * picks from both kinds, so the files must be loaded before the blends are made.
 */
#include "data/mesh_slots.h"

// The position in this list is the slot number that the blends, the leg frames and the named slot
// constants use, so an entry cannot be moved alone. A loader has to skip the null entries.
const char* const MeshSlotFiles[MeshSlotCount] = {
    "./data/model/up0.x",              // 0 default upper body
    "./data/model/leg.x",              // 1 standing legs
    "./data/model/run01.x",            // 2
    "./data/model/run02.x",            // 3
    "./data/model/run03.x",            // 4
    "./data/model/run04.x",            // 5
    "./data/model/run05.x",            // 6
    "./data/model/run06.x",            // 7
    "./data/model/arm01.x",            // 8 arms holding a long gun
    "./data/model/arm02.x",            // 9 arms holding a pistol
    "./data/model/weapon/psg1.x",      // 10
    "./data/model/weapon/mp5.x",       // 11
    "./data/model/bullet.x",           // 12
    "./data/model/weapon/m92f.x",      // 13
    "./data/model/weapon/mac10.x",     // 14
    "./data/model/weapon/p90.x",       // 15
    "./data/model/weapon/glock18.x",   // 16
    "./data/model/walk01.x",           // 17
    "./data/model/walk02.x",           // 18
    "./data/model/walk03.x",           // 19
    "./data/model/walk04.x",           // 20
    "./data/model/weapon/de.x",        // 21
    "./data/model/weapon/aug.x",       // 22
    "./data/model/weapon/grenade.x",   // 23
    "./data/model/weapon/ak47.x",      // 24
    "./data/model/weapon/mp5sd.x",     // 25
    "./data/sky/sky.x",                // 26
    "./data/model/arm00.x",            // 27 empty hands
    "./data/model/weapon/m249.x",      // 28
    "./data/model/weapon/m4.x",        // 29
    "./data/model/weapon/ump.x",       // 30
    "./data/model/up1.x",              // 31
    "./data/model/weapon/case.x",      // 32
    "./data/model/up2.x",              // 33
    "./data/model/weapon/cg.x",        // 34
    "./data/model/up3.x",              // 35
    "./data/model/up4.x",              // 36
    "./data/article/can.x",            // 37
    "./data/model/up5.x",              // 38
    "./data/article/pc.x",             // 39
    "./data/article/pc2.x",            // 40
    "./data/article/pc3.x",            // 41
    "./data/article/pc_w.x",           // 42
    "./data/article/pc2_w.x",          // 43
    "./data/article/pc3_w.x",          // 44
    "./data/article/isu.x",            // 45
    "./data/article/dan.x",            // 46
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 47-56: in-between leg poses
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "./data/model/weapon/m1.x",        // 57
    "./data/model/weapon/famas.x",     // 58
    "./data/model/weapon/mk23.x",      // 59
    "./data/model/weapon/mk23sd.x",    // 60
    "./data/article/cone.x",           // 61
    nullptr,                           // 62 the add-on mission's model
};

// Each cycle closes on itself: {20, 17, 50} joins the last walking pose to the first, as {7, 2,
// 56} does for running. No blend takes another blend's output as its input.
const MeshBlend MeshBlends[MeshBlendCount] = {
    {17, 18, 47}, {18, 19, 48}, {19, 20, 49}, {20, 17, 50},                 // walking
    {2, 3, 51},   {3, 4, 52},   {4, 5, 53},   {5, 6, 54}, {6, 7, 55}, {7, 2, 56},  // running
};

// Blends and key poses alternate, which doubles the steps of a cycle: six running files give 12
// frames and four walking files give 8. Each blend stands just before its second pose, so frame 1
// shows slot 56, between poses 7 and 2, and frame 2 shows slot 2. Going from frame 12 back to 1,
// or from 20 back to 13, therefore continues the motion smoothly.
const int8_t LegModelForFrame[LegFrameCount] = {
    1,                                               // standing
    56, 2, 51, 3, 52, 4, 53, 5, 54, 6, 55, 7,        // run cycle 1..12
    50, 17, 47, 18, 48, 19, 49, 20,                  // walk cycle 13..20
};
