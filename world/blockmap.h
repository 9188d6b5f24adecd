// The block map of a mission.
#pragma once

void ReleaseBlockMap();
