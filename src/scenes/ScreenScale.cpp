/*
 * Gives both scale factors a neutral 1 until they are assigned.
 */
#include "scenes/ScreenScale.h"

float TO_SCALE_WIDTH = 1.0f;
float TO_SCALE_HEIGHT = 1.0f;
