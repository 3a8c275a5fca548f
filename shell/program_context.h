#pragma once
// The machine as a program gets it from the loader: the kernel's vector, the text screen, keyboard,
// speaker, drive and the program registry to chain through.
#include "kernel/kernel_vector.h"
#include "platform/keyboard.h"
#include "platform/program_loader.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace aw {

class DosDrive;

struct ProgramContext {
    KernelVector& kernel;
    TextScreen& screen;
    Keyboard& keyboard;
    Speaker& speaker;
    DosDrive& drive;
    const ProgramRegistry& programs;
};


}  // namespace aw
