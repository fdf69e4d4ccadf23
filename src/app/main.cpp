// The editor program "lexivane".

#include "app/Startup.h"

int main(int argc, char **argv)
{
    return RunLexivane(argc, argv);
}
