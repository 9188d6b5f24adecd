// Character motion and actions.
#pragma once

void UpdateHumans();
