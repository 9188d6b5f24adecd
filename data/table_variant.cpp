/*
 * Exports the compile-time table choice as a linkable constant, 0 or 1.
 */
#include "data/table_variant.h"

#include "data/variant.h"

const int TableVariant = AltTables ? 1 : 0;
