// Build step: draws the application icon into the hicolor theme folder the install ships.
#include "ui/DesktopIntegration.h"

int main(int argc, char** argv) { return reelkeep::ui::exportIconTheme(argc, argv); }
