// Add-on missions and briefing files.
#pragma once

void ScanAddons();
void LoadBriefing();
