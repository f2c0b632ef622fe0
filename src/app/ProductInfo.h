#pragma once
// What the program says about itself: its version, as the build sets it,
// and the web page where its users find support.
#include <QString>

// "major.minor.patch" of the build.
QString ProgramVersion();

// The support page's address (the build's KORVO_SUPPORT_URL).
QString SupportAddress();
