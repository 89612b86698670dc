/*
 * Passes the arguments after the program name to runDiffCommand, whose result becomes the exit
 * status.
 */
#include "DiffCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return reelkeep::runDiffCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
