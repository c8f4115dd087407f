#include "frame/program.h"
#include "platform/system.h"

int main() {
    EndProgram(RunProgram());
}
