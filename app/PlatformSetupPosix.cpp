// Linux needs no preparing.

#include "app/PlatformSetup.h"

void preparePlatform() {}
