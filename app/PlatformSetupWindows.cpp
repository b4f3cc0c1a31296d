// On Windows, Qt's regular expressions run without their just-in-time compiler: with it, each
// thread that matched one frees a stack of its own when it ends, and in a MinGW build that free
// crashes or hangs the program (a merge's writer threads ending left the program waiting
// forever). Matching is then interpreted, which the short texts matched here do not notice.

#include "app/PlatformSetup.h"

#include <QByteArray>

void preparePlatform() {
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
}
