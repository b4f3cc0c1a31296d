#pragma once

// The application-wide settings every face of the program shares: name, icon, Spanish
// translations of Qt's own texts. No display name: the desktop shows each window's title
// exactly as set, with nothing appended.
void configureApplication();
