// The table sources in data/ are compiled twice: SELKHAR_VARIANT 0 builds the
// tables of selkhar, 1 those of selkhar-alt.  A value that differs between the
// two is written once, in place, as Alt(normal, alternative).
#pragma once

#ifndef SELKHAR_VARIANT
#error "data/variant.h is only for the table sources in data/, which are built once per variant"
#endif

constexpr bool AltTables = SELKHAR_VARIANT != 0;

constexpr int Alt(int normal, int alternative) { return AltTables ? alternative : normal; }
