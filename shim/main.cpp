#include "shim/shimmarker.h"
#include "shim/shimrun.h"

// Keeps the marker in the program file.
__attribute__((used)) static const char* const embeddedMarker = vexalo::shimMarker;

int main(int argc, char** argv)
{
    return vexalo::runShim(vexalo::systemShimEnv(argc, argv));
}
