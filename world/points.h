// Point data, mission population and the mission message.
#pragma once

void UpdateMissionMessage();
