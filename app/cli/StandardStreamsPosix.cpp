// On Linux the standard streams carry bytes as written and terminals read UTF-8: nothing to do.

#include "app/cli/StandardStreams.h"

void prepareStandardStreams() {}
