// Which tables this build holds, for what must tell the two builds apart at
// run time (a replay names the build it was played on).
#pragma once

extern const int TableVariant;  // 0 = selkhar's tables, 1 = selkhar-alt's
