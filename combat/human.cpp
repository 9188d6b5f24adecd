#include "combat/human.h"

Human Humans[MaxHumans];
