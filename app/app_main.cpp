/*
 * Builds the application object first, then runs the start-up on it.
 */
#include "app/Startup.h"

int main(int argc, char **argv)
{
    TCorvaneApplication app(argc, argv);
    return runApplication(app);
}
