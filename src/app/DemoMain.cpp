/*
 * Program entry that passes the command line and app::startDemo to platform::appMain.
 */
#include "app/Demo.h"
#include "platform/App.h"

int main(int argc, char** argv) { return platform::appMain(argc, argv, app::startDemo); }
