// Shared state that reaches up to the tables.
#pragma once
#include "data/weapons.h"
