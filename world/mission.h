// The mission catalogue, mission loading and restart.
#pragma once

// source 0: the mission chosen in the list (or a restart); -1: a demo.
void LoadMission(int source);
