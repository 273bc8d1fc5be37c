// The program's resources (the splash bitmap and the icon, both named
// "PEXUL"), made at build time by make_pictures.
#pragma once

#include "platform/resources.h"

extern const platform::Instance program_instance;
